#pragma once
#include <cstdint>
#include <string>

#include "tavik/platform/pools/Pooled.h"

namespace tavik {

// A point in whole pixels. Pooled: create() and dispose(); arguments are cut toward zero.
class TK_Point : public Pooled<TK_Point> {
 public:
  static TK_Point* create(double x = 0, double y = 0);
  // Returns the record to the pool as it is; a second call does nothing.
  void dispose() { release(); }
  std::string toString() const;

  std::int32_t x = 0;
  std::int32_t y = 0;

 private:
  friend class Pooled<TK_Point>;
  TK_Point() = default;
};

}  // namespace tavik
