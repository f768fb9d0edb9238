/*
 * Checks that bad content stops a load with a ContentError whose file, field path and message
 * point at the mistake, and that a failed load leaves no objects in the scene. The tests are
 * mostly tables: a row changes or plants a file in a temporary folder that starts from a small
 * valid set, then a fresh catalog opens the folder and carries out the row's action. Since the
 * error may come from opening or from the load after it, both run inside one try block. Valid
 * counterparts, such as a link that stays inside the folder, guard against refusing too much.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "engine/content/ContentCatalog.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Scene.h"
#include "tests/content/ContentTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HostileFiles.h"

namespace dreeve::test {
namespace {

namespace fs = std::filesystem;

// The order of the entries matters: expected paths such as "entries[2].file" for the template and
// "entries[3].file" for the scene count positions in this list. A new entry belongs at the end.
const char* kCatalog = R"({"entries": [
  {"key": "X", "kind": "asset", "file": "assets/X.json"},
  {"key": "Rec", "kind": "asset", "file": "assets/Rec.json"},
  {"key": "T", "kind": "template", "file": "templates/T.json"},
  {"key": "S", "kind": "scene", "file": "scenes/S.json"}
]})";

// What a case does once the catalog is open. Catalog means nothing more, so such a case must fail
// in Open itself.
enum class Action { Catalog, Asset, Template, Scene };

// Runs `action` on a fresh catalog over `folder` and gives the content error it stopped with.
std::optional<ContentError> LoadWith(const fs::path& folder, Action action) {
  // Local to the call, so nothing loaded for one row can hide a mistake in the next. It is gone
  // when the function returns, which also drops a scene that was still waiting to become active.
  ContentCatalog catalog;
  catalog.SetRegistry(TestRegistry());
  try {
    catalog.Open(folder);
    if (action == Action::Asset) catalog.LoadAsset("X");
    if (action == Action::Template) catalog.Instantiate("T");
    if (action == Action::Scene) {
      auto op = catalog.LoadSceneAsync("S");
      op.WaitForCompletion();
      // A scene failure is stored in the operation and not thrown by the wait, so it is thrown
      // again here to reach the same handler as the other actions. A good scene is not Failed at
      // this point; it merely waits for the end of the frame, and the function goes on to give
      // nullopt.
      if (op.Status() == AsyncOperationStatus::Failed) std::rethrow_exception(op.OperationException());
    }
  } catch (const ContentError& e) {
    // Returned by value, since the exception object ends with the handler. An exception of another
    // type passes through and fails the test.
    return e;
  }
  return std::nullopt;
}

// One row of the table of bad input. Rows are filled by position, so the order of the fields here
// must match the rows below.
struct Case {
  const char* name;
  Action action;
  std::map<std::string, std::string> files;  // replaces the good defaults
  const char* file;                          // expected in the error
  // Compared as a whole and not as a part. It is empty when the error concerns the file and no
  // single field, as with malformed JSON.
  const char* path;
  const char* message;  // a part of the message
};

class ContentErrorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's files. The
    // folder is only named here; Write creates it.
    folder = fs::temp_directory_path() / ("dreeve-content-errors-" + std::to_string(::getpid()));
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw when the removal fails, so the base TearDown
    // still runs.
    fs::remove_all(folder, ec);
    EngineTest::TearDown();
  }
  // Rebuilds the folder from nothing: the five good files, with the overrides laid over them by
  // name. An empty map gives the plain good set, which the later tests use as their starting
  // point.
  void Write(const std::map<std::string, std::string>& overrides) {
    std::map<std::string, std::string> files = {
        {"catalog.json", kCatalog},
        {"assets/X.json", R"({"type": "Record", "id": "x"})"},
        {"assets/Rec.json", R"({"type": "Record", "id": "rec"})"},
        {"templates/T.json", R"({"name": "T", "components": [{"type": "Door"}]})"},
        {"scenes/S.json", R"({"objects": [{"name": "A"}]})"},
    };
    // Replaces the text of a known name or adds a file under a new one.
    for (const auto& [k, v] : overrides) files[k] = v;
    // Clears what the previous row left, planted links included. A link is removed itself and its
    // target stays untouched.
    fs::remove_all(folder);
    for (const auto& [name, text] : files) {
      fs::create_directories((folder / name).parent_path());
      // The stream is a temporary that closes at the end of this statement, so the text is on disk
      // before a catalog reads it.
      std::ofstream(folder / name) << text;
    }
  }
  fs::path folder;
};

// A row is right only if file, path and message agree with the error. That keeps a load that fails
// for some other reason from passing.
TEST_F(ContentErrorTest, EveryKindOfBadInputStopsTheLoadWithANamedError) {
  // A path is built from the outside in: fields joined by dots, list positions in brackets, and a
  // component's type in parentheses after its position. So
  // "components[0](Door).onOpened[0].target" is the target of the first listener on the first
  // component, a Door. The file named is the one with the mistake and not the one asked for:
  // loading X, which refers to a broken Rec, must blame "assets/Rec.json". A number such as
  // 3000000000 is whole but above 2147483647, so it is out of range and not of the wrong kind.
  const std::vector<Case> cases = {
      {"malformed file",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Record", "id": })"}},
       "assets/X.json",
       "",
       "malformed JSON"},
      {"unknown type",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Nope"})"}},
       "assets/X.json",
       "type",
       "unknown type 'Nope'"},
      {"not an asset type",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Door"})"}},
       "assets/X.json",
       "type",
       "not a data asset type"},
      {"unknown field",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Record", "idd": "x"})"}},
       "assets/X.json",
       "idd",
       "unknown field 'idd'"},
      {"wrong kind",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Record", "amount": "three"})"}},
       "assets/X.json",
       "amount",
       "expected a whole number"},
      {"fraction for an integer",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Record", "amount": 2.5})"}},
       "assets/X.json",
       "amount",
       "expected a whole number"},
      {"integer too large",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Record", "amount": 3000000000})"}},
       "assets/X.json",
       "amount",
       "out of range"},
      {"below a declared minimum",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "damage": -1})"}},
       "assets/X.json",
       "damage",
       "below the minimum 0"},
      {"above a declared maximum in a struct",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "limits": {"count": 11}})"}},
       "assets/X.json",
       "limits.count",
       "above the maximum 10"},
      {"wrong kind in a list",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "tags": ["a", 3]})"}},
       "assets/X.json",
       "tags[1]",
       "expected text"},
      {"unknown enum value",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "shape": "Round"})"}},
       "assets/X.json",
       "shape",
       "unknown value 'Round' of DoorMode"},
      {"colour of the wrong size",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "tint": [1, 0]})"}},
       "assets/X.json",
       "tint",
       "expected a list of 3 or 4 numbers"},
      {"dangling asset reference",
       Action::Asset,
       {{"assets/X.json", R"({"type": "State", "next": {"asset": "No"}})"}},
       "assets/X.json",
       "next",
       "no catalog entry 'No'"},
      {"dangling asset key",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "projectile": {"asset": "No"}})"}},
       "assets/X.json",
       "projectile",
       "no catalog entry 'No'"},
      {"asset of the wrong type",
       Action::Asset,
       {{"assets/X.json", R"({"type": "State", "next": {"asset": "Rec"}})"}},
       "assets/X.json",
       "next",
       "does not fit this field"},
      {"bad referenced asset",
       Action::Asset,
       {{"assets/X.json", R"({"type": "State", "next": {"asset": "Rec"}})"},
        {"assets/Rec.json", R"({"type": "Record", "amount": true})"}},
       "assets/Rec.json",
       "amount",
       "expected a whole number"},
      {"object reference in a data asset",
       Action::Asset,
       {{"assets/X.json", R"({"type": "Weapon", "projectile": {"ref": "A"}})"}},
       "assets/X.json",
       "projectile",
       "expected an asset reference"},
      {"dangling object reference",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Door", "handle": {"ref": "Nope"}}]})"}},
       "templates/T.json",
       "components[0](Door).handle",
       "dangling reference 'Nope'"},
      {"missing component",
       Action::Template,
       {{"templates/T.json",
         R"({"name": "T", "children": [{"name": "C"}], "components": [{"type": "Door", "hinge": {"ref": "C#Counter"}}]})"}},
       "templates/T.json",
       "components[0](Door).hinge",
       "'C' has no Counter"},
      {"component index past the components of that type",
       Action::Template,
       {{"templates/T.json",
         R"({"name": "T", "children": [{"name": "C", "components": [{"type": "Counter"}]}],
             "components": [{"type": "Door", "onOpened": [{"target": {"ref": "C#Counter[1]"}, "method": "Bump"}]}]})"}},
       "templates/T.json",
       "components[0](Door).onOpened[0].target",
       "'C' has no Counter [1]"},
      {"component index that is not a number",
       Action::Template,
       {{"templates/T.json",
         R"({"name": "T", "components": [{"type": "Door", "hinge": {"ref": "#Transform[one]"}}]})"}},
       "templates/T.json",
       "components[0](Door).hinge",
       "bad component index"},
      {"reference of the wrong type",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "components": [{"type": "Door", "handle": {"ref": "#Door"}}]})"}},
       "templates/T.json",
       "components[0](Door).handle",
       "does not fit"},
      {"unknown component type",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "children": [{"components": [{"type": "Nope"}]}]})"}},
       "templates/T.json",
       "children[0].components[0](Nope).type",
       "unknown type 'Nope'"},
      {"unknown object field",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "colour": 1})"}},
       "templates/T.json",
       "colour",
       "unknown field 'colour'"},
      {"layer out of range",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "layer": 40})"}},
       "templates/T.json",
       "layer",
       "out of range"},
      {"vector of the wrong size",
       Action::Template,
       {{"templates/T.json", R"({"name": "T", "position": [1, 2]})"}},
       "templates/T.json",
       "position",
       "expected a list of 3 numbers"},
      {"component number out of its range",
       Action::Template,
       {{"templates/T.json", R"({"components": [{"type": "Door", "speed": 11}]})"}},
       "templates/T.json",
       "components[0](Door).speed",
       "above the maximum 10"},
      {"event method unknown",
       Action::Template,
       {{"templates/T.json", R"({"components": [{"type": "Counter"}, {"type": "Door",
          "onOpened": [{"target": {"ref": "#Counter"}, "method": "Fly"}]}]})"}},
       "templates/T.json",
       "components[1](Door).onOpened[0].method",
       "no method 'Fly' on Counter"},
      {"event argument of the wrong kind",
       Action::Template,
       {{"templates/T.json", R"({"components": [{"type": "Counter"}, {"type": "Door",
          "onOpened": [{"target": {"ref": "#Counter"}, "method": "Add", "arg": "two"}]}]})"}},
       "templates/T.json",
       "components[1](Door).onOpened[0].arg",
       "expected a whole number"},
      {"event argument missing",
       Action::Template,
       {{"templates/T.json", R"({"components": [{"type": "Door",
          "onOpened": [{"target": {"ref": "."}, "method": "SetActive"}]}]})"}},
       "templates/T.json",
       "components[0](Door).onOpened[0]",
       "needs an argument"},
      {"bad object in a scene",
       Action::Scene,
       {{"scenes/S.json",
         R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Door", "mode": 1}]}]})"}},
       "scenes/S.json",
       "objects[1].components[0](Door).mode",
       "expected a value name of DoorMode"},
      {"dangling reference in a scene",
       Action::Scene,
       {{"scenes/S.json",
         R"({"objects": [{"name": "B", "components": [{"type": "Door", "handle": {"ref": "A/Z"}}]}]})"}},
       "scenes/S.json",
       "objects[0].components[0](Door).handle",
       "no object 'A/Z'"},
      {"bad nested template",
       Action::Scene,
       {{"scenes/S.json", R"({"objects": [{"template": "T"}]})"},
        {"templates/T.json", R"({"components": [{"type": "Door", "speed": "fast"}]})"}},
       "templates/T.json",
       "components[0](Door).speed",
       "expected a number"},
      {"duplicate key",
       Action::Catalog,
       {{"catalog.json", R"({"entries": [{"key": "X", "kind": "asset", "file": "assets/X.json"},
                                        {"key": "X", "kind": "asset", "file": "assets/Rec.json"}]})"}},
       "catalog.json",
       "entries[1].key",
       "duplicate key 'X'"},
      {"unknown kind",
       Action::Catalog,
       {{"catalog.json", R"({"entries": [{"key": "X", "kind": "prefab", "file": "assets/X.json"}]})"}},
       "catalog.json",
       "entries[0].kind",
       "unknown kind 'prefab'"},
      {"missing file",
       Action::Catalog,
       {{"catalog.json", R"({"entries": [{"key": "X", "kind": "asset", "file": "assets/None.json"}]})"}},
       "catalog.json",
       "entries[0].file",
       "no file 'assets/None.json'"},
      {"file outside the content folder",
       Action::Catalog,
       {{"catalog.json", R"({"entries": [{"key": "X", "kind": "asset", "file": "../X.json"}]})"}},
       "catalog.json",
       "entries[0].file",
       "inside the content folder"},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.files);
    LogCapture log;
    ContentCatalog catalog;  // a fresh one per case: nothing loaded yet
    catalog.SetRegistry(TestRegistry());
    // Taken for each row, so the check after the load shows whether objects built before the error
    // were removed again.
    const int rootsBefore = engine->ActiveScene().RootCount();
    std::optional<ContentError> error;
    try {
      catalog.Open(folder);
      if (c.action == Action::Asset) catalog.LoadAsset("X");
      if (c.action == Action::Template) catalog.Instantiate("T");
      if (c.action == Action::Scene) {
        auto op = catalog.LoadSceneAsync("S");
        op.WaitForCompletion();
        // Needed before the next line, which throws the stored exception again and has something
        // to throw only after a failure.
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Failed);
        std::rethrow_exception(op.OperationException());
      }
    } catch (const ContentError& e) {
      error = e;
    }
    // Ends the whole test when a row gives no error, as the lines below read from it. The trace
    // set above tells which row it was.
    ASSERT_TRUE(error.has_value()) << "no error";
    EXPECT_EQ(error->File(), c.file) << error->what();
    EXPECT_EQ(error->Path(), c.path) << error->what();
    EXPECT_NE(error->Message().find(c.message), std::string::npos) << error->what();
    // With a start position of 0, rfind can match only at the beginning, so this asks whether the
    // text starts with the file name.
    EXPECT_EQ(std::string(error->what()).rfind(c.file, 0), 0u) << error->what();
    EXPECT_EQ(engine->ActiveScene().RootCount(), rootsBefore) << "a failed load left objects behind";
    EXPECT_EQ(catalog.InstanceCount(), 0u);
  }
}

// "#Type[n]" picks the n-th component of a type on one object (0 the first), for the objects that
// carry several (a stake's two joints).
TEST_F(ContentErrorTest, AComponentIndexPicksTheNthComponentOfItsType) {
  // The Door between the two counters is there on purpose: the index counts components of the
  // named type alone, so "Counter[1]" is the third component of C. The amounts 5 and 1 differ so
  // that swapped targets would show.
  Write({{"templates/T.json", R"({"name": "T", "children": [{"name": "C", "components": [
             {"type": "Counter"}, {"type": "Door"}, {"type": "Counter"}]}],
           "components": [{"type": "Door", "onOpened": [
             {"target": {"ref": "C#Counter[1]"}, "method": "Add", "arg": 5},
             {"target": {"ref": "C#Counter[0]"}, "method": "Add", "arg": 1}]}]})"}});
  ContentCatalog catalog;
  catalog.SetRegistry(TestRegistry());
  catalog.Open(folder);
  GameObject* made = catalog.Instantiate("T");
  ASSERT_NE(made, nullptr);
  // Runs both listeners in one go; before this the counters have had nothing added by the event.
  made->GetComponent<Door>()->onOpened.Invoke();
  const std::vector<Counter*> counters = made->transform()->Find("C")->gameObject()->GetComponents<Counter>();
  // Must hold before the two elements are read by index.
  ASSERT_EQ(counters.size(), 2u);
  // Index 0 received the 1 and index 1 the 5, although the file lists the listener for index 1
  // first.
  EXPECT_EQ(counters[0]->count, 1);
  EXPECT_EQ(counters[1]->count, 5);
}

// Nesting a hostile file makes deep enough to exhaust the stack, and links that lead a read out of
// the content folder: each stops the load with an error naming the file and the field, and the
// files the links lead to are never loaded.
TEST_F(ContentErrorTest, DeepNestingAndLinksOutOfTheFolderStopTheLoadWithANamedError) {
  // Next to the content folder and not inside it, so a link leading here really leaves the folder.
  const fs::path outside = fs::temp_directory_path() / ("dreeve-content-outside-" + std::to_string(::getpid()));
  fs::create_directories(outside);
  // Both files are valid content. If a link were followed, the load would succeed and the row
  // would fail for want of an error, so the refusal has to come from where the file lies.
  std::ofstream(outside / "Evil.json") << R"({"objects": [{"name": "Evil"}]})";
  std::ofstream(outside / "X.json") << R"({"type": "Record", "id": "evil"})";

  // Builds 10,000 objects, one inside the other, with just as many closings. The text is
  // well-formed JSON, so the depth is the one thing wrong with it.
  std::string deep = R"({"objects": [)";
  for (int i = 0; i < 10000; ++i) deep += R"({"children": [)";
  for (int i = 0; i < 10000; ++i) deep += "]}";
  deep += "]}";
  // The path of the first object past the limit: "objects[0]" is at depth 0, and each
  // ".children[0]" goes one deeper. It follows the constant, whereas the message in the table has
  // the number written out.
  std::string limitPath = "objects[0]";
  for (int i = 0; i < ContentLoader::kMaxObjectDepth; ++i) limitPath += ".children[0]";

  // Like the cases above, but with an action instead of texts, since links cannot be written as
  // file contents.
  struct LinkCase {
    const char* name;
    Action action;
    std::function<void()> plant;  // after the good files are written
    const char* file;
    // A string of its own and not a pointer, because one of the paths is put together at run time.
    std::string path;
    const char* message;
  };
  // The rows capture the local texts and paths by reference, so they may be used only within this
  // test. In the row with the link to the root, the entry reads "root" followed by the full path
  // of Evil.json: it is relative and has no "..", so only following the link shows that it ends
  // outside. The last row plants nothing, because its link may appear only after Open has accepted
  // the real file; the loop below puts it in place.
  const std::vector<LinkCase> cases = {
      {"children nested 10,000 deep", Action::Scene,
       [&] { std::ofstream(folder / "scenes/S.json", std::ios::trunc) << deep; }, "scenes/S.json", limitPath,
       "nest deeper than 128 levels"},
      {"a scene file linked to one outside", Action::Catalog,
       [&] {
         fs::remove(folder / "scenes/S.json");
         fs::create_symlink(outside / "Evil.json", folder / "scenes/S.json");
       },
       "catalog.json", "entries[3].file", "must stay inside the content folder"},
      {"a folder linked to the root", Action::Catalog,
       [&] {
         fs::create_symlink("/", folder / "root");
         std::ofstream(folder / "catalog.json", std::ios::trunc)
             << R"({"entries": [{"key": "S", "kind": "scene", "file": "root)" + (outside / "Evil.json").string() +
                    R"("}]})";
       },
       "catalog.json", "entries[0].file", "must stay inside the content folder"},
      {"a link put in place of a file after the catalog was read", Action::Asset, [] {}, "assets/X.json", "",
       "outside"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The good set must be written before planting, as Write empties the folder and would wipe out
    // a planted link.
    Write({});
    c.plant();
    ContentCatalog catalog;
    catalog.SetRegistry(TestRegistry());
    const int rootsBefore = engine->ActiveScene().RootCount();
    std::optional<ContentError> error;
    try {
      catalog.Open(folder);
      if (c.action == Action::Asset) {
        // Swaps the file between Open and the load. Open saw an ordinary file and let it pass, so
        // the load has to check the place of the file again by itself.
        fs::remove(folder / "assets/X.json");
        fs::create_symlink(outside / "X.json", folder / "assets/X.json");
        catalog.LoadAsset("X");
      }
      if (c.action == Action::Scene) {
        // Reading the deep file must end in a stored failure and not exhaust the stack, which
        // would bring down the whole test program.
        auto op = catalog.LoadSceneAsync("S");
        op.WaitForCompletion();
        ASSERT_EQ(op.Status(), AsyncOperationStatus::Failed);
        std::rethrow_exception(op.OperationException());
      }
    } catch (const ContentError& e) {
      error = e;
    }
    ASSERT_TRUE(error.has_value()) << "no error";
    EXPECT_EQ(error->File(), c.file) << error->what();
    EXPECT_EQ(error->Path(), c.path) << error->what();
    EXPECT_NE(error->Message().find(c.message), std::string::npos) << error->what();
    EXPECT_EQ(engine->ActiveScene().RootCount(), rootsBefore) << "a failed load left objects behind";
  }

  // A link that stays inside the folder is followed.
  Write({});
  // The file is moved and not copied, so the link is the one way left to reach it and a successful
  // load proves that it was followed.
  fs::create_directories(folder / "shared");
  fs::rename(folder / "assets/X.json", folder / "shared/X.json");
  // A relative target is resolved from the folder that holds the link: from "assets",
  // "../shared/X.json" leads to "shared/X.json" inside the content folder.
  fs::create_symlink("../shared/X.json", folder / "assets/X.json");
  ContentCatalog catalog;
  catalog.SetRegistry(TestRegistry());
  catalog.Open(folder);
  EXPECT_NE(catalog.LoadAsset("X"), nullptr);
  fs::remove_all(outside);
}

// The table of bad input of every kind of content file: each row, planted as the catalog, a data
// asset, a template or a scene, stops the load with an error naming the file (as the catalog
// names it), the field and what is wrong, or loads (a byte-order mark); none crashes, blocks or
// reads outside the folder. A file that is no regular file is refused when the catalog is opened.
TEST_F(ContentErrorTest, EveryHostileFileOfEveryKindStopsTheLoadWithANamedError) {
  // Far deeper than the object limit. It stands where a plain value or an object belongs, and the
  // rows expect the error "got a list", so the parser has to get through the nesting before the
  // loader refuses the kind.
  const std::string deep = HostileFile::Nested(100000);
  const fs::path outside = fs::temp_directory_path() / ("dreeve-content-hostile-" + std::to_string(::getpid()));
  fs::create_directories(outside);
  // One kind of content file with a valid text and six broken ones. Each broken text is a complete
  // file for that kind with a single mistake.
  struct Kind {
    Action action;
    std::string file;   // as the catalog names it
    // Used for rows refused while the catalog is opened, where the error points at the entry
    // instead of the file. Empty for the catalog, which has no entry for itself.
    std::string entry;  // the path of its file in the catalog
    // The six texts after the good one must keep the same order here, in the rows below and in the
    // list of names in the loop, since they are matched by position.
    std::string good, wrongKind, beyond32Bits, notANumber, deepField, duplicateKey, unknownTag;
    // Paths and messages of the kind's own rows, in the order of the texts above.
    std::vector<std::pair<std::string, std::string>> expected;
  };
  // NaN and Infinity are not JSON, so those rows give "malformed JSON" with an empty path. A key
  // given twice is reported without the component's type, as "components[0].speed", while a wrong
  // value in the same field gives "components[0](Door).speed". The number 4294967296 is 2 to the
  // power of 32, one more than 32 bits can hold; in a catalog label it fails sooner, because
  // labels are text.
  const std::vector<Kind> kinds = {
      {Action::Catalog,
       "catalog.json",
       "",
       kCatalog,
       R"({"entries": [{"key": 5, "kind": "asset", "file": "assets/X.json"}]})",
       R"({"entries": [{"key": "X", "kind": "asset", "file": "assets/X.json", "labels": [4294967296]}]})",
       R"({"entries": NaN})",
       R"({"entries": [)" + deep + "]}",
       R"({"entries": [], "entries": []})",
       R"({"entries": [{"key": "X", "kind": "prefab", "file": "assets/X.json"}]})",
       {{"entries[0].key", "expected text"},
        {"entries[0].labels[0]", "expected text"},
        {"", "malformed JSON"},
        {"entries[0]", "expected an object, got a list"},
        {"entries", "the key 'entries' is given twice"},
        {"entries[0].kind", "unknown kind 'prefab'"}}},
      {Action::Asset,
       "assets/X.json",
       "entries[0].file",
       R"({"type": "Record", "id": "x"})",
       R"({"type": "Record", "id": 5})",
       R"({"type": "Record", "amount": 4294967296})",
       R"({"type": "Record", "amount": NaN})",
       R"({"type": "Record", "id": )" + deep + "}",
       R"({"type": "Record", "id": "a", "id": "b"})",
       R"({"type": "Nope"})",
       {{"id", "expected text"},
        {"amount", "number out of range"},
        {"", "malformed JSON"},
        {"id", "expected text, got a list"},
        {"id", "the key 'id' is given twice"},
        {"type", "unknown type 'Nope'"}}},
      {Action::Template,
       "templates/T.json",
       "entries[2].file",
       R"({"name": "T", "components": [{"type": "Door"}]})",
       R"({"name": "T", "active": "yes"})",
       R"({"name": "T", "layer": 4294967296})",
       R"({"name": "T", "scale": [1, Infinity, 1]})",
       R"({"name": "T", "components": [{"type": "Door", "speed": )" + deep + "}]}",
       R"({"name": "T", "components": [{"type": "Door", "speed": 1, "speed": 2}]})",
       R"({"name": "T", "components": [{"type": "Nope"}]})",
       {{"active", "expected true or false"},
        {"layer", "out of range"},
        {"", "malformed JSON"},
        {"components[0](Door).speed", "expected a number, got a list"},
        {"components[0].speed", "the key 'speed' is given twice"},
        {"components[0](Nope).type", "unknown type 'Nope'"}}},
      {Action::Scene,
       "scenes/S.json",
       "entries[3].file",
       R"({"objects": [{"name": "A"}]})",
       R"({"objects": [{"name": 5}]})",
       R"({"objects": [{"name": "A", "layer": 4294967296}]})",
       R"({"objects": [{"name": "A", "position": [NaN, 0, 0]}]})",
       R"({"objects": [{"name": "A", "components": [{"type": "Door", "speed": )" + deep + "}]}]}",
       R"({"objects": [{"name": "A", "name": "B"}]})",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {{"objects[0].name", "expected text"},
        {"objects[0].layer", "out of range"},
        {"", "malformed JSON"},
        {"objects[0].components[0](Door).speed", "expected a number, got a list"},
        {"objects[0].name", "the key 'name' is given twice"},
        {"objects[0].components[0](Nope).type", "unknown type 'Nope'"}}},
  };
  for (const Kind& kind : kinds) {
    // Overwritten for each kind with that kind's good text, so a row leading to this file finds
    // content that would load if it were read.
    std::ofstream(outside / "elsewhere.json", std::ios::trunc) << kind.good;
    // Starts with the rows shared by all kinds; the kind's own six are added to the same list, so
    // one loop checks both sorts.
    std::vector<HostileContentRow> rows = HostileContentRows(kind.good, kind.entry, outside / "elsewhere.json");
    // The pointers refer to texts inside the current kind, which outlives this list, so nothing is
    // copied here.
    const std::vector<std::pair<const char*, const std::string*>> own = {
        {"a wrong kind of a field", &kind.wrongKind},
        {"a number beyond 32 bits", &kind.beyond32Bits},
        {"NaN", &kind.notANumber},
        {"a field nested 100,000 deep", &kind.deepField},
        {"a key given twice", &kind.duplicateKey},
        {"an unknown type", &kind.unknownTag}};
    // The index picks name, text, path and message together. The expected list must therefore have
    // an entry for each of the six texts, or this reads past its end.
    for (std::size_t i = 0; i < own.size(); ++i)
      rows.push_back(
          {HostileFile::Text(own[i].first, *own[i].second), kind.expected[i].first, kind.expected[i].second});

    for (const HostileContentRow& row : rows) {
      SCOPED_TRACE(kind.file + ": " + row.file.name);
      // Restores the good files around the one under test, so the error can come from that file
      // alone.
      Write({});
      // The good file has to go first, as a row may put something at this path that is not a
      // regular file, and that cannot be created over an existing one.
      fs::remove(folder / kind.file);
      row.file.plant(folder / kind.file);
      // Counted after planting and right before the load, so the comparison below covers this row
      // and nothing earlier.
      const int rootsBefore = engine->ActiveScene().RootCount();
      const std::optional<ContentError> error = LoadWith(folder, kind.action);
      // An empty message marks a row that must load, such as the byte-order mark. The text
      // streamed after the check is evaluated only when the check fails, so the missing error is
      // not read on success.
      if (row.message.empty()) {
        EXPECT_FALSE(error.has_value()) << error->what();
        continue;
      }
      ASSERT_TRUE(error.has_value()) << "no error";
      // A row refused at opening names the catalog, with a path to the entry such as
      // "entries[2].file" for the template; the others name the planted file and the field inside
      // it. For the catalog kind both choices give the same name.
      EXPECT_EQ(error->File(), row.atOpen ? "catalog.json" : kind.file) << error->what();
      EXPECT_EQ(error->Path(), row.path) << error->what();
      EXPECT_NE(error->Message().find(row.message), std::string::npos) << error->what();
      // Holds for rows that fail in Open as well, where no object should have been built in the
      // first place.
      EXPECT_EQ(engine->ActiveScene().RootCount(), rootsBefore) << "a failed load left objects behind";
    }
  }
  fs::remove_all(outside);
}

}  // namespace
}  // namespace dreeve::test
