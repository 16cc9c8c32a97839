#pragma once
#include <string>

#include "runtime/Errors.h"

namespace tavik {

// Base of a class with one instance for the run, made by getInstance() on first use and never
// freed. Constructing T any other way throws its `refusal` text.
template <class T>
class Singleton {
 public:
  static T* getInstance() {
    if (!instance()) {
      constructing() = true;
      instance() = new T();
      constructing() = false;
    }
    return instance();
  }

 protected:
  explicit Singleton(const char* refusal) {
    if (!constructing()) throw runtime::Error(refusal);
  }
  // The instance, or null before the first getInstance().
  static T*& instance() {
    static T* object = nullptr;
    return object;
  }

 private:
  static bool& constructing() {
    static bool on = false;
    return on;
  }
};

}  // namespace tavik
