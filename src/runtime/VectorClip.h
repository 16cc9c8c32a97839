#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/CHandles.h"
#include "runtime/DisplayObjectContainer.h"

namespace runtime {

class VectorPart;

// The factory that an art symbol's ClassInfo holds (ClassInfo::factoryAs<DisplayObjectFactory>()):
// each call makes a new instance. The engine's class registry and asset store call it.
using DisplayObjectFactory = std::function<std::shared_ptr<DisplayObject>()>;

// An instance of an art symbol (see ArtSymbol for the file format). Its children are the parts
// of the current frame, in document order, real display objects that can be moved, scaled or
// hidden on their own; children added by code stay above them. Frames count from 1. A new clip
// stands stopped on frame 1; a playing clip steps one frame per "enterFrame" and wraps.
class VectorClip : public DisplayObjectContainer {
 public:
  // Raises runtime::Error naming the symbol when it is missing or its file is broken.
  static std::shared_ptr<VectorClip> create(const std::string& symbolName);
  explicit VectorClip(std::shared_ptr<const ArtSymbol> symbol);
  ~VectorClip() override;

  const std::string& symbolName() const { return symbol_->name(); }
  const std::shared_ptr<const ArtSymbol>& symbol() const { return symbol_; }
  int totalFrames() const { return static_cast<int>(symbol_->frames().size()); }
  int currentFrame() const { return current_; }
  bool isPlaying() const { return playing_; }
  // Frames outside 1..totalFrames are clamped.
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void play();
  void stop();
  void nextFrame();  // stops; stays on the last frame
  void prevFrame();  // stops; stays on frame 1
  // A frame's bounds in the clip's space as drawn by the artist (children left untouched).
  Rectangle frameBounds(int frame, bool withStrokes) const { return symbol_->frameBounds(frame, withStrokes); }

  // Lets ClassRegistry::findQualified turn a name with no registered class but an art file into
  // an art-symbol ClassInfo (short name = the name, factory a DisplayObjectFactory).
  static void installClassResolver();

  // An untouched frame (its parts as the file has them, no children added) is kept as a picture
  // and drawn from it while its transform holds: drawn straight into the picture the first time
  // the clip is drawn (most art stands still from its first frame: drawn once, not twice) and
  // after a change of transform once it holds for two frames running.
  bool drawCached(RenderContext& ctx, const Matrix& m, double alpha) const override;

 private:
  struct Picture {
    double a = 0, b = 0, c = 0, d = 0, fx = -1, fy = -1;  // the device transform, bar whole pixels
    int frame = 0;
    bool lowQuality = false;
    bool operator==(const Picture&) const = default;
  };
  bool untouched() const;
  void dropPicture() const;
  void showFrame(int frame);
  void onEnterFrame(Event&);
  std::shared_ptr<const ArtSymbol> symbol_;
  std::vector<std::vector<std::shared_ptr<VectorPart>>> parts_;  // per frame, made on first show
  int current_ = 0;
  bool playing_ = false;
  mutable Picture seen_, kept_;
  mutable bool drawnBefore_ = false;  // through drawCached, untouched
  mutable CairoSurface picture_;
  mutable int pictureX_ = 0, pictureY_ = 0;  // its top-left, from the whole-pixel translation
};

}  // namespace runtime
