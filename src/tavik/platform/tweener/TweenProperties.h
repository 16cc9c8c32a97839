#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tavik {

// A class's table of tweenable properties, for its TweenTarget overrides: one accessor pair
// per name. Build it once per class (a function-local static).
template <class T>
class TweenProperties {
 public:
  struct Property {
    std::string_view name;
    double (*get)(const T&);
    void (*set)(T&, double);
    bool boolean = false;
  };

  TweenProperties(std::initializer_list<Property> properties) : properties_(properties) {}

  const Property* find(std::string_view name) const {
    for (const Property& p : properties_)
      if (p.name == name) return &p;
    return nullptr;
  }

 private:
  std::vector<Property> properties_;
};

}  // namespace tavik
