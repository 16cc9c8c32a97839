#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace runtime {

class Value;
class Externalizable;
using Array = std::vector<Value>;
using Record = std::map<std::string, Value, std::less<>>;

// An open value: null, Boolean, number, string, array, record (keys in sorted order) or an
// object that serialises itself (Externalizable). Arrays and records are held by value.
class Value {
 public:
  enum class Type { Null, Bool, Number, String, Array, Record, Object };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(double d) : v_(d) {}
  Value(int i) : v_(static_cast<double>(i)) {}
  Value(unsigned i) : v_(static_cast<double>(i)) {}
  Value(std::int64_t i) : v_(static_cast<double>(i)) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Record r) : v_(std::move(r)) {}
  Value(std::shared_ptr<Externalizable> o);

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isBool() const { return type() == Type::Bool; }
  bool isNumber() const { return type() == Type::Number; }
  bool isString() const { return type() == Type::String; }
  bool isArray() const { return type() == Type::Array; }
  bool isRecord() const { return type() == Type::Record; }
  bool isObject() const { return type() == Type::Object; }

  // Typed reads with a default for any other type (no conversions between types).
  bool asBool(bool def = false) const;
  double asNumber(double def = 0) const;
  std::string asString(std::string def = {}) const;
  const Array* array() const { return std::get_if<Array>(&v_); }
  Array* array() { return std::get_if<Array>(&v_); }
  const Record* record() const { return std::get_if<Record>(&v_); }
  Record* record() { return std::get_if<Record>(&v_); }
  std::shared_ptr<Externalizable> object() const;

  // Record access: operator[] turns a null value into an empty record first.
  Value& operator[](std::string_view key);
  // The member of a record, or null when absent or not a record.
  const Value* get(std::string_view key) const;

  bool operator==(const Value& o) const;
  bool operator!=(const Value& o) const { return !(*this == o); }

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Record, std::shared_ptr<Externalizable>> v_;
};

}  // namespace runtime
