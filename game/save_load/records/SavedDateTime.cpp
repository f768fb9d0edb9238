/*
 * Converts between calendar dates, tick counts and ISO 8601 text. Parse checks the text strictly
 * and hands its parts to FromParts, which turns them into one tick count through DaysFromCivil;
 * ToIsoString goes the other way through CivilFromDays. The two day functions must stay exact
 * inverses, or a date would shift when saved and read again. The offset is carried beside the
 * ticks and never added to them.
 */
#include "game/save_load/records/SavedDateTime.h"

#include <cstdio>

namespace SaveLoad {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm, shifted epoch).
std::int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. 0001-01-01 becomes year 0, day
  // 306, and the final subtraction of 306 makes it day 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // days from 0000-03-01 to 0001-01-01
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
  z += 306;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // The corrections keep a leap day in its own year: for doe 1460, 1459 / 365 gives 3, where 1460
  // / 365 would give 4.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool Digits(std::string_view s, std::size_t pos, std::size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}
}  // namespace

SavedDateTime SavedDateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                       std::int64_t fractionTicks, Kind kind, int offsetMinutes) {
  // Does no range checks; Parse makes them before calling.
  SavedDateTime t;
  t.ticks = DaysFromCivil(year, month, day) * kTicksPerDay +
            (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * kTicksPerSecond + fractionTicks;
  t.kind = kind;
  // Cleared for the other kinds, so the defaulted equality cannot tell two UTC values apart by a
  // meaningless offset.
  t.offsetMinutes = kind == Kind::Local ? offsetMinutes : 0;
  return t;
}

std::string SavedDateTime::ToIsoString() const {
  int y, m, d;
  CivilFromDays(ticks / kTicksPerDay, y, m, d);
  const std::int64_t inDay = ticks % kTicksPerDay;
  const int secs = static_cast<int>(inDay / kTicksPerSecond);
  int fraction = static_cast<int>(inDay % kTicksPerSecond);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, secs / 3600, secs / 60 % 60, secs % 60);
  std::string out = buf;
  // Half a second is 5000000 ticks, printed as ".5000000" and trimmed to ".5". A non-zero fraction
  // guarantees that the trimming stops at a digit.
  if (fraction != 0) {
    std::snprintf(buf, sizeof buf, ".%07d", fraction);
    std::string f = buf;
    while (f.back() == '0') f.pop_back();
    out += f;
  }
  if (kind == Kind::Utc) {
    out += 'Z';
  } else if (kind == Kind::Local) {
    // The sign is printed separately because -30 / 60 is 0 and would lose it; -30 gives "-00:30".
    const int a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', a / 60, a % 60);
    out += buf;
  }
  return out;
}

std::optional<SavedDateTime> SavedDateTime::Parse(std::string_view s) {
  int y, mo, d, h, mi, se;
  if (!Digits(s, 0, 4, y) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, mo) || s[7] != '-' ||
      !Digits(s, 8, 2, d) || s[10] != 'T' || !Digits(s, 11, 2, h) || s[13] != ':' || !Digits(s, 14, 2, mi) ||
      s[16] != ':' || !Digits(s, 17, 2, se))
    return std::nullopt;
  // The month test must precede DaysInMonth, which uses the month as a table index.
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || se > 59)
    return std::nullopt;
  std::size_t pos = 19;
  std::int64_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    int n = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // An eighth digit is refused, not rounded, since a tick is the seventh decimal place.
      if (n == 7) return std::nullopt;
      fraction = fraction * 10 + (s[pos] - '0');
      ++n;
      ++pos;
    }
    if (n == 0) return std::nullopt;
    // Scales short fractions to ticks: ".25" reads as 25 and becomes 2500000.
    for (; n < 7; ++n) fraction *= 10;
  }
  Kind kind = Kind::Unspecified;
  int offset = 0;
  if (pos < s.size() && s[pos] == 'Z') {
    kind = Kind::Utc;
    ++pos;
  } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
    int oh, om;
    if (!Digits(s, pos + 1, 2, oh) || pos + 3 >= s.size() || s[pos + 3] != ':' || !Digits(s, pos + 4, 2, om) ||
        oh > 14 || om > 59)
      return std::nullopt;
    offset = (oh * 60 + om) * (s[pos] == '-' ? -1 : 1);
    kind = Kind::Local;
    pos += 6;
  }
  if (pos != s.size()) return std::nullopt;
  return FromParts(y, mo, d, h, mi, se, fraction, kind, offset);
}

}  // namespace SaveLoad
