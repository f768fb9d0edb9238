// The timeline reader: the input is a timeline asset, loaded and played by a player with a
// receiver bound to each of its signals, over its whole length.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/fx/TimelineAsset.h"
#include "engine/fx/TimelinePlayer.h"
#include "tests/fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dreeve::fuzz::FuzzContent& content = dreeve::fuzz::FuzzContent::Alone();
  content.Write("fuzzed/Asset.json", data, size);
  dreeve::Engine engine;
  dreeve::ContentCatalog& catalog = content.Open(engine);
  dreeve::TimelineAsset* timeline = nullptr;
  try {
    timeline = catalog.LoadAsset<dreeve::TimelineAsset>("FuzzedAsset");
  } catch (const dreeve::ContentError&) {
    return 0;
  }
  {
    dreeve::GameObject* object = dreeve::GameObject::Create("Director");
    auto* player = object->AddComponent<dreeve::TimelinePlayer>();
    int fired = 0;
    for (const auto& marker : timeline->markers()) player->BindSignal(marker.signal, [&fired] { ++fired; });
    player->SetAsset(timeline);
    player->Play();
    // Over the whole length in a few steps of any size the asset's numbers call for.
    const double duration = player->duration();
    const double step = std::isfinite(duration) && duration > 0 ? duration / 4 : 1;
    for (int i = 0; i < 6; ++i) player->Advance(step);
    dreeve::DestroyImmediate(object);
  }
  catalog.Release(timeline);
  return 0;
}
