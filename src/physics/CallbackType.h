#pragma once
#include <cstdint>

#include "runtime/Errors.h"

namespace physics {

// A tag that bodies carry and listeners filter on. The game numbers its types 0..63;
// `any()` stands for every body, with or without types.
class CallbackType {
 public:
  static constexpr unsigned kMaxTypes = 64;

  // Throws runtime::RangeError for an index of 64 or more.
  explicit constexpr CallbackType(unsigned index) : mask_(bit(index)) {}
  static constexpr CallbackType any() { return CallbackType(); }

  constexpr bool isAny() const { return mask_ == 0; }
  // The single bit of this type (0 for `any`).
  constexpr std::uint64_t mask() const { return mask_; }
  // Whether a body carrying the type set `types` matches this type.
  constexpr bool matches(std::uint64_t types) const { return mask_ == 0 || (types & mask_) != 0; }

  friend constexpr bool operator==(CallbackType a, CallbackType b) = default;

 private:
  constexpr CallbackType() = default;
  static constexpr std::uint64_t bit(unsigned index) {
    return index < kMaxTypes ? std::uint64_t{1} << index : throw runtime::RangeError("callback type index above 63");
  }
  std::uint64_t mask_ = 0;
};

}  // namespace physics
