#pragma once
#include <memory>
#include <string>

#include "runtime/DisplayObject.h"
#include "runtime/EventDispatcher.h"
#include "tavik/platform/textures/TK_Asset.h"

namespace tavik {

// One queued drawing: a clip and the asset its frames go into. A one-frame asset is drawn at
// once; a clip asset frame by frame, in slices of at most TK_Render::MAX_FRAME_TIME ms (at least
// one frame each) on frame events when the run uses the preloader, else all at once. Reports
// "renderProgress" 0..100 to its rasteriser; after reporting 100 it touches nothing of its own,
// since the rasteriser destroys it within that report. Owned through std::shared_ptr.
class TK_RenderQuery : public runtime::EventDispatcher, public std::enable_shared_from_this<TK_RenderQuery> {
 public:
  // Stops the clip's own timeline.
  TK_RenderQuery(std::shared_ptr<runtime::DisplayObject> sprite, std::shared_ptr<TK_Asset> asset);
  ~TK_RenderQuery() override;

  void render(bool usePreloader);
  // Stops listening to frame events, takes the clip out of its parent and drops the clip and the
  // asset (which stays in the store).
  void destroy();
  // The asset's name.
  std::string toString() const;

  std::shared_ptr<runtime::DisplayObject> sprite;
  std::shared_ptr<TK_Asset> asset;
  // The next frame to draw, from 1.
  int currentFrame = 1;

 private:
  void onEnterFrame(runtime::Event&);
  int totalFrames() const;
  void drawFrame();
  void report(double value);
  bool listening_ = false;
};

}  // namespace tavik
