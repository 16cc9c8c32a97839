#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Sprite.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_ClipView;
class TK_GpuContainer;
class TK_SpriteView;
class TK_TavikClip;

// A view that holds other views, in step with its back-end container (bitmap mode: a runtime
// Sprite, `bmdContainer`; GPU mode: a TK_GpuContainer, `gpuContainer`). `_children` lists the
// child views, the first at the bottom; the back end may hold further display objects that are
// not views. The container does not own its child views (views are pooled, never freed):
// dispose() takes them out and leaves them alone (in GPU mode their back-end objects are
// disposed as they are taken out).
// Plain containers come from create(); derived containers are made directly (TK_View::construct).
// The back end exists from the base construction on, so derived constructors may add child views.
class TK_ViewContainer : public TK_View, public Pooled<TK_ViewContainer> {
 public:
  static constexpr const char* INVALID_CHILD_INDEX = "Invalid child index";

  static TK_ViewContainer* create();

  void dispose() override;

  TK_ViewContainer* createViewContainer(int x = 0, int y = 0);
  // A pooled sprite view of the picture class at (x, y), added on top.
  TK_SpriteView* createSpriteView(const runtime::ClassInfo& spriteClass, bool smoothing = false, int x = 0, int y = 0);
  // A pooled clip view of the clip class at `fps` frames per second, at (x, y), added on top.
  TK_ClipView* createClipView(const runtime::ClassInfo& clipClass, bool smoothing = false, int fps = 60, int x = 0,
                              int y = 0);
  // A pooled bone clip of the animation registered under `name`, at (x, y), added on top.
  TK_TavikClip* createTavikClip(const std::string& name, bool smoothing = true, int x = 0, int y = 0);

  // Appends the view (moving it to the top when it is already here); returns it. Adding to a
  // disposed container raises runtime::Error.
  virtual TK_View* addView(TK_View* view);
  // Inserts at a back-end index (0..back-end child count; otherwise RangeError, nothing moved).
  virtual TK_View* addViewAt(TK_View* view, std::uint32_t index);
  // ArgumentError when the view is not a child here.
  virtual void removeView(TK_View* view, bool dispose = false);
  // RangeError "Invalid child index" past the end.
  virtual TK_View* removeViewAt(std::uint32_t index, bool dispose = false);
  virtual void removeAll(bool dispose = false);
  virtual TK_View* getViewAt(std::uint32_t index) const;
  // Back-end child list positions; ArgumentError for a view that is not a child here.
  virtual int getChildIndex(TK_View* view) const;
  virtual void setChildIndex(TK_View* view, std::uint32_t index);
  virtual bool contains(const TK_View* view) const { return view && view->parent() == this; }
  virtual void stopAllMovieClips() {}
  // Turns pointer input off (true) or on for the container and everything in it.
  virtual bool locked() const { return locked_; }
  virtual void setLocked(bool v);
  virtual std::uint32_t numChildren() const { return static_cast<std::uint32_t>(_children.size()); }
  std::vector<TK_View*>& children() { return _children; }

  // engine-internal: the back end (also bmdView or gpuView).
  std::shared_ptr<runtime::Sprite> bmdContainer;
  std::shared_ptr<TK_GpuContainer> gpuContainer;
  std::vector<TK_View*> _children;

 protected:
  TK_ViewContainer();
  void constructor() override;

 private:
  friend class Pooled<TK_ViewContainer>;
  void makeBackEnd();
  bool locked_ = false;
};

}  // namespace tavik
