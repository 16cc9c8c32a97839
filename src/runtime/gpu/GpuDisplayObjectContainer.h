#pragma once
#include <memory>
#include <vector>

#include "runtime/gpu/GpuDisplayObject.h"

namespace runtime {

// A GPU-layer object with children, drawn first to last (index 0 at the back); it holds its
// children. Bad indices raise RangeError "Invalid child index", objects that are not children
// (or null) ArgumentError. "added" / "removed" go to the moved child, "addedToStage" /
// "removedFromStage" to every object of a subtree that joins or leaves the stage (before it
// leaves). dispose() disposes every child as well.
class GpuDisplayObjectContainer : public GpuDisplayObject {
 public:
  static constexpr const char* INVALID_CHILD_INDEX = "Invalid child index";

  GpuDisplayObjectContainer();
  ~GpuDisplayObjectContainer() override;

  // Appends (moves to the top when it is a child already), taking it from its former parent.
  GpuDisplayObject& addChild(const std::shared_ptr<GpuDisplayObject>& child);
  // 0 <= index <= numChildren (for a child already here: < numChildren).
  GpuDisplayObject& addChildAt(const std::shared_ptr<GpuDisplayObject>& child, int index);
  // Takes the child out and, with `dispose`, disposes it; returns it.
  std::shared_ptr<GpuDisplayObject> removeChild(GpuDisplayObject* child, bool dispose = false);
  std::shared_ptr<GpuDisplayObject> removeChildAt(int index, bool dispose = false);
  // Children begin..end inclusive (end -1: to the last).
  void removeChildren(int begin = 0, int end = -1, bool dispose = false);
  const std::shared_ptr<GpuDisplayObject>& getChildAt(int index) const;
  int getChildIndex(const GpuDisplayObject* child) const;
  void setChildIndex(GpuDisplayObject* child, int index);
  int numChildren() const { return static_cast<int>(children_.size()); }
  // True for this container itself and every object below it.
  bool contains(const GpuDisplayObject* object) const;
  const std::vector<std::shared_ptr<GpuDisplayObject>>& children() const { return children_; }

  Rectangle getBounds(const GpuDisplayObject* target) const override;
  GpuDisplayObject* hitTest(Point local) override;
  void dispose() override;

  void renderContent(GpuPainter& painter, const Matrix& m, double alpha) const override;
  bool isContainer() const override { return true; }

 private:
  void insert(std::shared_ptr<GpuDisplayObject> child, int index);
  void detach(const std::shared_ptr<GpuDisplayObject>& child);
  std::vector<std::shared_ptr<GpuDisplayObject>> children_;
};

}  // namespace runtime
