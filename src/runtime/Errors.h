#pragma once
// Part of the header-only base of the runtime (with Delegate.h and Log.h) that the physics layer uses;
// it includes nothing else of the runtime.
#include <stdexcept>
#include <string>

namespace runtime {

// The runtime's error kinds; what() is the message exactly as given.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// An index outside a list (display children, registries).
class RangeError : public Error {
 public:
  using Error::Error;
};

// An argument the operation cannot take (not a child of this container, a null object).
class ArgumentError : public Error {
 public:
  using Error::Error;
};

}  // namespace runtime
