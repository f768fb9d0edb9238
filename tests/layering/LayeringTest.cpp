/*
 * Checks the include rules of the source tree in two ways: once against the real tree, and then
 * against small trees written to a temporary folder. Each fixture test starts from files that
 * pass, overwrites or adds the few that matter, and runs the checker again over the whole folder.
 * Nothing is cached between runs, so the files on disk at the moment of the call decide the
 * result. Violations are compared as text, which pins file, line, wording and order together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layering/LayeringCheck.h"
#include "tests/support/TempFolder.h"

namespace dreeve::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::vector<LayeringViolation>& violations) {
  std::vector<std::string> lines;
  for (const auto& v : violations) lines.push_back(v.ToString());
  return lines;
}

// The tree as it stands: every include goes down an allowed edge that its CMakeLists.txt declares.
TEST(LayeringTest, TheTreeFollowsTheLayering) {
  // Both macros come from the build, so the targets list is the one written when the build was
  // configured.
  const fs::path root = DREEVE_SOURCE_DIR;
  const auto violations = CheckLayering(root, DREEVE_LAYERING_TARGETS, root / "docs/architecture.md");
  for (const auto& v : violations) ADD_FAILURE() << v.ToString();
}

/// A small tree of three targets: low <- mid <- top, with the layering written as the project's
/// architecture page writes it.
class LayeringFixture : public ::testing::Test {
 protected:
  // Writing a file again replaces it whole, which is how tests change what SetUp laid down. The
  // parent folders are made first because a stream does not create them, and the temporary stream
  // closes at the end of its statement, before a check reads the file.
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories((folder.Path() / file).parent_path());
    std::ofstream(folder.Path() / file) << text;
  }
  void SetUp() override {
    Write("targets.txt",
          "engine_low engine/low\n"
          "game_mid game/mid engine_low\n"
          "game_top game/top engine_low game_mid\n");
    // The block under "Later" would allow game_mid to include game_top. It is there to show that
    // reading stops at the first block; otherwise the test of the upward include would find
    // nothing.
    Write("docs/architecture.md",
          "# Architecture\n\n## Layering\n\nText.\n\n```\n"
          "engine_low:\n"
          "game_mid: engine_*\n"
          "game_top: engine_* game_mid\n"
          "```\n\n## Later\n\n```\ngame_mid: game_top\n```\n");
    Write("engine/low/Low.h", "#pragma once\n");
    Write("game/mid/Mid.h", "#pragma once\n#include <vector>\n#include \"engine/low/Low.h\"\n");
    Write("game/top/Top.cpp", "#include \"game/top/Top.h\"\n#include \"game/mid/Mid.h\"\n");
    Write("game/top/Top.h", "#pragma once\n");
  }
  std::vector<std::string> Check() {
    return Lines(CheckLayering(folder.Path(), folder.Path() / "targets.txt", folder.Path() / "docs/architecture.md"));
  }
  TempFolder folder{"dreeve-layering"};
};

TEST_F(LayeringFixture, AnAllowedAndDeclaredTreePasses) {
  EXPECT_TRUE(Check().empty()) << ::testing::PrintToString(Check());
}

// The deliberately wrong include: the lower target reaches up into a later one.
TEST_F(LayeringFixture, AnIncludeUpTheLayersIsNamedWithItsFileAndLine) {
  Write("game/mid/Mid.cpp", "#include \"game/mid/Mid.h\"\n\n#include \"game/top/Top.h\"\n");
  EXPECT_EQ(Check(),
            (std::vector<std::string>{"game/mid/Mid.cpp:3: game_mid may not include game_top (\"game/top/Top.h\")"}));
}

TEST_F(LayeringFixture, AnAllowedIncludeThatTheCMakeListsDoNotDeclareIsNamed) {
  Write("targets.txt",
        "engine_low engine/low\n"
        "game_mid game/mid engine_low\n"
        "game_top game/top game_mid\n");
  // The preprocessor accepts spaces before and after the "#", so the checker has to recognise this
  // form too.
  Write("game/top/Other.h", "#pragma once\n  #  include \"engine/low/Low.h\"\n");
  EXPECT_EQ(Check(),
            (std::vector<std::string>{"game/top/Other.h:2: game_top includes engine_low (\"engine/low/Low.h\") "
                                      "but game/top/CMakeLists.txt does not declare it"}));
}

TEST_F(LayeringFixture, ADeclaredDependencyTheLayeringDoesNotAllowIsNamed) {
  // No file of engine_low includes game_top, so the declaration alone is the breach and the
  // message has no line.
  Write("targets.txt",
        "engine_low engine/low game_top\n"
        "game_mid game/mid engine_low\n"
        "game_top game/top engine_low game_mid\n");
  EXPECT_EQ(Check(),
            (std::vector<std::string>{
                "engine/low/CMakeLists.txt: engine_low declares game_top, which the layering does not allow"}));
}

TEST_F(LayeringFixture, ATargetMissingFromTheLayeringOrABrokenSetupNeverPasses) {
  Write("targets.txt", "engine_low engine/low\ngame_new game/new engine_low\n");
  EXPECT_EQ(
      Check(),
      (std::vector<std::string>{"docs/architecture.md: the layering does not list the target game_new (game/new)"}));

  // Here the number of reports is pinned, not the wording.
  fs::remove(folder.Path() / "targets.txt");
  EXPECT_EQ(Check().size(), 1u);
  Write("targets.txt", "engine_low engine/low\n");
  Write("docs/architecture.md", "# Architecture\n\nNo layering here.\n");
  EXPECT_EQ(
      Check(),
      (std::vector<std::string>{"docs/architecture.md: has no layering block (a fenced block under \"## Layering\")"}));
}

}  // namespace
}  // namespace dreeve::test
