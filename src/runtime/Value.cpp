/*
 * Reads and edits the variant behind Value: a typed read tests for one exact alternative and
 * otherwise gives its fallback, while operator[] turns the value into a record when needed.
 */
#include "runtime/Value.h"

#include "runtime/Externalizable.h"

namespace runtime {

// A null pointer leaves the value Null.
Value::Value(std::shared_ptr<Externalizable> o) {
  if (o) v_ = std::move(o);
}

bool Value::asBool(bool def) const {
  auto* b = std::get_if<bool>(&v_);
  return b ? *b : def;
}

double Value::asNumber(double def) const {
  auto* d = std::get_if<double>(&v_);
  return d ? *d : def;
}

std::string Value::asString(std::string def) const {
  auto* s = std::get_if<std::string>(&v_);
  return s ? *s : def;
}

std::shared_ptr<Externalizable> Value::object() const {
  auto* o = std::get_if<std::shared_ptr<Externalizable>>(&v_);
  return o ? *o : nullptr;
}

Value& Value::operator[](std::string_view key) {
  if (isNull()) v_ = Record{};
  Record* r = record();
  if (!r) {
    // Any other type is overwritten: a number 5 indexed by a key is lost.
    v_ = Record{};
    r = record();
  }
  auto it = r->find(key);
  if (it == r->end()) it = r->emplace(std::string(key), Value()).first;
  return it->second;
}

const Value* Value::get(std::string_view key) const {
  const Record* r = record();
  if (!r) return nullptr;
  auto it = r->find(key);
  return it == r->end() ? nullptr : &it->second;
}

// Objects compare by pointer, not by content.
bool Value::operator==(const Value& o) const { return v_ == o.v_; }

}  // namespace runtime
