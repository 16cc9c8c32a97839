#pragma once
#include "runtime/Rectangle.h"

namespace tavik {

class TK_Tile;

// The drawing of one tile, for either render back end. A view is taken from its class's pool by
// the tile's material, placed at the tile's pixel position in its material's layer (px) and kept
// until the tile is removed; it keeps no link to its tile.
class TK_ITileView {
 public:
  virtual ~TK_ITileView() = default;

  // Draws the tile's current material, shape and variant.
  virtual void redraw(TK_Tile& tile) = 0;
  // Places the view, in px of the layer.
  virtual void setPosition(int x, int y) = 0;
  // Takes the view off its parent, releases its pictures and returns it to its pool.
  virtual void dispose() = 0;
  // The bounds of what the view draws, in its own coordinates (empty when it draws nothing).
  virtual runtime::Rectangle rect() const = 0;
  virtual double alpha() const = 0;
  virtual void setAlpha(double v) = 0;
};

}  // namespace tavik
