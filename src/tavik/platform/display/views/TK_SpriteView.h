#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_BmdShape;
class TK_BmdSprite;
class TK_GpuSprite;

// The pooled view of one still picture: a library class that the rasteriser has drawn, shown by
// a TK_BmdSprite on the class's first frame (bitmap mode) or by an untouchable TK_GpuSprite on
// the texture filed under the class's short name (GPU mode; none: it shows nothing). Plain
// sprite views come from create() and go back to their pool on dispose(); a derived view is
// constructed directly and then calls setSpriteClass and the constructor() hook itself, in
// that order.
class TK_SpriteView : public TK_View, public Pooled<TK_SpriteView> {
 public:
  // A pooled view showing the class. Bitmap mode: the store's errors pass through before any
  // view is taken from the pool.
  static TK_SpriteView* create(const runtime::ClassInfo& spriteClass, bool smoothing = false);
  // The class of that qualified name; runtime::Error "Невозможно найти класс с именем " + name
  // when there is none (no view is taken from the pool).
  static TK_SpriteView* createByName(std::string_view name, bool smoothing = false);
  void dispose() override;
  // "TK_SpriteView [" name "]".
  std::string toString() const override;

  // Redraws the current frame. GPU mode: writes are ignored and reads give false.
  bool smoothing() const;
  void setSmoothing(bool v);
  // The image class's short name.
  const std::string& name() const { return name_; }
  const runtime::ClassInfo* spriteClass() const { return spriteClass_; }

  // Pixels cut off each edge of the picture (the canvas's crop edges); 0 on a new view.
  int cropBottom() const;
  void setCropBottom(int v);
  int cropTop() const;
  void setCropTop(int v);
  int cropLeft() const;
  void setCropLeft(int v);
  int cropRight() const;
  void setCropRight(int v);

  // engine-internal: the back end (also bmdView or gpuView).
  std::shared_ptr<TK_BmdSprite> bmdSprite;
  std::shared_ptr<TK_GpuSprite> gpuSprite;

 protected:
  TK_SpriteView() = default;
  void constructor() override;
  void setSpriteClass(const runtime::ClassInfo& spriteClass, bool smoothing);

 private:
  friend class Pooled<TK_SpriteView>;
  TK_BmdShape* canvas() const;
  std::string name_;
  const runtime::ClassInfo* spriteClass_ = nullptr;
  bool smoothing_ = false;
};

}  // namespace tavik
