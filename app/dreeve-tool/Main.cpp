/*
 * Turns the command line into one subcommand and hands its arguments to the matching DreeveTool
 * function, whose return value becomes the process exit code. The game's types go into the global
 * registry first, since the commands build scenes and assets from them. Each subcommand binds its
 * options to local variables that the parser fills, and the parsed() checks at the end pick the
 * call.
 */
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/dreeve-tool/StressLevel.h"
#include "app/dreeve-tool/TileMapTools.h"
#include "app/dreeve-tool/ValidateBalance.h"
#include "engine/content/Registries.h"
#include "engine/content/TypeRegistry.h"
#include "engine/di/InjectionRegistry.h"
#include "game/game_flow/GameFlowRegistration.h"

int main(int argc, char** argv) {
  // The tool's one registration call: every content type of the game, since it loads scenes (the
  // injection methods are registered too, though the tool injects nothing).
  dreeve::Registries registries(dreeve::TypeRegistry::Global(), &dreeve::InjectionRegistry::Global());
  GameFlow::RegisterGameFlow(registries);

  CLI::App app{"dreeve-tool: checks and bakes the game's authored content"};
  app.require_subcommand(1);
  // The parser keeps references to these variables and writes to them during the parse, so they
  // have to live in main until the dispatch below.
  std::string content;
  auto* validate = app.add_subcommand("validate-balance", "Validate the balance assets of a content folder");
  validate->add_option("content", content, "The content folder (holding catalog.json)")->required();

  std::string tilesContent;
  std::vector<std::string> tileScenes;
  auto* tiles = app.add_subcommand("validate-tiles", "Validate the tile maps of scenes");
  tiles->add_option("content", tilesContent, "The content folder (holding catalog.json)")->required();
  // Left empty when no key is given, which ValidateTiles takes as the request to pick the scenes
  // itself.
  tiles->add_option("scenes", tileScenes, "Scene keys (default: every scene holding a tile map)");

  std::string bakeContent, bakeScene;
  bool check = false;
  auto* bake = app.add_subcommand("bake", "Bake a scene and write it back (or check that it is baked)");
  bake->add_option("content", bakeContent, "The content folder (holding catalog.json)")->required();
  bake->add_option("scene", bakeScene, "The scene's catalog key")->required();
  bake->add_flag("--check", check, "Write nothing; exit 1 when the file differs from its bake");

  std::string stressContent, stressScene;
  int stressSide = 50;
  auto* stress =
      app.add_subcommand("stress-level", "Generate a stress level of side x side tiles into a content folder");
  stress->add_option("content", stressContent, "The content folder (holding scenes/TestScene_Creative.json)")
      ->required();
  // The parser checks only that this is an integer; WriteStressLevel refuses a side outside the
  // range and returns 2.
  stress->add_option("side", stressSide, "Tiles per side of the map (5 to 100)")->required();
  stress->add_option("scene", stressScene, "The scene's key: the file is scenes/<scene>.json")->required();
  // Returns from main by itself on a parse error or a help request, so the dispatch runs only
  // after a successful parse.
  CLI11_PARSE(app, argc, argv);
  if (validate->parsed()) return DreeveTool::ValidateBalance(content, std::cout, std::cerr);
  if (tiles->parsed()) return DreeveTool::ValidateTiles(tilesContent, tileScenes, std::cout, std::cerr);
  if (bake->parsed()) return DreeveTool::BakeScene(bakeContent, bakeScene, check, std::cout, std::cerr);
  if (stress->parsed())
    return DreeveTool::WriteStressLevel(stressContent, stressSide, stressScene, std::cout, std::cerr);
  return 2;
}
