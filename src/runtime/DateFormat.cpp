/*
 * Splits a Unix time into calendar fields for a UTC offset and prints them by a letter pattern.
 * localParts asks the system for the offset and passes it to partsAt, whose Parts then feed
 * format. Floor division is used throughout, so times before 1970 fall on the right day.
 */
#include "runtime/DateFormat.h"

#include <ctime>
#include <cstdlib>

namespace runtime {
namespace {
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Rounds down where plain division rounds towards zero: -1 ms over a day gives day -1, not 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string padded(long v, int width) {
  // The sign does not count towards the width: -5 at width 2 gives "-05".
  std::string digits = std::to_string(v < 0 ? -v : v);
  std::string out;
  if (v < 0) out.push_back('-');
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out.push_back('0');
  out.append(digits);
  return out;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Moves day 0 to 1 March of year 0. Years that begin in March have the leap day last, so month
  // lengths need no leap test. Day 0 of 1970 becomes 719468: era 4, day 135080 of the era, year
  // 369 of it, day 306 of that year, which comes out as 1 January 1970.
  z += 719468;
  std::int64_t era = floorDiv(z, 146097);
  std::int64_t doe = z - era * 146097;
  std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  std::int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::string offsetText(int minutes, bool colon) {
  int a = std::abs(minutes);
  std::string out(1, minutes < 0 ? '-' : '+');
  out.append(padded(a / 60, 2));
  if (colon) out.push_back(':');
  out.append(padded(a % 60, 2));
  return out;
}
}  // namespace

DateFormat::Parts DateFormat::partsAt(std::int64_t unixMs, int offsetMinutes) {
  Parts p;
  std::int64_t local = unixMs + static_cast<std::int64_t>(offsetMinutes) * 60000;
  std::int64_t days = floorDiv(local, 86400000);
  // Lies in 0..86399999 even for negative times, because days was rounded down.
  std::int64_t msOfDay = local - days * 86400000;
  civilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(msOfDay / 3600000);
  p.minute = static_cast<int>(msOfDay / 60000 % 60);
  p.second = static_cast<int>(msOfDay / 1000 % 60);
  p.millisecond = static_cast<int>(msOfDay % 1000);
  // days % 7 can be as low as -6, and adding 11 keeps the sum positive. Day 0 gives 4, Thursday;
  // day -1 gives 3, Wednesday.
  p.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  p.offsetMinutes = offsetMinutes;
  return p;
}

DateFormat::Parts DateFormat::localParts(std::int64_t unixMs) {
  std::time_t secs = static_cast<std::time_t>(floorDiv(unixMs, 1000));
  std::tm tm{};
  int offset = 0;
  // If the conversion fails, the offset stays 0 and the parts are in UTC.
  if (localtime_r(&secs, &tm)) offset = static_cast<int>(tm.tm_gmtoff / 60);
  return partsAt(unixMs, offset);
}

std::string DateFormat::format(std::string_view pattern, const Parts& p) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c == '\'') {
      // Two quotes print one apostrophe, inside quoted text too: 'o''clock' gives o'clock.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      std::size_t end = i + 1;
      while (end < pattern.size()) {
        if (pattern[end] == '\'') {
          if (end + 1 < pattern.size() && pattern[end + 1] == '\'') {
            out += '\'';
            end += 2;
            continue;
          }
          break;
        }
        out += pattern[end++];
      }
      // Without a closing quote, the rest of the pattern is literal and i ends past the size,
      // which stops the loop.
      i = end + 1;
      continue;
    }
    // A run of the same letter is one field, and its length selects the width or form.
    std::size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    int w = static_cast<int>(n);
    switch (c) {
      case 'y':
        out += n == 2 ? padded(p.year % 100, 2) : padded(p.year, w);
        break;
      case 'M':
        if (n >= 4) out += kMonths[p.month - 1];
        else if (n == 3) out += std::string(kMonths[p.month - 1]).substr(0, 3);
        else out += padded(p.month, w);
        break;
      case 'd': out += padded(p.day, w); break;
      case 'H': out += padded(p.hour, w); break;
      // Hours 0 and 12 both print as 12.
      case 'h': out += padded(p.hour % 12 == 0 ? 12 : p.hour % 12, w); break;
      case 'm': out += padded(p.minute, w); break;
      case 's': out += padded(p.second, w); break;
      case 'S': {
        // Takes leading digits of the fraction without rounding: 7 ms prints "0" for S, "007" for
        // SSS and "00700" for SSSSS.
        std::string frac = padded(p.millisecond, 3);
        while (frac.size() < n) frac += '0';
        out += frac.substr(0, n);
        break;
      }
      case 'a': out += p.hour < 12 ? "AM" : "PM"; break;
      case 'E':
        out += n >= 4 ? std::string(kDays[p.weekday]) : std::string(kDays[p.weekday]).substr(0, 3);
        break;
      case 'Z':
        // An offset of 330 minutes prints as +0530, GMT+05:30 or +05:30, by run length.
        if (n <= 3) out += offsetText(p.offsetMinutes, false);
        else if (n == 4) out.append("GMT").append(p.offsetMinutes == 0 ? "" : offsetText(p.offsetMinutes, true));
        else out += p.offsetMinutes == 0 ? "Z" : offsetText(p.offsetMinutes, true);
        break;
      default:
        out.append(n, c);
        break;
    }
    i += n;
  }
  return out;
}

}  // namespace runtime
