/*
 * Turns values into text and writes each message as one time-stamped trace line, dropping those
 * above the current level.
 */
#include "com/olvana/SendraLogger.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "com/olvana/SendraClock.h"
#include "runtime/DateFormat.h"
#include "runtime/Log.h"

namespace olvana {

std::string SendraLogger::text(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Below 1e15 the cast is exact: 3.0 gives "3", and -0.0 gives "0".
  if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
  char buf[32];
  // Adds digits until the text parses back to d: 0.1 stops at one digit, and 17 suffice for any
  // double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

void SendraLogger::log(int level, std::string_view message) {
  if (level > logLevel) return;
  runtime::DateFormat::Parts t = runtime::DateFormat::localParts(SendraClock::now());
  std::string line = std::to_string(t.day) + "." + std::to_string(t.month) + "." +
                     runtime::DateFormat::format("yyyy", t) + " " + std::to_string(t.hour) + ":" +
                     std::to_string(t.minute) + ":" + std::to_string(t.second) + " - Olvana Tools Log: ";
  // Without the unsigned cast, bytes from 0x80 up could be negative and turn blank, breaking UTF-8
  // text.
  for (char c : message) line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c);
  runtime::trace(line);
}

void SendraLogger::writeError(const std::string& message) {
  const std::string dashes(60, '-');
  runtime::trace(dashes);
  log(ERROR, "ERROR - " + message);
  runtime::trace(dashes);
}

}  // namespace olvana
