/*
 * Owns an ordered list of children and keeps it in step with each child's raw parent pointer.
 * Adding a new child goes through insert, which first takes it from its former parent; removal
 * goes through removeChild, which sends its events while the child is still attached and then
 * detaches it. Listeners run in the middle of both and may alter the tree, so parent_ is read
 * again after events and several walks go over copies. Bounds, hit tests and drawing are gathered
 * from the children.
 */
#include "runtime/gpu/GpuDisplayObjectContainer.h"

#include <algorithm>
#include <cmath>

#include "runtime/Errors.h"
#include "runtime/gpu/GpuPainter.h"
#include "runtime/gpu/GpuStage.h"

namespace runtime {
namespace {

constexpr const char* kNotAChild = "The supplied DisplayObject must be a child of the caller.";

void collect(const std::shared_ptr<GpuDisplayObject>& o, std::vector<std::shared_ptr<GpuDisplayObject>>& out) {
  out.push_back(o);
  if (o->isContainer())
    for (const auto& c : static_cast<GpuDisplayObjectContainer&>(*o).children()) collect(c, out);
}

// Sends `type` to every object of the subtree that is (still) on `stage`, parent first; listeners
// may change the tree, so the walk goes over a snapshot.
void dispatchToSubtree(const std::shared_ptr<GpuDisplayObject>& top, const char* type, const GpuStage* stage) {
  std::vector<std::shared_ptr<GpuDisplayObject>> all;
  collect(top, all);
  for (const auto& o : all) {
    if (o->stage() != stage) continue;
    Event e(type);
    o->dispatchEvent(e);
  }
}

}  // namespace

GpuDisplayObjectContainer::GpuDisplayObjectContainer() = default;

GpuDisplayObjectContainer::~GpuDisplayObjectContainer() {
  // Children can outlive the container through other shared pointers, so their raw parent pointers
  // are cleared rather than left dangling.
  for (auto& c : children_) c->parent_ = nullptr;
}

GpuDisplayObject& GpuDisplayObjectContainer::addChild(const std::shared_ptr<GpuDisplayObject>& child) {
  if (child && child->parent_ == this) {
    setChildIndex(child.get(), numChildren() - 1);
    return *child;
  }
  insert(child, numChildren());
  return *child;
}

GpuDisplayObject& GpuDisplayObjectContainer::addChildAt(const std::shared_ptr<GpuDisplayObject>& child, int index) {
  if (child && child->parent_ == this) {
    setChildIndex(child.get(), index);
    return *child;
  }
  if (index < 0 || index > numChildren()) throw RangeError(INVALID_CHILD_INDEX);
  insert(child, index);
  return *child;
}

// By value: the caller's pointer may live in the list that the removal below changes.
void GpuDisplayObjectContainer::insert(std::shared_ptr<GpuDisplayObject> child, int index) {
  if (!child) throw ArgumentError("cannot add a null display object");
  if (dynamic_cast<GpuStage*>(child.get())) throw ArgumentError("the stage cannot be added as a child");
  // A cycle would make the walks up parent_ endless. contains also counts this container itself,
  // so adding it to itself is refused here too.
  if (child->isContainer() && static_cast<GpuDisplayObjectContainer&>(*child).contains(this))
    throw ArgumentError("cannot add a display object to itself or to one of its descendants");
  if (child->parent_) child->parent_->removeChild(child.get());
  if (child->parent_) child->parent_->detach(child);  // a removal listener placed it elsewhere
  // The removal above runs listeners that may have shortened this list: index 3 with only 2
  // children left becomes 2.
  int at = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + at, child);
  child->parent_ = this;
  child->dispatchEvent(Event(Event::ADDED));
  if (GpuStage* s = stage(); s && child->parent_ == this) dispatchToSubtree(child, Event::ADDED_TO_STAGE, s);
}

void GpuDisplayObjectContainer::detach(const std::shared_ptr<GpuDisplayObject>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  child->parent_ = nullptr;
}

