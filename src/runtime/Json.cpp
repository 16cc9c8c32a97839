/*
 * Reads JSON text and converts between JSON trees and Values. parse reports bad text as a
 * discarded tree; since that is not an object, member returns null for it and the typed getters
 * fall back to their defaults. toValue and fromValue walk a tree recursively through their
 * depth-counting helpers, and stringify and parseValue join these steps into one call.
 */
#include "runtime/Json.h"

#include <cmath>

#include "runtime/Numbers.h"

namespace runtime {
namespace {
// The outermost value has depth 0, so an array at depth 64 is kept while its elements, at depth
// 65, become null. The bound keeps deep nesting from exhausting the stack.
constexpr int kMaxDepth = 64;

Value toValueAt(const nlohmann::json& j, int depth) {
  if (depth > kMaxDepth) return Value();
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
      return Value(static_cast<double>(j.get<std::int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
      // A double holds whole numbers exactly up to 2^53; larger ones are rounded.
      return Value(static_cast<double>(j.get<std::uint64_t>()));
    case nlohmann::json::value_t::number_float:
      return Value(j.get<double>());
    case nlohmann::json::value_t::string:
      return Value(j.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: {
      Array a;
      a.reserve(j.size());
      for (const auto& e : j) a.push_back(toValueAt(e, depth + 1));
      return Value(std::move(a));
    }
    case nlohmann::json::value_t::object: {
      Record r;
      for (auto it = j.begin(); it != j.end(); ++it) r.emplace(it.key(), toValueAt(it.value(), depth + 1));
      return Value(std::move(r));
    }
    default:
      return Value();
  }
}

nlohmann::json fromValueAt(const Value& v, int depth) {
  if (depth > kMaxDepth) return nullptr;
  switch (v.type()) {
    case Value::Type::Bool:
      return v.asBool();
    case Value::Type::Number: {
      double d = v.asNumber();
      // JSON has no NaN or infinity, and casting either to an integer below would be undefined.
      if (!std::isfinite(d)) return nullptr;
      // The limit is 2^53, well inside int64_t. So 3.0 is written as 3, 3.5 stays a double, and
      // negative zero loses its sign.
      if (std::trunc(d) == d && std::fabs(d) <= 9007199254740992.0) return static_cast<std::int64_t>(d);
      return d;
    }
    case Value::Type::String:
      return v.asString();
    case Value::Type::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : *v.array()) a.push_back(fromValueAt(e, depth + 1));
      return a;
    }
    case Value::Type::Record: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& [k, e] : *v.record()) o[k] = fromValueAt(e, depth + 1);
      return o;
    }
    default:
      return nullptr;
  }
}
}  // namespace

nlohmann::json Json::parse(std::string_view text) {
  return nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// The pointer refers into j, so it is good only while j lives and that member is not removed.
const nlohmann::json* Json::member(const nlohmann::json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::string Json::getString(const nlohmann::json& j, std::string_view key, std::string def) {
  const auto* m = member(j, key);
  return m && m->is_string() ? m->get<std::string>() : def;
}

double Json::getNumber(const nlohmann::json& j, std::string_view key, double def) {
  const auto* m = member(j, key);
  return m && m->is_number() ? m->get<double>() : def;
}

// Only a missing or non-number member gives def; a stored 0 is returned as 0.
std::int32_t Json::getInt(const nlohmann::json& j, std::string_view key, std::int32_t def) {
  const auto* m = member(j, key);
  if (!m || !m->is_number()) return def;
  if (m->is_number_integer()) return toInt32(static_cast<double>(m->get<std::int64_t>()));
  return toInt32(m->get<double>());
}

bool Json::getBool(const nlohmann::json& j, std::string_view key, bool def) {
  const auto* m = member(j, key);
  return m && m->is_boolean() ? m->get<bool>() : def;
}

Value Json::toValue(const nlohmann::json& j) { return toValueAt(j, 0); }

nlohmann::json Json::fromValue(const Value& v) { return fromValueAt(v, 0); }

std::string Json::dump(const nlohmann::json& j) {
  // The -1 selects output without line breaks. The replace handler writes U+FFFD for invalid
  // UTF-8, where the default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json::stringify(const Value& v) { return dump(fromValue(v)); }

std::optional<Value> Json::parseValue(std::string_view text) {
  nlohmann::json j = parse(text);
  // Must come before toValue, which would turn a discarded tree into a null Value, just like the
  // valid text "null".
  if (j.is_discarded()) return std::nullopt;
  return toValue(j);
}

}  // namespace runtime
