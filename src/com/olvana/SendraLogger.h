#pragma once
#include <string>
#include <string_view>
#include <type_traits>

namespace olvana {

// The operations SDK's log: lines "D.M.YYYY H:M:S - Olvana Tools Log: message" (local time on
// the SDK clock, no leading zeros) on the runtime's trace output. Levels: 0 error, 1 debug,
// 2 verbose; a line is written when its level is at most logLevel. Error lines read
// "ERROR - ..." between two lines of 60 "-", which are written at any level. Control characters
// in a message become blanks, so outside text cannot forge lines. Callers log sizes and kinds,
// never ids, addresses, tokens or reply bodies.
class SendraLogger {
 public:
  static constexpr int ERROR = 0;
  static constexpr int DEBUG = 1;
  static constexpr int VERBOSE = 2;

  static inline int logLevel = DEBUG;

  // Each writes the values' texts joined by one blank.
  template <class... T>
  static void verbose(const T&... values) {
    log(VERBOSE, join(values...));
  }
  template <class... T>
  static void debug(const T&... values) {
    log(DEBUG, join(values...));
  }
  template <class... T>
  static void error(const T&... values) {
    writeError(join(values...));
  }

  static void log(int level, std::string_view message);

  // The text of one logged value: numbers as the shortest decimal (whole numbers without a
  // fraction), Booleans as "true" / "false".
  static std::string text(std::string_view s) { return std::string(s); }
  static std::string text(const char* s) { return s ? std::string(s) : std::string("null"); }
  static std::string text(const std::string& s) { return s; }
  static std::string text(bool b) { return b ? "true" : "false"; }
  static std::string text(double d);
  template <class N, class = std::enable_if_t<std::is_integral_v<N> && !std::is_same_v<N, bool>>>
  static std::string text(N n) {
    return std::to_string(n);
  }

 private:
  template <class... T>
  static std::string join(const T&... values) {
    std::string out;
    bool firstValue = true;
    ((out += firstValue ? "" : " ", firstValue = false, out += text(values)), ...);
    return out;
  }
  static void writeError(const std::string& message);
};

}  // namespace olvana
