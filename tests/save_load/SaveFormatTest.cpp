/*
 * Checks the text form of a save: containers built in memory go through SaveCodec::Write and are
 * compared with golden files, and texts go through SaveCodec::Read and are compared by value or by
 * rewriting them. MainContainer and LevelContainer hold the same data as the golden files, so a
 * change to a builder needs a matching change to its file and to the read-back checks. The later
 * tests give the reader small hand-written JSON texts and pin either the values it yields or the
 * SaveFormatError it throws, down to the wording and member path. Each test builds its own codec
 * and containers, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "game/save_load/SaveCodec.h"
#include "game/save_load/SaveFormatError.h"
#include "game/save_load/records/BackpackStateData.h"
#include "game/save_load/records/BuildingFoundationStateData.h"
#include "game/save_load/records/ChestSpawnerData.h"
#include "game/save_load/records/HalvernTileState.h"
#include "game/save_load/records/PlayerEquipmentStateData.h"
#include "game/save_load/records/ProductionBuildingStateData.h"
#include "game/save_load/records/TileMapState.h"
#include "game/save_load/records/TreasureSequenceServiceData.h"
#include "tests/save_load/SaveTestSupport.h"

namespace SaveLoadTest {
namespace {

using namespace SaveLoad;
using GameData::MaterialStack;
using GameData::MaterialStackCollection;
using Script::SaveLoad::StateObjectsData::BackpackStateData;
using TolvarGames::TileMapSystem::TileMapState;
using TolvarGames::TileMapSystem::TileStateContainer;

// The result is compared by bytes with MainSave.save, so a changed value or a changed order of the
// two records breaks the golden tests. The service tests read the same file and expect level 2 and
// these two tools.
StateContainer MainContainer() {
  StateContainer c;
  auto backpack = std::make_shared<BackpackStateData>();
  backpack->Level = 2;
  backpack->Content = {MaterialStack("Coin", 5)};
  c.AddStateObject(backpack);
  auto equipment = std::make_shared<PlayerEquipmentStateData>();
  equipment->Tools = std::vector<std::string>{"Axe1", "Shovel1"};
  c.AddStateObject(equipment);
  return c;
}

// The span only views `paid`, which ends when this function returns, so the collection must not
// hold on to the view itself.
std::shared_ptr<HalvernTileState> Tile(bool open, std::vector<MaterialStack> paid) {
  auto s = std::make_shared<HalvernTileState>();
  s->isOpen = open;
  s->materials = std::make_shared<MaterialStackCollection>(std::span<const MaterialStack>(paid));
  return s;
}

// Builds six records whose order is a contract: RecordsReadBackWithTheirValues picks them out by
// index, 0 for the chests, 2 for the tower, 3 for the sawmill, 4 for the treasure and 5 for the
// tile map. A record added in between shifts those indexes as well as the golden bytes.
StateContainer LevelContainer() {
  const std::string scene = "TestScene_Creative";
  StateContainer c;
  // One chest has a drop collection and the other has nullopt, so both forms of the optional
  // member are covered. The coordinates mix whole, negative and fractional floats for the same
  // reason.
  std::vector<ChestData> chests(2);
  chests[0] = {
      "Prefab_Chest", "Drop_Small", {2, -3.5f, 0.1f}, {0, 270, 359.5f}, "Chest_0f8fad5b-d9cb-469f-a165-70867728950e"};
  chests[1] = {"Prefab_Chest", std::nullopt, {12.25f, 0, -7}, {0, 0, 0}, "Chest_7c9e6679-7425-40de-944b-e07fc1f90ae7"};
  c.AddStateObject(std::make_shared<ChestSpawnerData>(scene, chests));
  c.AddStateObject(std::make_shared<BuildingFoundationStateData>("Foundation_Mill", scene, 0,
                                                                 std::make_shared<MaterialStackCollection>()));
  // Both stacks are Wood. A reader or writer that merged them would give one stack of 3 instead of
  // stacks of 1 and 2, and the read-back test tells these apart.
  c.AddStateObject(std::make_shared<BuildingFoundationStateData>(
      "Foundation_Tower", scene, 2,
      std::make_shared<MaterialStackCollection>(MaterialStackCollection{{"Wood", 1}, {"Wood", 2}})));
  // The seventh number counts ten-millionths of a second, so 2'500'000 is a quarter of a second.
  c.AddStateObject(std::make_shared<ProductionBuildingStateData>(
      "Sawmill", scene, 3, 0, SavedDateTime::FromParts(2026, 12, 27, 14, 5, 52, 2'500'000, SavedDateTime::Kind::Utc),
      true));
  auto treasure = std::make_shared<TreasureSequenceServiceData>("TreasureSequence", scene);
  // Only the story half is filled in; TutorialData stays unset, which lets the read-back test
  // check a present and an absent optional member in one record.
  treasure->StoryData = StoryTreasureSequenceData{3};
  c.AddStateObject(treasure);
  auto map = std::make_shared<TileMapState>("TileMap_" + scene, scene);
  auto t0 = std::make_shared<TileStateContainer>("Tile_0");
  // The two tiles differ in both members: this one is open with nothing paid, the next is closed
  // with 4 Stone. A mix-up between them therefore shows.
  t0->AddState(Tile(true, {}));
  auto t1 = std::make_shared<TileStateContainer>("Tile_1");
  t1->AddState(Tile(false, {{"Stone", 4}}));
  map->AddTileState(t0);
  map->AddTileState(t1);
  c.AddStateObject(map);
  return c;
}

// Pins the writer alone. Comparing whole texts also fixes spacing, member order and number format,
// which a comparison of values would let drift.
TEST(SaveFormat, WritesTheGoldenFilesByteForByte) {
  const SaveCodec codec;
  EXPECT_EQ(codec.Write(MainContainer()), Fixture("MainSave.save"));
  EXPECT_EQ(codec.Write(LevelContainer()), Fixture("Level_TestScene_Creative.save"));
  StateContainer empty;
  // A spawner without chests covers the writing of an empty list.
  empty.AddStateObject(std::make_shared<ChestSpawnerData>("", std::vector<ChestData>{}));
  EXPECT_EQ(codec.Write(empty), Fixture("Level_.save"));
}

// Goes from text to records and back to text. A member that the reader dropped or altered would
// change the second text, so equality covers both directions without listing fields.
TEST(SaveFormat, EveryGoldenFileReadsBackToTheSameBytes) {
  const SaveCodec codec;
  for (const char* name : {"MainSave.save", "Level_TestScene_Creative.save", "Level_.save"}) {
    SCOPED_TRACE(name);
    const std::string text = Fixture(name);
    auto container = codec.Read(text);
    // Read can give a null container, and a container can have no list, so both are checked before
    // the dereference below.
    ASSERT_TRUE(container && container->StateObjects);
    EXPECT_EQ(codec.Write(*container), text);
  }
}

// The byte comparison would miss a reader and a writer that misplace a value in the same way, so
// this test looks at the values themselves.
TEST(SaveFormat, RecordsReadBackWithTheirValues) {
  const SaveCodec codec;
  auto level = codec.Read(Fixture("Level_TestScene_Creative.save"));
  // The size is asserted before the list is indexed, since the checks below reach up to list[5].
  ASSERT_EQ(level->StateObjects->size(), 6u);
  const auto& list = *level->StateObjects;

  // The cast gives null when the type tag produced another record class, so each cast is asserted
  // before its result is used.
  auto chests = std::dynamic_pointer_cast<ChestSpawnerData>(list[0]);
  ASSERT_TRUE(chests);
  EXPECT_EQ(chests->SceneName(), "TestScene_Creative");
  ASSERT_EQ(chests->Chests().size(), 2u);
  // Exact float comparison is right here: the shortest text of 0.1f is "0.1", and reading that
  // gives the same float again.
  EXPECT_EQ(chests->Chests()[0].Position, Vector3Data(2, -3.5f, 0.1f));
  EXPECT_EQ(chests->Chests()[0].DropCollectionId, "Drop_Small");
  EXPECT_FALSE(chests->Chests()[1].DropCollectionId.has_value());

  auto tower = std::dynamic_pointer_cast<BuildingFoundationStateData>(list[2]);
  ASSERT_TRUE(tower);
  EXPECT_EQ(tower->BuildingStageLevel, 2);
  // Read back unmerged: two entries for one material.
  EXPECT_EQ(tower->Materials->StacksCount(), 2);
  // With the entries 1 and 2, AmountOf answers 1, the amount of one entry and not the total, while
  // Count adds both to 3.
  EXPECT_EQ(tower->Materials->AmountOf("Wood"), 1);
  EXPECT_EQ(tower->Materials->Count(), 3);

  auto production = std::dynamic_pointer_cast<ProductionBuildingStateData>(list[3]);
  ASSERT_TRUE(production);
  EXPECT_EQ(production->LastProductionCycleStartTime,
            SavedDateTime::FromParts(2026, 12, 27, 14, 5, 52, 2'500'000, SavedDateTime::Kind::Utc));
  EXPECT_TRUE(production->IsProductionInProgress);

  auto treasure = std::dynamic_pointer_cast<TreasureSequenceServiceData>(list[4]);
  ASSERT_TRUE(treasure && treasure->StoryData);
  EXPECT_EQ(treasure->StoryData->TreasureIndex, 3);
  // A member that was never set has to come back unset, not as a default-built object.
  EXPECT_FALSE(treasure->TutorialData);

  auto map = std::dynamic_pointer_cast<TileMapState>(list[5]);
  ASSERT_TRUE(map);
  ASSERT_EQ(map->Tiles().size(), 2u);
  // Tile_1 is the closed tile, so a lookup that handed out Tile_0 would fail on both the flag and
  // the 4 Stone.
  auto tile1 = map->GetTileStateContainer("Tile_1")->GetState<HalvernTileState>(nullptr);
  ASSERT_TRUE(tile1);
  EXPECT_FALSE(tile1->IsOpen());
  EXPECT_EQ(tile1->Materials().AmountOf("Stone"), 4);
}

// The text gives the id "Other", yet the record answers "Backpack", because that id belongs to the
// class. "Extra" holds an object with a list inside, so the reader has to skip a whole nested
// value and still find "level" after it.
TEST(SaveFormat, FixedIdsComeFromTheTypeAndUnknownMembersAreIgnored) {
  const SaveCodec codec;
  auto c = codec.Read(R"({"StateObjects": [{"$type": "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve",
      "Id": "Other", "Extra": {"deep": [1, 2]}, "level": 4}]})");
  auto backpack = std::dynamic_pointer_cast<BackpackStateData>(c->StateObjects->at(0));
  ASSERT_TRUE(backpack);
  EXPECT_EQ(backpack->Id(), "Backpack");
  EXPECT_EQ(backpack->Level, 4);  // matched ignoring case
  // A missing member keeps its default, here an empty list. That differs from an explicit null,
  // which UnreadableTexts expects to be refused.
  EXPECT_TRUE(backpack->Content.empty());
}

// Tile ids are keys of a map, matched exactly: two that differ only in case are two tiles (the
// members of a record, matched ignoring case, may not).
TEST(SaveFormat, TileIdsThatDifferOnlyInCaseAreTwoTiles) {
  const SaveCodec codec;
  const auto container = codec.Read(
      R"({"StateObjects": [{"$type": "TolvarGames.TileMapSystem.TileMapState, TolvarGames.TileMapSystem",
          "Tiles": {"Tile_a": {"Id": "Tile_a"}, "Tile_A": {"Id": "Tile_A"}}, "Id": "Map"}]})");
  ASSERT_TRUE(container && container->StateObjects);
  const auto map = std::dynamic_pointer_cast<TileMapState>(container->StateObjects->at(0));
  ASSERT_TRUE(map);
  // Tiles keep the order of the text. Sorting by bytes would put "Tile_A" first, since 'A' is 65
  // and 'a' is 97, and the two checks below would fail.
  ASSERT_EQ(map->Tiles().size(), 2u);
  EXPECT_EQ(map->Tiles()[0].first, "Tile_a");
  EXPECT_EQ(map->Tiles()[1].first, "Tile_A");
}

// Separates two results that callers have to tell apart: an empty, blank or null text gives a null
// container without an error, while an object whose list is null gives a container with its list
// unset.
TEST(SaveFormat, TextsThatHoldNoContainer) {
  const SaveCodec codec;
  EXPECT_EQ(codec.Read(""), nullptr);
  EXPECT_EQ(codec.Read(" \n"), nullptr);
  EXPECT_EQ(codec.Read("null"), nullptr);
  auto c = codec.Read(R"({"StateObjects": null})");
  ASSERT_TRUE(c);
  EXPECT_FALSE(c->StateObjects);
}

// Pins the number text itself. Whole values keep a ".0", a large one takes an exponent without a
// point, and NaN and infinity are written as quoted text because JSON has no number for them.
TEST(SaveFormat, FloatsAreWrittenShortestWithAPointOnWholeNumbers) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{2.0f, "2.0"},
                        {-3.5f, "-3.5"},
                        {0.1f, "0.1"},
                        {0.0f, "0.0"},
                        {359.99f, "359.99"},
                        {1e20f, "1e+20"},
                        {std::nanf(""), "\"NaN\""},
                        {INFINITY, "\"Infinity\""}};
  const SaveCodec codec;
  for (const auto& c : cases) {
    StateContainer container;
    std::vector<ChestData> chests(1);
    // The value goes into the first coordinate, which is followed by a comma in the written text,
    // and the search below relies on that.
    chests[0].Position = {c.value, 0, 0};
    container.AddStateObject(std::make_shared<ChestSpawnerData>("S", chests));
    const std::string text = codec.Write(container);
    // The trailing comma marks the end of the number. Without it, a search for 0.1 would also
    // accept a longer text such as 0.10000000149.
    EXPECT_NE(text.find(std::string("\"x\": ") + c.text + ","), std::string::npos) << c.text << "\n" << text;
    auto back = std::dynamic_pointer_cast<ChestSpawnerData>(codec.Read(text)->StateObjects->at(0));
    const float x = back->Chests()[0].Position.x;
    // NaN is unequal to itself, so an equality check would fail even after a correct round trip.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(x));
    } else {
      EXPECT_EQ(x, c.value);
    }
  }
}

// Draws raw 32-bit patterns, not values from a range, so that very small, very large and subnormal
// floats and both signs turn up. Shortest-form output is only right if each of them reads back to
// the same bits.
TEST(SaveFormat, RandomFloatsReadBackToTheSameBits) {
  // The fixed seed repeats the same floats on each run, so a failure can be reproduced.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  std::vector<ChestData> chests;
  std::vector<float> values;
  // The number of values has to be a multiple of 3, because the loop below takes them in threes:
  // 6000 floats make 2000 chests.
  while (values.size() < 6000) {
    const std::uint32_t b = bits(rng);
    float f;
    // Copying the bytes turns the pattern into a float without the undefined behaviour of a
    // pointer cast.
    std::memcpy(&f, &b, sizeof f);
    // Patterns with all eight exponent bits set, about 1 in 256, are NaN or infinity. They are
    // written as words that cannot carry a NaN's exact bits, so they are drawn again.
    if (!std::isfinite(f)) continue;
    values.push_back(f);
  }
  for (std::size_t i = 0; i < values.size(); i += 3) {
    ChestData c;
    c.Position = {values[i], values[i + 1], values[i + 2]};
    chests.push_back(c);
  }
  StateContainer container;
  container.AddStateObject(std::make_shared<ChestSpawnerData>("S", chests));
  const SaveCodec codec;
  auto back = std::dynamic_pointer_cast<ChestSpawnerData>(codec.Read(codec.Write(container))->StateObjects->at(0));
  ASSERT_EQ(back->Chests().size(), chests.size());
  for (std::size_t i = 0; i < chests.size(); ++i) {
    const auto& a = chests[i].Position;
    const auto& b = back->Chests()[i].Position;
    // Bytes are compared because == treats 0.0 and -0.0 as equal and would hide a lost sign.
    ASSERT_EQ(std::memcmp(&a.x, &b.x, 4), 0) << a.x;
    ASSERT_EQ(std::memcmp(&a.y, &b.y, 4), 0) << a.y;
    ASSERT_EQ(std::memcmp(&a.z, &b.z, 4), 0) << a.z;
  }
}

// Neither 0xFF nor 0xFE can occur in UTF-8, so copying them into the file would make the written
// save unreadable. The writer puts U+FFFD, the bytes EF BF BD, in place of each, and two bad bytes
// give two replacements.
TEST(SaveFormat, InvalidUtf8InATextIsReplacedSoTheFileStillParses) {
  StateContainer container;
  std::vector<ChestData> chests(1);
  // A hex escape takes in as many hex digits as follow it. It ends here because K is not one; a
  // letter from a to f in that place would become part of the escape.
  chests[0].PrefabKey = "Bad\xff\xfeKey";
  container.AddStateObject(std::make_shared<ChestSpawnerData>("S", chests));
  const SaveCodec codec;
  auto back = codec.Read(codec.Write(container));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::dynamic_pointer_cast<ChestSpawnerData>(back->StateObjects->at(0))->Chests()[0].PrefabKey,
            "Bad\xEF\xBF\xBD\xEF\xBF\xBDKey");
}

// Checks both directions for each kind: without a kind there is no suffix, Utc ends in Z, and
// Local ends in its offset.
TEST(SaveFormat, DateTimesOfEveryKind) {
  struct Case {
    SavedDateTime value;
    const char* text;
  };
  // Trailing zeros of the fraction are dropped: 100 ten-millionths are 0.0000100, written as
  // .00001. The last argument is the offset in minutes, so 150 gives +02:30 and -300 gives -05:00.
  const Case cases[] = {
      {SavedDateTime::FromParts(2026, 1, 2, 3, 4, 5), "2026-01-02T03:04:05"},
      {SavedDateTime::FromParts(2024, 2, 29, 23, 59, 59, 1234567, SavedDateTime::Kind::Utc),
       "2024-02-29T23:59:59.1234567Z"},
      {SavedDateTime::FromParts(1, 1, 1, 0, 0, 0, 100, SavedDateTime::Kind::Local, 150),
       "0001-01-01T00:00:00.00001+02:30"},
      {SavedDateTime::FromParts(9999, 12, 31, 12, 0, 0, 0, SavedDateTime::Kind::Local, -300),
       "9999-12-31T12:00:00-05:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToIsoString(), c.text);
    EXPECT_EQ(SavedDateTime::Parse(c.text), c.value) << c.text;
  }
  // In order: a day that February lacks, a space in place of the T, a point without digits, text
  // after the Z, and eight fraction digits where seven are the limit. Parse reports these by an
  // empty result, not by throwing.
  for (const char* bad : {"2026-02-30T00:00:00", "2026-01-02 03:04:05", "2026-01-02T03:04:05.", "2026-01-02T03:04:05Zx",
                          "2026-01-02T03:04:05.12345678"})
    EXPECT_FALSE(SavedDateTime::Parse(bad)) << bad;
}

// Every text here parses as far as the JSON library is concerned, or not at all, but holds
// something the readers cannot take: it must be reported as unreadable, never half-read.
TEST(SaveFormat, UnreadableTexts) {
  // The tags are kept without braces so that a row can put members before or after them; the
  // position matters, since a tag that is not the first member is refused.
  const std::string backpack = R"("$type": "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve")";
  const std::string tile = R"("$type": "HalvernTileState, Dreeve")";
  const std::string map = R"("$type": "TolvarGames.TileMapSystem.TileMapState, TolvarGames.TileMapSystem")";
  struct Case {
    const char* what;
    std::string text;
  };
  // A known tag is not enough, because it also has to fit its place: a tile state is refused as a
  // record, and a backpack record is refused as a sub-state. The level 3000000000 is a whole
  // number but exceeds 2147483647, the largest 32-bit value.
  const std::vector<Case> cases = {
      {"not well-formed", "{"},
      {"trailing text", R"({"StateObjects": []} x)"},
      {"root is an array", "[]"},
      {"null record", R"({"StateObjects": [null]})"},
      {"record without a tag", R"({"StateObjects": [{"Level": 2}]})"},
      {"tag not first", R"({"StateObjects": [{"Level": 2, )" + backpack + "}]}"},
      {"unknown tag", R"({"StateObjects": [{"$type": "Script.Cheat, Dreeve"}]})"},
      {"tag of another slot", R"({"StateObjects": [{)" + tile + "}]}"},
      {"tag is not text", R"({"StateObjects": [{"$type": 5}]})"},
      {"list is an object", R"({"StateObjects": {}})"},
      {"level is text", "{\"StateObjects\": [{" + backpack + R"(, "Level": "two"}]})"},
      {"level is fractional", "{\"StateObjects\": [{" + backpack + R"(, "Level": 2.5}]})"},
      {"level out of range", "{\"StateObjects\": [{" + backpack + R"(, "Level": 3000000000}]})"},
      {"content is null", "{\"StateObjects\": [{" + backpack + R"(, "Content": null}]})"},
      {"content is an object", "{\"StateObjects\": [{" + backpack + R"(, "Content": {}}]})"},
      {"stack is null", "{\"StateObjects\": [{" + backpack + R"(, "Content": [null]}]})"},
      {"material id is null", "{\"StateObjects\": [{" + backpack + R"(, "Content": [{"MaterialId": null}]}]})"},
      {"amount is a boolean",
       "{\"StateObjects\": [{" + backpack + R"(, "Content": [{"MaterialId": "Coin", "Amount": true}]}]})"},
      {"tag on a concrete member",
       "{\"StateObjects\": [{" + backpack + R"(, "Content": [{"$type": "X, Dreeve", "MaterialId": "Coin"}]}]})"},
      {"sub-state without a tag",
       "{\"StateObjects\": [{" + map + R"(, "Tiles": {"T": {"Id": "T", "SubStates": [{"IsOpen": true}]}}}]})"},
      {"record tag as a sub-state",
       "{\"StateObjects\": [{" + map + R"(, "Tiles": {"T": {"SubStates": [{)" + backpack + "}]}}}]})"},
      {"tiles is an array", "{\"StateObjects\": [{" + map + R"(, "Tiles": []}]})"},
      {"tile is null", "{\"StateObjects\": [{" + map + R"(, "Tiles": {"T": null}}]})"},
      {"open flag is a number",
       "{\"StateObjects\": [{" + map + R"(, "Tiles": {"T": {"SubStates": [{)" + tile + R"(, "IsOpen": 1}]}}}]})"},
      {"chests is null", R"({"StateObjects": [{"$type": "ChestSpawnerData, Dreeve", "Chests": null}]})"},
      {"position is text",
       R"({"StateObjects": [{"$type": "ChestSpawnerData, Dreeve", "Chests": [{"Position": "0,0,0"}]}]})"},
      {"bad date-time",
       R"({"StateObjects": [{"$type": "ProductionBuildingStateData, Dreeve", "LastProductionCycleStartTime": "yesterday"}]})"},
  };
  const SaveCodec codec;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The exact type matters: an exception of the JSON library that escaped untranslated would
    // fail this check.
    EXPECT_THROW((void)codec.Read(c.text), SaveFormatError) << c.text;
  }
}

// `count` unknown members ", \"Extra0\": 0, ...", which readers pass over.
std::string ManyMembers(int count) {
  std::string members;
  // Each member brings its own leading comma, so the result can only follow a member that is
  // already there, as the tag is in the test below.
  for (int i = 0; i < count; ++i) members += ", \"Extra" + std::to_string(i) + "\": 0";
  return members;
}
// `count` tiles "\"T0\": {}, ...".
std::string ManyTiles(int count) {
  std::string tiles;
  // The comma stands only between tiles, so the result can open an object. ManyTiles(20) ends at
  // T19, which makes a "T3" added after it a repeat.
  for (int i = 0; i < count; ++i) tiles += (i == 0 ? "\"T" : ", \"T") + std::to_string(i) + "\": {}";
  return tiles;
}

// The save reader names a bad value as the content reader does, at the member path of the save.
TEST(SaveFormat, AnUnreadableValueIsNamedWithItsMemberPath) {
  const std::string backpack = R"("$type": "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve")";
  const std::string map = R"("$type": "TolvarGames.TileMapSystem.TileMapState, TolvarGames.TileMapSystem")";
  const std::string tile = R"("$type": "HalvernTileState, Dreeve")";
  struct Case {
    std::string text;
    const char* error;
  };
  // Paths spell a member as the text does, so "level" is reported in lower case, and a repeated
  // member is reported in its second spelling. List entries appear as [0], and tile ids appear
  // like member names. The rows with 20 extra entries make sure that a repeat is still found in a
  // larger object. 1e300 is a valid JSON number but lies beyond the float maximum of about 3.4e38.
  const std::vector<Case> cases = {
      {"{\"StateObjects\": [{" + backpack + R"(, "level": "two"}]})",
       "StateObjects[0].level: expected a whole number, got text"},
      {"{\"StateObjects\": [{" + backpack + R"(, "Level": 2.5}]})",
       "StateObjects[0].Level: expected a whole number, got 2.5"},
      {"{\"StateObjects\": [{" + backpack + R"(, "Level": 3000000000}]})",
       "StateObjects[0].Level: number out of range"},
      {"{\"StateObjects\": [{" + backpack + R"(, "Content": [{"MaterialId": "Coin", "Amount": true}]}]})",
       "StateObjects[0].Content[0].Amount: expected a whole number, got true"},
      {R"({"StateObjects": {}})", "StateObjects: expected a list, got an object"},
      {R"({"StateObjects": [{"$type": 5}]})", "StateObjects[0].$type: expected text, got the number 5"},
      {"{\"StateObjects\": [{" + map + R"(, "Tiles": {"T": {"SubStates": [{)" + tile + R"(, "IsOpen": 1}]}}}]})",
       "StateObjects[0].Tiles.T.SubStates[0].IsOpen: expected true or false, got the number 1"},
      {R"({"StateObjects": [{"$type": "ChestSpawnerData, Dreeve", "Chests": [{"Position": {"x": "far"}}]}]})",
       "StateObjects[0].Chests[0].Position.x: expected a number, got text"},
      {R"({"StateObjects": [{"$type": "ChestSpawnerData, Dreeve", "Chests": [{"Position": {"x": 1e300}}]}]})",
       "StateObjects[0].Chests[0].Position.x: number out of range"},
      // A member given twice would fill one field twice, the last silently winning.
      {"{\"StateObjects\": [{" + backpack + R"(, "Level": 2, "Level": 3}]})",
       "StateObjects[0].Level: the member 'Level' is given twice"},
      {"{\"StateObjects\": [{" + backpack + R"(, "Level": 2, "level": 3}]})",
       "StateObjects[0].level: the member 'level' is given twice"},
      {"{\"StateObjects\": [{" + backpack + ManyMembers(20) + R"(, "CONTENT": [], "content": []}]})",
       "StateObjects[0].content: the member 'content' is given twice"},
      {"{\"StateObjects\": [{" + backpack + R"(, "Content": [{"MaterialId": "Coin", "amount": 1, "Amount": 2}]}]})",
       "StateObjects[0].Content[0].Amount: the member 'Amount' is given twice"},
      {"{\"StateObjects\": [{" + map + R"(, "Tiles": {)" + ManyTiles(20) + R"(, "T3": {}}}]})",
       "StateObjects[0].Tiles.T3: the member 'T3' is given twice"},
      {R"({"StateObjects": [], "StateObjects": []})", "StateObjects: the member 'StateObjects' is given twice"},
  };
  const SaveCodec codec;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)codec.Read(c.text);
      // Reached only when Read returns normally; the loop then goes on to the remaining rows.
      ADD_FAILURE() << "expected an unreadable text";
    } catch (const SaveFormatError& e) {
      // The whole message is compared, so a change in wording or in the path has to be made in
      // this table too.
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}

// The codec is given a test for material ids that knows only Coin. The first text shows that a
// known material passes, even without an amount, so the failure of the second comes from the id
// Ruby alone.
TEST(SaveFormat, AMaterialTheBalanceNoLongerHasIsUnreadable) {
  const SaveCodec codec([](const std::string& id) { return id == "Coin"; });
  const std::string tag = R"("$type": "Script.SaveLoad.StateObjectsData.BackpackStateData, Dreeve")";
  EXPECT_NO_THROW((void)codec.Read("{\"StateObjects\": [{" + tag + R"(, "Content": [{"MaterialId": "Coin"}]}]})"));
  try {
    (void)codec.Read("{\"StateObjects\": [{" + tag + R"(, "Content": [{"MaterialId": "Ruby", "Amount": 1}]}]})");
    // FAIL leaves the test at once, and it throws no SaveFormatError, so the handler below cannot
    // mistake it for the expected failure.
    FAIL() << "expected an unreadable text";
  } catch (const SaveFormatError& e) {
    EXPECT_STREQ(e.what(), "StateObjects[0].Content[0].MaterialId: material 'Ruby' is not in the balance");
  }
}

TEST(SaveFormat, WritingARecordOfAnUnregisteredTypeFails) {
  // A valid record in the eyes of the container, but of a type the codec has no tag for. Writing
  // has to fail loudly, since leaving the record out would lose its data without a trace.
  struct Stray final : IStateObjectData {
    const std::string& Id() const override { return id; }
    std::string id = "Stray";
  };
  StateContainer c;
  c.AddStateObject(std::make_shared<Stray>());
  EXPECT_THROW((void)SaveCodec().Write(c), SaveFormatError);
}

}  // namespace
}  // namespace SaveLoadTest
