#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Calendar fields of a moment and a formatter for Unicode date patterns in the locale "en-US".
// Pattern letters: y (yyyy, yy), M (M, MM, MMM, MMMM), d, H, h, m, s, S (fraction), a, E (EEE,
// EEEE) and Z (Z..ZZZ "+0100", ZZZZ "GMT+01:00", ZZZZZ "+01:00"); 'quoted' text is literal and ''
// is a quote; other characters stand for themselves.
class DateFormat {
 public:
  struct Parts {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int weekday = 4;        // 0 = Sunday
    int offsetMinutes = 0;  // local time minus UTC
  };

  // The fields in the host's local time zone.
  static Parts localParts(std::int64_t unixMs);
  // The fields at a fixed offset from UTC.
  static Parts partsAt(std::int64_t unixMs, int offsetMinutes);

  static std::string format(std::string_view pattern, const Parts& parts);
  static std::string formatLocal(std::string_view pattern, std::int64_t unixMs) {
    return format(pattern, localParts(unixMs));
  }
};

}  // namespace runtime
