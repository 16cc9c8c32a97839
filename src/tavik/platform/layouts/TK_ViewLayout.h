#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Event.h"
#include "tavik/platform/display/views/TK_AlignContainer.h"

namespace tavik {

// The base of the stacking layouts: items (the inner container's children) lined up in child
// order with a fixed spacing (px), aligned across the line and cut to whole pixels, then placed
// as a whole by the align container. Writing a setting lays the layout out again.
class TK_ViewLayout : public TK_AlignContainer {
 public:
  // Align items across the line and cut their positions to whole pixels.
  bool enableAlign = true;
  // Place items by their visible bounds rather than by their origins.
  bool useBoundsAlign = true;
  // Lay out again whenever the layout is added to the stage.
  bool updateWhenAdded = false;

  int spacing() const { return spacing_; }
  void setSpacing(int v);
  std::uint32_t paddingV() const { return paddingV_; }
  void setPaddingV(std::uint32_t v);
  std::uint32_t paddingH() const { return paddingH_; }
  void setPaddingH(std::uint32_t v);
  // Reverses getObjects() only; the stacking always runs in child order.
  bool reverse() const { return reverse_; }
  void setReverse(bool v);
  // Hidden items take part in the stacking too.
  bool alignInvisibleChilds() const { return alignInvisibleChilds_; }
  void setAlignInvisibleChilds(bool v);

  // The visible items, in child order (reversed with `reverse`).
  std::vector<TK_View*> getObjects();
  // Forwarded to the inner container, then laid out again.
  void removeAll(bool dispose = false) override;

 protected:
  explicit TK_ViewLayout(int spacing);
  void constructor() override;
  // Stacks the items along x (horizontal) or y; `itemsAlign` places them across the line.
  void stack(bool horizontal, const std::string& itemsAlign);
  // Sum of the items' extents along the line (hidden ones included) with the spacings, or the
  // largest extent across it.
  double lengthAlong(bool horizontal) const;
  double largestAcross(bool horizontal) const;

 private:
  void onAddedToStage(runtime::Event&);
  int spacing_;
  std::uint32_t paddingH_ = 0;
  std::uint32_t paddingV_ = 0;
  bool reverse_ = false;
  bool alignInvisibleChilds_ = false;
};

}  // namespace tavik
