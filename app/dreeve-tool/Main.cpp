#include <CLI/CLI.hpp>
#include <iostream>

#include "app/dreeve-tool/ValidateBalance.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "game/game_data/GameDataRegistration.h"

int main(int argc, char** argv) {
  // The tool's one registration call: it reads balance data only, and injects nothing.
  dreeve::Registries registries(dreeve::TypeRegistry::Global());
  GameData::RegisterGameData(registries);

  CLI::App app{"dreeve-tool: checks the game's authored content"};
  app.require_subcommand(1);
  std::string content;
  auto* validate = app.add_subcommand("validate-balance", "Validate the balance assets of a content folder");
  validate->add_option("content", content, "The content folder (holding catalog.json)")->required();
  CLI11_PARSE(app, argc, argv);
  if (validate->parsed()) return DreeveTool::ValidateBalance(content, std::cout, std::cerr);
  return 2;
}
