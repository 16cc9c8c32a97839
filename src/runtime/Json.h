#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/Value.h"

namespace runtime {

// JSON over nlohmann::json for outside input: parsing never throws, reads are typed with
// defaults (no conversion between JSON types), and open Values convert both ways.
class Json {
 public:
  // A discarded value (is_discarded()) when the text is not one complete JSON document.
  static nlohmann::json parse(std::string_view text);
  static bool isValid(const nlohmann::json& j) { return !j.is_discarded(); }

  // The member of an object, or null when j is not an object or has no such member.
  static const nlohmann::json* member(const nlohmann::json& j, std::string_view key);
  static std::string getString(const nlohmann::json& j, std::string_view key, std::string def = {});
  static double getNumber(const nlohmann::json& j, std::string_view key, double def = 0);
  // A JSON number cut toward zero (runtime integer conversion); def for anything else.
  static std::int32_t getInt(const nlohmann::json& j, std::string_view key, std::int32_t def = 0);
  static bool getBool(const nlohmann::json& j, std::string_view key, bool def = false);

  // Objects become records, arrays arrays, numbers numbers; depth beyond 64 becomes null.
  static Value toValue(const nlohmann::json& j);
  // Whole numbers within 2^53 are written as integers; NaN, infinities and self-serialising
  // objects as null.
  static nlohmann::json fromValue(const Value& v);
  // Compact JSON text; invalid UTF-8 in strings is replaced, never thrown on.
  static std::string stringify(const Value& v);
  static std::string dump(const nlohmann::json& j);
  // Parses text into a Value; null when the text is not JSON.
  static std::optional<Value> parseValue(std::string_view text);
};

}  // namespace runtime
