/*
 * Loads the assets labelled "Balance" from a content folder and runs the balance validator over
 * them as one set, printing a line per finding. Load failures end in the catch with 2, findings
 * give 1, and a set without findings, even an empty one, gives 0.
 */
#include "app/dreeve-tool/ValidateBalance.h"

#include <exception>
#include <vector>

#include "engine/content/ContentCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/game_data/validation/BalanceContentValidator.h"

namespace DreeveTool {

int ValidateBalance(const std::filesystem::path& contentFolder, std::ostream& out, std::ostream& err) {
  dreeve::Log::SetConsoleEnabled(false);
  // Declared outside the try so that the engine is still alive when Validate reads the asset
  // pointers.
  dreeve::Engine engine;
  auto& catalog = engine.System<dreeve::ContentCatalog>();
  std::vector<GameData::BalanceContentValidator::Loaded> loaded;
  try {
    catalog.Open(contentFolder);
    auto op = catalog.LoadAssetsAsync<GameData::BalanceDataAsset>("Balance");
    const auto assets = op.WaitForCompletion();
    // Brings a failed load into the catch below, before the assets are used.
    if (auto error = op.OperationException()) std::rethrow_exception(error);
    for (GameData::BalanceDataAsset* a : assets) {
      const dreeve::CatalogEntry* entry = catalog.FindEntry(a->Key());
      // Pairs each asset with its file, or with its key when the catalog has no entry for it.
      loaded.push_back({entry != nullptr ? entry->file : a->Key(), a});
    }
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return 2;
  }
  const auto findings = GameData::BalanceContentValidator::Validate(loaded);
  for (const auto& f : findings) out << f << "\n";
  if (findings.empty()) out << "Balance is valid: " << loaded.size() << " assets checked.\n";
  return findings.empty() ? 0 : 1;
}

}  // namespace DreeveTool
