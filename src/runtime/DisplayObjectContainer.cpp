/*
 * Keeps a container's child list in step with the parent_ and stage_ fields of its children, and
 * announces changes as events. New children go through insert(), which first takes the child from
 * its old parent; public removals go through removeChild(), which dispatches while the child is
 * still attached and then calls detach(). Listeners run in the middle of both and may change the
 * tree, so parent and stage are tested again after a dispatch.
 */
#include "runtime/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/Errors.h"
#include "runtime/Stage.h"

namespace runtime {
namespace {

// Pre-order walk. The copied shared pointers keep each object alive even if a listener later drops
// it from the tree.
void collect(const std::shared_ptr<DisplayObject>& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
  out.push_back(o);
  if (o->isContainer())
    for (const auto& c : static_cast<DisplayObjectContainer&>(*o).children()) collect(c, out);
}

// Sends `type` to every object of the subtree that is (still) on `stage`, parent first.
// Listeners may change the tree: the walk goes over a snapshot and skips objects that moved.
void dispatchToSubtree(const std::shared_ptr<DisplayObject>& top, const char* type, Stage* stage) {
  std::vector<std::shared_ptr<DisplayObject>> all;
  collect(top, all);
  for (const auto& o : all) {
    if (o->stage() != stage) continue;
    Event e(type);
    o->dispatchEvent(e);
  }
}

// `count` is the highest index allowed, not the number of children: getChildAt(3) on three
// children reports "outside 0..2".
RangeError badIndex(int index, int count) {
  return RangeError("child index " + std::to_string(index) + " is outside 0.." + std::to_string(count));
}

}  // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

DisplayObjectContainer::~DisplayObjectContainer() {
  // Children may outlive the container through other owners, so their back pointers are cleared.
  // No removal events are sent here.
  for (auto& c : children_) {
    c->parent_ = nullptr;
    if (c->stage_) c->setStageDeep(nullptr);
  }
}

DisplayObject& DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
  if (child && child->parent_ == this) {
    setChildIndex(child.get(), numChildren() - 1);
    return *child;
  }
  insert(child, -1);
  return *child;
}

DisplayObject& DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child, int index) {
  if (child && child->parent_ == this) {
    // Moving a child does not lengthen the list, so numChildren() itself is out of range here,
    // though it is valid for a new child.
    if (index < 0 || index >= numChildren()) throw badIndex(index, numChildren() - 1);
    setChildIndex(child.get(), index);
    return *child;
  }
  if (index < 0 || index > numChildren()) throw badIndex(index, numChildren());
  insert(child, index);
  return *child;
}

// By value: the caller's pointer may live in the list that the removal below changes.
void DisplayObjectContainer::insert(std::shared_ptr<DisplayObject> child, int index) {
  // All checks come before the removal, so a refused child stays with its former parent.
  if (!child) throw ArgumentError("cannot add a null display object");
  if (dynamic_cast<Stage*>(child.get())) throw ArgumentError("the stage cannot be added as a child");
  if (child->isContainer() && static_cast<DisplayObjectContainer&>(*child).contains(this))
    throw ArgumentError("cannot add a display object to itself or to one of its descendants");
  if (child->parent_) child->parent_->removeChild(child.get());
  // A listener of the removal may have placed the child elsewhere or changed this list.
  if (child->parent_) child->parent_->detach(child);
  // The index was checked before the removal listeners ran, and they may have shortened this list.
  // With index 3 and only two children left, the child goes in at 2.
  int at = index < 0 ? numChildren() : std::min(index, numChildren());
  children_.insert(children_.begin() + at, child);
  child->parent_ = this;
  if (stage_) child->setStageDeep(stage_);
  child->dispatchEvent(Event(Event::ADDED));
  // An "added" listener may already have removed the child or moved it to another stage; then
  // nothing is sent.
  if (stage_ && child->stage_ == stage_) dispatchToSubtree(child, Event::ADDED_TO_STAGE, stage_);
}

void DisplayObjectContainer::detach(const std::shared_ptr<DisplayObject>& child) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  children_.erase(it);
  // The parent is cleared before the stage, and no event is sent: callers that want events
  // dispatch them first.
  child->parent_ = nullptr;
  if (child->stage_) child->setStageDeep(nullptr);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
  if (!child || child->parent_ != this) throw ArgumentError("the object is not a child of this container");
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  // Holds the child through the listeners and detach(), which may release the last other
  // reference, and is what the caller gets back.
  std::shared_ptr<DisplayObject> keep = *it;
  keep->dispatchEvent(Event(Event::REMOVED));
  if (stage_ && keep->parent_ == this) dispatchToSubtree(keep, Event::REMOVED_FROM_STAGE, stage_);
  if (keep->parent_ == this) detach(keep);
  return keep;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw badIndex(index, numChildren() - 1);
  return removeChild(children_[index].get());
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
  if (end == INT_MAX) end = numChildren() - 1;
  if (children_.empty() && begin == 0 && end == -1) return;
  if (begin < 0 || begin >= numChildren()) throw badIndex(begin, numChildren() - 1);
  if (end < begin || end >= numChildren()) throw badIndex(end, numChildren() - 1);
  // Removal listeners may reorder or shrink children_, so the range is copied first. For begin 1
  // and end 2 it takes the children at 1 and 2; one that has left this container by its turn is
  // skipped.
  std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + begin, children_.begin() + end + 1);
  for (auto& c : doomed)
    if (c->parent_ == this) removeChild(c.get());
}

const std::shared_ptr<DisplayObject>& DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) throw badIndex(index, numChildren() - 1);
  return children_[index];
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  if (!child || child->parent_ != this) throw ArgumentError("the object is not a child of this container");
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
  int from = getChildIndex(child);
  if (index < 0 || index >= numChildren()) throw badIndex(index, numChildren() - 1);
  if (from == index) return;
  std::shared_ptr<DisplayObject> keep = children_[from];
  // `index` is the final position, counted after the erase: moving A to 2 in A B C D gives B C D,
  // then B C A D. Parent and stage stay as they are, so no events are sent.
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, keep);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const {
  // Climbs from the object to the root, so the cost depends on depth and not on the number of
  // children. Null gives false.
  for (const DisplayObject* o = object; o; o = o->parent()) {
    if (o == this) return true;
  }
  return false;
}

bool DisplayObjectContainer::opaqueRectangleWith(const Rectangle* own, Rectangle& out) const {
  bool found = own != nullptr;
  if (own) out = *own;
  for (const auto& child : children_) {
    if (!child->visible() || child->isMask()) continue;
    const Matrix& m = child->matrix();
    Rectangle drawn;
    if (!child->accumulateBounds(m, true, true, drawn)) continue;  // draws nothing
    Rectangle r;
    // A second drawing piece fails through `found`, even if both would join into one rectangle.
    // Nonzero b or c means rotation or skew, which leaves no upright rectangle. `out` may already
    // be written when this returns false.
    if (found || child->alpha() != 1 || child->hasEffects() || m.b != 0 || m.c != 0 || !m.drawable() ||
        !child->opaqueRectangle(r))
      return false;
    out = m.transformRect(r);
    found = true;
  }
  return found;
}

}  // namespace runtime
