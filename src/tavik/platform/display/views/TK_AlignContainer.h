#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tavik/platform/display/views/TK_ViewContainer.h"

namespace tavik {

// A container that keeps its content aligned to its own origin: every child lives in one inner
// container (`container`, its only direct child), which update() moves so that the content's
// left, right or centre (and top, bottom or centre) lies on the origin (TK_Align names; "none",
// "zero" and unknown names keep the content's own coordinates). Child operations are forwarded
// to the inner container; those that change the content re-align at once. Not pooled: plain
// align containers come from create() and subclasses from TK_View::construct, both owned by the
// caller's ViewPtr.
class TK_AlignContainer : public TK_ViewContainer {
 public:
  // A new align container, owned by the caller.
  static ViewPtr<TK_AlignContainer> create(const std::string& alignH = "none", const std::string& alignV = "none");

  void dispose() override;

  // Places the inner container (the layouts stack their items first).
  virtual void update();
  void setAlign(const std::string& alignH, const std::string& alignV);
  const std::string& alignH() const { return alignH_; }
  void setAlignH(const std::string& v);
  const std::string& alignV() const { return alignV_; }
  void setAlignV(const std::string& v);

  // Forwarded to the inner container; followed by update().
  TK_View* addView(TK_View* view) override;
  TK_View* addViewAt(TK_View* view, std::uint32_t index) override;
  void removeView(TK_View* view, bool dispose = false) override;
  TK_View* removeViewAt(std::uint32_t index, bool dispose = false) override;
  void setChildIndex(TK_View* view, std::uint32_t index) override;
  // Forwarded without update(): an emptied container keeps its inner container where it was.
  void removeAll(bool dispose = false) override;
  TK_View* getViewAt(std::uint32_t index) const override;
  int getChildIndex(TK_View* view) const override;
  bool contains(const TK_View* view) const override;
  bool locked() const override;
  void setLocked(bool v) override;
  std::uint32_t numChildren() const override;
  // The inner container's child views.
  std::vector<TK_View*>& children() { return container->children(); }

 protected:
  TK_AlignContainer(std::string alignH, std::string alignV);
  void constructor() override;

  TK_ViewContainer* container = nullptr;

 private:
  std::string alignH_;
  std::string alignV_;
};

}  // namespace tavik
