/*
 * Lines up the inner container's children one after another and hands the result to the align
 * container. A subclass's update() calls stack(), which places the items along the line, then
 * across it. The setters store their value and call update(), so each write costs a full layout.
 * lengthAlong and largestAcross measure the same children for the subclasses' sizes.
 */
#include "tavik/platform/layouts/TK_ViewLayout.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"
#include "tavik/platform/constatns/TK_Align.h"

namespace tavik {

TK_ViewLayout::TK_ViewLayout(int spacing) : TK_AlignContainer(TK_Align::NONE, TK_Align::NONE), spacing_(spacing) {}

void TK_ViewLayout::constructor() {
  TK_AlignContainer::constructor();
  addEventCallback(runtime::Event::ADDED_TO_STAGE, runtime::EventListener::bind<&TK_ViewLayout::onAddedToStage>(this));
}

void TK_ViewLayout::onAddedToStage(runtime::Event&) {
  // The listener is registered in any case and the flag is read only here, so it can be switched
  // at any time.
  if (updateWhenAdded) update();
}

void TK_ViewLayout::setSpacing(int v) {
  spacing_ = v;
  update();
}

void TK_ViewLayout::setPaddingV(std::uint32_t v) {
  paddingV_ = v;
  update();
}

void TK_ViewLayout::setPaddingH(std::uint32_t v) {
  paddingH_ = v;
  update();
}

void TK_ViewLayout::setReverse(bool v) {
  reverse_ = v;
  update();
}

void TK_ViewLayout::setAlignInvisibleChilds(bool v) {
  alignInvisibleChilds_ = v;
  update();
}

std::vector<TK_View*> TK_ViewLayout::getObjects() {
  std::vector<TK_View*> out;
  for (TK_View* item : container->children())
    if (item->visible()) out.push_back(item);
  if (reverse_) std::reverse(out.begin(), out.end());
  return out;
}

void TK_ViewLayout::removeAll(bool dispose) {
  container->removeAll(dispose);
  update();
}

// Works in two passes, because aligning across the line needs the largest extent `m`, known only
// once each item has been measured. The lambdas swap the axes so that one body serves both
// directions.
void TK_ViewLayout::stack(bool horizontal, const std::string& itemsAlign) {
  const std::string end = horizontal ? TK_Align::BOTTOM : TK_Align::RIGHT;
  auto along = [horizontal](TK_View* v) { return horizontal ? v->x() : v->y(); };
  auto setAlong = [horizontal](TK_View* v, double d) { horizontal ? v->setX(d) : v->setY(d); };
  auto setAcross = [horizontal](TK_View* v, double d) { horizontal ? v->setY(d) : v->setX(d); };
  auto across = [horizontal](TK_View* v) { return horizontal ? v->y() : v->x(); };
  auto lengthOf = [horizontal](TK_View* v) { return horizontal ? v->width() : v->height(); };
  auto extentOf = [horizontal](TK_View* v) { return horizontal ? v->height() : v->width(); };

  std::vector<TK_View*> items;
  for (TK_View* item : container->children())
    if (alignInvisibleChilds_ || item->visible()) items.push_back(item);

  std::int32_t p = 0;
  std::int32_t m = 0;
  for (TK_View* item : items) {
    if (useBoundsAlign) {
      // With the item at 0, the near edge of its bounds is the offset of its visible part from its
      // origin. Subtracting it puts the visible edge at p: a picture that begins at -5 is placed
      // at p + 5.
      setAlong(item, 0);
      runtime::Rectangle b = item->getBounds(container);
      setAlong(item, p - (horizontal ? b.left() : b.top()));
    } else {
      setAlong(item, p);
    }
    // Items 20 and 30 long with spacing 10 start at 0 and 30, and a third would start at 70.
    p = runtime::toInt32(p + lengthOf(item) + spacing_);
    if (extentOf(item) > m) m = runtime::toInt32(extentOf(item));
  }

  if (enableAlign) {
    for (TK_View* item : items) {
      if (itemsAlign != TK_Align::NONE) {
        setAcross(item, 0);
        runtime::Rectangle b = item->getBounds(container);
        setAcross(item, -(horizontal ? b.top() : b.left()));
        // The near edge now lies at 0. With m = 40, an item of extent 10 moves on by 30 for the
        // end and by 15 for the centre, while "zero" drops the bounds shift and puts the origin
        // itself on the line.
        if (itemsAlign == end) {
          setAcross(item, across(item) + m - extentOf(item));
        } else if (itemsAlign == TK_Align::CENTER) {
          setAcross(item, across(item) + (m - extentOf(item)) / 2);
        } else if (itemsAlign == TK_Align::ZERO) {
          setAcross(item, 0);
        }
      }
      // Truncation goes toward zero, so -2.5 becomes -2.
      setAlong(item, std::trunc(along(item)));
      setAcross(item, std::trunc(across(item)));
    }
  }
  // The base version is named explicitly, since a plain update() would reach the subclass and call
  // stack() again without end.
  TK_AlignContainer::update();
}

double TK_ViewLayout::lengthAlong(bool horizontal) const {
  const auto& items = container->children();
  double sum = 0;
  for (TK_View* item : items) sum += horizontal ? item->width() : item->height();
  // There is one gap fewer than items; the empty check keeps the unsigned size() - 1 from wrapping
  // round.
  if (!items.empty()) sum += static_cast<double>(spacing_) * static_cast<double>(items.size() - 1);
  return sum;
}

double TK_ViewLayout::largestAcross(bool horizontal) const {
  double m = 0;
  for (TK_View* item : container->children()) m = std::max(m, horizontal ? item->height() : item->width());
  return m;
}

}  // namespace tavik
