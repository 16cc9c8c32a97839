#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "runtime/Numbers.h"

namespace tavik {

// A level variable's value as its document types it: "string", "boolean" or "number".
using PropertyValue = std::variant<std::string, bool, double>;

// A text that spells a number as level documents write them (runtime::Xml::parseNumber), or null.
std::optional<double> parsePropertyNumber(std::string_view text);

// What level variables may set: the properties that the target's class lists in its property
// table, and, for dotted names, its members that are targets of their own. Nothing else of the
// target is reachable by name.
class PropertyTarget {
 public:
  virtual ~PropertyTarget() = default;
  // False (nothing changed) when no class of the target lists the property or the value cannot
  // be stored in the property's type.
  virtual bool setProperty(std::string_view name, const PropertyValue& value) = 0;
  // The member of that name that is a target itself, or null.
  virtual PropertyTarget* propertyMember(std::string_view name) = 0;
};

// The settable properties of one class T: typed fields or setters by name, and member targets.
// A class's setProperty asks its own table first and its base class's for names it lacks:
//   bool Door::setProperty(std::string_view name, const PropertyValue& value) {
//     static const PropertyTable<Door> table{{"hasLock", &Door::hasLock}, {"opened", &Door::setOpened}};
//     if (auto stored = table.set(*this, name, value)) return *stored;
//     return TK_PhysicObject::setProperty(name, value);
//   }
// Values are converted to the property's type: a number to an integer property keeps its integer
// part; a Boolean to a number gives 0 or 1; a number to a Boolean is true when not 0; a text to a
// number must spell a number; only a text goes to a text property.
template <class T>
class PropertyTable {
 public:
  using Setter = std::function<bool(T&, const PropertyValue&)>;
  using Member = std::function<PropertyTarget*(T&)>;

  struct Entry {
    template <class F>
    Entry(std::string_view name, F T::*field) : name(name), set(fieldSetter(field)) {}
    template <class F>
    Entry(std::string_view name, void (T::*setter)(F)) : name(name), set(methodSetter(setter)) {}
    Entry(std::string_view name, Member member) : name(name), member(std::move(member)) {}

    std::string_view name;
    Setter set;
    Member member;
  };

  PropertyTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // Null when the table does not list the name; else whether the value was stored.
  std::optional<bool> set(T& target, std::string_view name, const PropertyValue& value) const {
    const Entry* e = find(name);
    if (!e || !e->set) return std::nullopt;
    return e->set(target, value);
  }
  // The member target, or null when the table lists no member of that name.
  PropertyTarget* member(T& target, std::string_view name) const {
    const Entry* e = find(name);
    return e && e->member ? e->member(target) : nullptr;
  }
  bool has(std::string_view name) const { return find(name) != nullptr; }

  // The value converted to F, or null when it cannot be.
  template <class F>
  static std::optional<F> convert(const PropertyValue& value) {
    using V = std::decay_t<F>;
    if constexpr (std::is_same_v<V, std::string>) {
      if (auto* s = std::get_if<std::string>(&value)) return *s;
      return std::nullopt;
    } else {
      double number = 0;
      if (auto* b = std::get_if<bool>(&value)) {
        if constexpr (std::is_same_v<V, bool>) return *b;
        number = *b ? 1 : 0;
      } else if (auto* d = std::get_if<double>(&value)) {
        number = *d;
      } else {
        if constexpr (std::is_same_v<V, bool>) return std::nullopt;
        auto parsed = parsePropertyNumber(std::get<std::string>(value));
        if (!parsed) return std::nullopt;
        number = *parsed;
      }
      if constexpr (std::is_same_v<V, bool>) {
        return number != 0;
      } else if constexpr (std::is_same_v<V, std::int32_t>) {
        return runtime::toInt32(number);
      } else if constexpr (std::is_same_v<V, std::uint32_t>) {
        return runtime::toUint32(number);
      } else {
        static_assert(std::is_same_v<V, double>, "a property is bool, int32, uint32, double or std::string");
        return number;
      }
    }
  }

 private:
  template <class F>
  static Setter fieldSetter(F T::*field) {
    return [field](T& target, const PropertyValue& value) {
      auto v = convert<F>(value);
      if (!v) return false;
      target.*field = *v;
      return true;
    };
  }
  template <class F>
  static Setter methodSetter(void (T::*setter)(F)) {
    return [setter](T& target, const PropertyValue& value) {
      auto v = convert<std::decay_t<F>>(value);
      if (!v) return false;
      (target.*setter)(*v);
      return true;
    };
  }
  const Entry* find(std::string_view name) const {
    for (const Entry& e : entries_)
      if (e.name == name) return &e;
    return nullptr;
  }

  std::vector<Entry> entries_;
};

}  // namespace tavik
