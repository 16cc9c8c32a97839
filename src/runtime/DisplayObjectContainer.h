#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayObject.h"

namespace runtime {

// A display object with children, drawn first to last (index 0 at the back). It holds its
// children. Joining or leaving the stage dispatches "addedToStage" / "removedFromStage" to every
// object of the moved subtree, parent first; "added" / "removed" go to the moved child only.
// Bad indices raise RangeError, objects that are not children (or null) ArgumentError.
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer();
  ~DisplayObjectContainer() override;

  // Appends (moves to the top when already a child); takes it from its former parent first.
  DisplayObject& addChild(const std::shared_ptr<DisplayObject>& child);
  // 0 <= index <= numChildren.
  DisplayObject& addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
  std::shared_ptr<DisplayObject> removeChild(DisplayObject* child);
  std::shared_ptr<DisplayObject> removeChildAt(int index);
  // Removes children begin..end inclusive (end INT_MAX: to the last).
  void removeChildren(int begin = 0, int end = INT_MAX);
  const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
  int getChildIndex(const DisplayObject* child) const;
  void setChildIndex(DisplayObject* child, int index);
  // The first child of that name, or null.
  std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  // True for this container itself and every object below it.
  bool contains(const DisplayObject* object) const;
  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

  // False: the children take no pointer input; the container takes it for them as one piece.
  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  bool isContainer() const override { return true; }
  bool isInteractive() const override { return true; }
  bool opaqueRectangle(Rectangle& out) const override { return opaqueRectangleWith(nullptr, out); }
  // Runtime-internal: true when `own` (the container's own content, when it draws one opaque
  // upright rectangle; null when it draws nothing) and the visible children together draw exactly
  // one opaque upright rectangle, given in local space.
  bool opaqueRectangleWith(const Rectangle* own, Rectangle& out) const;

 private:
  void insert(std::shared_ptr<DisplayObject> child, int index);
  void detach(const std::shared_ptr<DisplayObject>& child);
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

}  // namespace runtime
