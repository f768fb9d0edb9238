#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/foundation/components/IntExtensions.h"

namespace Foundation::test {
namespace {

struct AmountCase {
  int value;
  const char* text;
};

TEST(IntExtensionsTest, FormatAmountTable) {
  const AmountCase cases[] = {
      {0, "0"},
      {999, "999"},
      {-5000, "-5000"},
      {std::numeric_limits<int>::min(), "-2147483648"},
      {1000, "1K"},
      {1001, "1.001K"},
      {1500, "1.5K"},
      {1062, "1.062K"},
      {999999, "999.999K"},
      {1000000, "1M"},
      {1062500, "1.062M"},  // exactly 1.0625: the tie goes to the even digit
      {1063500, "1.064M"},  // exactly 1.0635 is not representable; the float lies above the tie
      {1234567, "1.235M"},
      {2500000, "2.5M"},
      {999999999, "1000M"},  // becomes 1e9 in single precision before the division
      {1000000000, "1B"},
      {std::numeric_limits<int>::max(), "2.147B"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntExtensions::FormatAmount(c.value), c.text) << "value " << c.value;
}

}  // namespace
}  // namespace Foundation::test
