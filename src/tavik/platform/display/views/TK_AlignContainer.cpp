/*
 * Aligns content by shifting one inner container: child operations go to that container, and those
 * that alter single children then call update(), which measures the content's bounds and sets the
 * offset on each axis. The constructor() hook makes the inner container, so it has to run before
 * any child operation; create() runs it itself.
 */
#include "tavik/platform/display/views/TK_AlignContainer.h"

#include "tavik/platform/constatns/TK_Align.h"

namespace tavik {

TK_AlignContainer::TK_AlignContainer(std::string alignH, std::string alignV)
    : alignH_(std::move(alignH)), alignV_(std::move(alignV)) {}

ViewPtr<TK_AlignContainer> TK_AlignContainer::create(const std::string& alignH, const std::string& alignV) {
  ViewPtr<TK_AlignContainer> c(new TK_AlignContainer(alignH, alignV));
  c->runConstructorHook();
  return c;
}

void TK_AlignContainer::constructor() {
  TK_ViewContainer::constructor();
  container = TK_ViewContainer::create();
  // The base version is called by name, since this class's own addView would put the container
  // inside itself.
  TK_ViewContainer::addView(container);
}

void TK_AlignContainer::dispose() {
  if (!disposed && container) {
    TK_ViewContainer::removeView(container);
    container->dispose();
    container = nullptr;
  }
  TK_ViewContainer::dispose();
}

namespace {
// Where the inner container goes on one axis for content spanning [low, low + size].
double place(const std::string& align, const char* start, const char* end, double low, double size) {
  // Content from -10 with a size of 50 ends at 40: start moves it by 10, end by -40 and centre by
  // -15, as its middle lies at 15.
  if (align == start) return -low;
  if (align == end) return -(low + size);
  if (align == TK_Align::CENTER) return -low - size / 2;
  return 0;  // "none", "zero" and unknown names keep the content's own coordinates
}
}  // namespace

void TK_AlignContainer::update() {
  // The bounds are measured in this container's space and include the inner container's offset, so
  // the old offset is cleared first or it would be counted again. A "none" axis needs no reset:
  // place() returns 0 for it whatever the bounds.
  if (alignH_ != TK_Align::NONE) container->setX(0);
  if (alignV_ != TK_Align::NONE) container->setY(0);
  runtime::Rectangle b = container->getBounds(this);
  container->setX(place(alignH_, TK_Align::LEFT, TK_Align::RIGHT, b.x, b.width));
  container->setY(place(alignV_, TK_Align::TOP, TK_Align::BOTTOM, b.y, b.height));
}

void TK_AlignContainer::setAlign(const std::string& alignH, const std::string& alignV) {
  alignH_ = alignH;
  alignV_ = alignV;
  update();
}

void TK_AlignContainer::setAlignH(const std::string& v) {
  alignH_ = v;
  update();
}

void TK_AlignContainer::setAlignV(const std::string& v) {
  alignV_ = v;
  update();
}

TK_View* TK_AlignContainer::addView(TK_View* view) {
  container->addView(view);
  update();
  return view;
}

TK_View* TK_AlignContainer::addViewAt(TK_View* view, std::uint32_t index) {
  container->addViewAt(view, index);
  update();
  return view;
}

void TK_AlignContainer::removeView(TK_View* view, bool dispose) {
  container->removeView(view, dispose);
  update();
}

TK_View* TK_AlignContainer::removeViewAt(std::uint32_t index, bool dispose) {
  TK_View* view = container->removeViewAt(index, dispose);
  update();
  return view;
}

void TK_AlignContainer::setChildIndex(TK_View* view, std::uint32_t index) {
  container->setChildIndex(view, index);
  update();
}

void TK_AlignContainer::removeAll(bool dispose) { container->removeAll(dispose); }
TK_View* TK_AlignContainer::getViewAt(std::uint32_t index) const { return container->getViewAt(index); }
int TK_AlignContainer::getChildIndex(TK_View* view) const { return container->getChildIndex(view); }
bool TK_AlignContainer::contains(const TK_View* view) const { return container->contains(view); }
bool TK_AlignContainer::locked() const { return container->locked(); }
void TK_AlignContainer::setLocked(bool v) { container->setLocked(v); }
std::uint32_t TK_AlignContainer::numChildren() const { return container->numChildren(); }

}  // namespace tavik
