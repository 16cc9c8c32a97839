#pragma once
#include <string>

#include "tavik/platform/pools/Pooled.h"

// The shape composer's records live in their own namespace: its ring point shares its name
// with the engine's pooled integer point (tavik::TK_Point) and is a different class.
namespace tavik::composer {

// A point of an outline ring in map cell units (x the map column, y the map row, downward),
// linked to its neighbours on the ring. Pooled: create() and dispose(); a pass of the composer
// owns the points it makes and gives them all back when it ends.
class TK_Point : public Pooled<TK_Point> {
 public:
  static TK_Point* create(double x, double y);
  // Clears `next` and `prev` and returns the point to its pool; a second call does nothing.
  void dispose();
  // "Point[" x "," y "]".
  std::string toString() const;

  double x = 0;
  double y = 0;
  TK_Point* next = nullptr;
  TK_Point* prev = nullptr;

 private:
  friend class Pooled<TK_Point>;
  TK_Point() = default;
};

}  // namespace tavik::composer
