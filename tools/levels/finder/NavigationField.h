#pragma once
#include <cstdint>
#include <vector>

#include "levels/LevelGeometry.h"

// How far the hero has to roll to reach a point of the level, around the terrain: the length of
// the shortest path through the open cells of a grid over the map (a cell is open when a ball a
// little smaller than the hero fits at its centre). Gravity and the level's objects are not
// considered: it is a guide for a search, not a route.
namespace walkfinder {

class NavigationField {
 public:
  // The map is `cols` x `rows` rooms; distances are to the world point (tx, ty), in px.
  NavigationField(const leveltools::LevelTerrain& terrain, std::uint32_t cols, std::uint32_t rows, double tx, double ty);

  // The path length from the world point (px); points in closed cells take the nearest open
  // cell around them; where no path leads, the straight distance plus a large penalty.
  double distance(double x, double y) const;

  static constexpr double STEP = 14;        // grid cell, px
  static constexpr double CLEARANCE = 24;   // the ball that must fit, px
  static constexpr double UNREACHABLE = 1e5;

 private:
  double tx_, ty_;
  std::int32_t w_ = 0, h_ = 0;
  std::vector<float> dist_;  // per cell; < 0: closed or unreached
};

}  // namespace walkfinder
