/*
 * Pins the arithmetic of a single material amount and the merging and ordering rules of a
 * collection of them. The collection is a list in which an id can occur twice: construction keeps
 * such entries apart, while Add, Remove and AmountOf work on the first entry with the id. Whole
 * lists are compared where order matters, and the remaining materials are checked as a sequence
 * that reads its collection anew.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/game_data/MaterialStackCollection.h"

namespace GameDataTest {
namespace {

using GameData::MaterialStack;
using GameData::MaterialStackCollection;
using Stacks = std::vector<MaterialStack>;

TEST(MaterialStack, TextAndArithmetic) {
  EXPECT_EQ(MaterialStack("Coin", 5).ToString(), "{material_id: Coin, count: 5}");
  EXPECT_EQ(MaterialStack("A").Amount, 0);
  EXPECT_EQ((MaterialStack("A", 7) / 2).Amount, 3);
  // Division truncates toward zero: -7 / 2 gives -3, where rounding down would give -4.
  EXPECT_EQ((MaterialStack("A", -7) / 2).Amount, -3);
  EXPECT_EQ((MaterialStack("A", 7) * 3 - 1 + 2).Amount, 22);
  // A zero divisor is turned into an exception, since integer division by zero is undefined in
  // C++.
  EXPECT_THROW((void)(MaterialStack("A", 7) / 0), std::domain_error);
}

TEST(MaterialStackCollection, AddMergesIntoTheFirstEntryAndAppendsNewIds) {
  MaterialStackCollection c;
  c.Add({"A", 3});
  c.Add({"A", 2});
  EXPECT_EQ(c.Stacks(), (Stacks{{"A", 5}}));
  c.Add({"B", 1});
  EXPECT_EQ(c.Stacks(), (Stacks{{"A", 5}, {"B", 1}}));
  c.Add({"C", 0});  // a zero amount is appended, never dropped
  EXPECT_EQ(c.Stacks(), (Stacks{{"A", 5}, {"B", 1}, {"C", 0}}));
  EXPECT_TRUE(c.Contains({"C", 0}));
  c.Add({"A", -6});  // merged unchanged, not removed
  // 5 + -6 leaves -1, and the entry still counts as a stack.
  EXPECT_EQ(c.AmountOf("A"), -1);
  EXPECT_EQ(c.StacksCount(), 3);
}

TEST(MaterialStackCollection, RemoveTouchesOnlyTheFirstEntry) {
  struct Case {
    const char* what;
    Stacks start;
    MaterialStack removed;
    Stacks after;
  };
  // An entry whose amount would reach zero or less is erased, so removing 9 from 5 leaves no
  // negative stack. With two A entries, removing 1 erases the first and leaves the second at 2.
  const Case cases[] = {
      {"exactly all", {{"A", 5}}, {"A", 5}, {}},
      {"more than held", {{"A", 5}}, {"A", 9}, {}},
      {"absent id", {{"A", 5}}, {"C", 1}, {{"A", 5}}},
      {"part", {{"A", 5}, {"B", 2}}, {"A", 2}, {{"A", 3}, {"B", 2}}},
      {"first of two entries", {{"A", 1}, {"A", 2}}, {"A", 1}, {{"A", 2}}},
      {"middle keeps order", {{"A", 1}, {"B", 1}, {"C", 1}}, {"B", 1}, {{"A", 1}, {"C", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MaterialStackCollection col(std::span<const MaterialStack>(c.start));
    col.Remove(c.removed);
    EXPECT_EQ(col.Stacks(), c.after);
  }
}

TEST(MaterialStackCollection, CopyingKeepsEqualIdsApart) {
  const Stacks source{{"A", 1}, {"A", 2}};
  MaterialStackCollection c{std::span<const MaterialStack>(source)};
  EXPECT_EQ(c.AmountOf("A"), 1);
  // Count adds the amounts, 1 + 2, whereas StacksCount counts the entries.
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.StacksCount(), 2);
  EXPECT_TRUE(c.ContainsAll(Stacks{}));
  MaterialStackCollection two{{"A", 2}};
  EXPECT_TRUE(two.ContainsAll(Stacks{{"A", 2}, {"A", 2}}));  // each tested on its own
  EXPECT_FALSE(two.ContainsAll(Stacks{{"A", 2}, {"B", 1}}));
}

TEST(MaterialStackCollection, RemainingMaterialsAreEvaluatedWhenEnumerated) {
  MaterialStackCollection c{{"A", 3}, {"B", 4}};
  // Needing 5 A with 3 held leaves 2 missing; 4 B cover the 2 needed, so B is not listed. The
  // sequence reads c later, so c has to outlive it.
  auto remaining = c.GetRemainingMaterials({{"A", 5}, {"B", 2}});
  c.Add({"B", 0});  // computed at enumeration, not at the call
  EXPECT_EQ(remaining.ToList(), (Stacks{{"A", 2}}));
  c.Add({"A", 2});
  EXPECT_EQ(remaining.ToList(), Stacks{});
  c.Remove({"B", 4});
  EXPECT_EQ(remaining.ToList(), (Stacks{{"B", 2}}));
}

TEST(MaterialStackCollection, CountBeyondThe32BitRangeIsAnError) {
  // Each amount fits on its own; only the sum, the maximum plus 1, does not, and it throws where
  // it could have wrapped.
  MaterialStackCollection c{{"A", std::numeric_limits<int>::max()}, {"B", 1}};
  EXPECT_THROW((void)c.Count(), std::overflow_error);
}

TEST(MaterialStackCollection, AddRangeOfItselfDoublesEachEntry) {
  MaterialStackCollection c{{"A", 1}, {"B", 2}};
  // Source and target are the same collection. Both ids exist already, so the additions merge in
  // place, 1 + 1 and 2 + 2, and nothing is appended.
  c.AddRange(c.Stacks());
  EXPECT_EQ(c.Stacks(), (Stacks{{"A", 2}, {"B", 4}}));
}

}  // namespace
}  // namespace GameDataTest