std::shared_ptr<GpuDisplayObject> GpuDisplayObjectContainer::removeChild(GpuDisplayObject* child, bool dispose) {
  if (!child || child->parent_ != this) throw ArgumentError(kNotAChild);
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  // Keeps the child alive through the listeners and the erase, since the list may hold the only
  // reference.
  std::shared_ptr<GpuDisplayObject> keep = *it;
  keep->dispatchEvent(Event(Event::REMOVED));
  // Sent before detaching, because each object finds its stage through parent_ and a detached
  // subtree would no longer match.
  if (GpuStage* s = stage(); s && keep->parent_ == this) dispatchToSubtree(keep, Event::REMOVED_FROM_STAGE, s);
  if (keep->parent_ == this) detach(keep);
  if (dispose) keep->dispose();
  return keep;
}

std::shared_ptr<GpuDisplayObject> GpuDisplayObjectContainer::removeChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) throw RangeError(INVALID_CHILD_INDEX);
  return removeChild(children_[static_cast<std::size_t>(index)].get(), dispose);
}

void GpuDisplayObjectContainer::removeChildren(int begin, int end, bool dispose) {
  // An end out of range means the last child: with 5 children, begin 1 and end -1 take indices 1
  // to 4. The empty list returns before begin is checked, so clearing an empty container does not
  // throw.
  if (end < 0 || end >= numChildren()) end = numChildren() - 1;
  if (children_.empty()) return;
  if (begin < 0 || begin > end) throw RangeError(INVALID_CHILD_INDEX);
  std::vector<std::shared_ptr<GpuDisplayObject>> doomed(children_.begin() + begin, children_.begin() + end + 1);
  // A listener of an earlier removal may have taken this one out already, and removeChild would
  // throw for it.
  for (auto& c : doomed)
    if (c->parent_ == this) removeChild(c.get(), dispose);
}

const std::shared_ptr<GpuDisplayObject>& GpuDisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) throw RangeError(INVALID_CHILD_INDEX);
  return children_[static_cast<std::size_t>(index)];
}

int GpuDisplayObjectContainer::getChildIndex(const GpuDisplayObject* child) const {
  if (!child || child->parent_ != this) throw ArgumentError(kNotAChild);
  for (int i = 0; i < numChildren(); ++i)
    if (children_[static_cast<std::size_t>(i)].get() == child) return i;
  return -1;
}

void GpuDisplayObjectContainer::setChildIndex(GpuDisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (index < 0 || index >= numChildren()) throw RangeError(INVALID_CHILD_INDEX);
  if (from == index) return;
  std::shared_ptr<GpuDisplayObject> keep = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  // The index is the final position, as the list is one shorter by now: moving A to 2 in A, B, C
  // leaves B, C and then gives B, C, A. No event is sent, since the parent stays the same.
  children_.insert(children_.begin() + index, keep);
}

bool GpuDisplayObjectContainer::contains(const GpuDisplayObject* object) const {
  for (const GpuDisplayObject* o = object; o; o = o->parent()) {
    if (o == this) return true;
  }
  return false;
}

Rectangle GpuDisplayObjectContainer::getBounds(const GpuDisplayObject* target) const {
  if (children_.empty()) {
    Point p = getTransformationMatrix(target).transformPoint({0, 0});
    return {p.x, p.y, 0, 0};
  }
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  // Each child measures itself directly in the target's space; children spanning x 10..30 and
  // 50..60 give x 10 and width 50. Visibility is not looked at.
  for (const auto& c : children_) {
    Rectangle b = c->getBounds(target);
    minX = std::min(minX, b.x);
    minY = std::min(minY, b.y);
    maxX = std::max(maxX, b.right());
    maxY = std::max(maxY, b.bottom());
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

GpuDisplayObject* GpuDisplayObjectContainer::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  // Last to first, since later children are drawn on top. The point is in this container's space,
  // so the inverse of the child's matrix carries it into the child's. The container itself is not
  // returned, so a point that hits no child gives null.
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    GpuDisplayObject& child = **it;
    Matrix m = child.transformationMatrix();
    if (!m.drawable()) continue;
    if (GpuDisplayObject* hit = child.hitTest(m.inverted().transformPoint(local))) return hit;
  }
  return nullptr;
}

void GpuDisplayObjectContainer::dispose() {
  // A child's dispose may change the list.
  std::vector<std::shared_ptr<GpuDisplayObject>> kids = children_;
  for (auto& c : kids) c->dispose();
  GpuDisplayObject::dispose();
}

void GpuDisplayObjectContainer::renderContent(GpuPainter& painter, const Matrix& m, double alpha) const {
  for (const auto& c : children_) painter.renderObject(*c, m, alpha);
}

}  // namespace runtime
