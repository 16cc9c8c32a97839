#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/StageOverlay.h"

namespace runtime {

// The root of the display list: 700 x 525 px, frame rate 60 (0: no "enterFrame" ticks while
// input, timers and replies still flow), key events, pointer input and the composited frame.
// Make it with std::make_shared. Hosts feed input in stage px; the methods dispatch at once.
class Stage : public DisplayObjectContainer {
 public:
  static constexpr int kWidth = 700;
  static constexpr int kHeight = 525;

  explicit Stage(int width = kWidth, int height = kHeight);
  ~Stage() override;

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  // Frames per second; negative or NaN gives 0, more than 1000 gives 1000.
  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps);
  // Drawing quality name ("low", "medium", "high", "best"); "low" draws vectors without
  // anti-aliasing. Default "high".
  const std::string& quality() const { return quality_; }
  void setQuality(const std::string& q);
  // Background colour (0xRRGGBB) under everything; black by default.
  std::uint32_t color() const { return color_; }
  void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
  // Finger input arrives as touch events only while this is on (the shell sets it).
  bool touchPointInput() const { return touchPointInput_; }
  void setTouchPointInput(bool on) { touchPointInput_ = on; }

  // The pointer's last position on `stage` (or the last anywhere when null).
  static Point pointerPosition(const Stage* stage);

  // Input from the host, in stage px.
  void pointerMove(double x, double y);
  void pointerButton(bool down, double x, double y);
  void pointerLeave();
  void touchBegin(std::int64_t finger, double x, double y);
  void touchMove(std::int64_t finger, double x, double y);
  void touchEnd(std::int64_t finger, double x, double y);
  // Dispatches a KeyboardEvent of that type ("keyDown"/"keyUp") on the stage; the shell's touch
  // buttons synthesise their keys this way.
  void dispatchKey(const char* type, int keyCode, int charCode = 0, bool shift = false, bool ctrl = false,
                   bool alt = false);
  // Re-finds the object under a resting pointer after the display list changed (once a frame).
  void refreshPointer();
  // The topmost input target at the stage point (the stage itself when nothing else is hit).
  DisplayObject* inputTargetAt(double x, double y);

  // Composites the display list into the stage frame: ARGB32 (premultiplied), stageWidth x
  // stageHeight, owned by the stage and valid until the next render. On the stage's colour, or,
  // with an overlay, on transparent black: the frame then goes over the overlay's picture.
  cairo_surface_t* render();
  // Composites the same frame straight into the caller's pixels (ARGB32 premultiplied,
  // stageWidth x stageHeight, `stride` bytes a row: a window's streaming texture). False, with
  // nothing drawn, when cairo cannot draw into them.
  bool renderInto(void* pixels, int stride);
  // Renders the stage's colour, the overlay (when there is one) and the display list over it,
  // and writes the picture as a PNG file; false with `error` set when it cannot be written.
  bool saveScreenshot(const std::string& path, std::string& error);

  // The layer drawn between the stage's colour and the display list (the GPU layer) that also
  // sees the stage's pointer and touch input (not owned; the overlay clears it before it goes),
  // or null.
  StageOverlay* overlay() const { return overlay_; }
  void setOverlay(StageOverlay* overlay) { overlay_ = overlay; }

 private:
  struct Touch {
    std::int64_t finger;
    int id;
    bool primary;
    std::weak_ptr<DisplayObject> over;
  };
  void pointerButtonOnStage(bool down, double x, double y);
  void setHover(DisplayObject* target);
  std::shared_ptr<DisplayObject> holdTarget(DisplayObject* target);
  void sendMouse(DisplayObject* target, const char* type);
  void sendTouch(DisplayObject* target, const char* type, const Touch& t, double x, double y);
  // Draws the frame through `cr`, which may be left unusable by a failed drawing call.
  void compose(cairo_t* cr);

  int width_, height_;
  double frameRate_ = 60;
  std::string quality_ = "high";
  std::uint32_t color_ = 0;
  bool touchPointInput_ = false;
  Point pointer_;
  bool pointerInside_ = false;
  bool buttonDown_ = false;
  std::weak_ptr<DisplayObject> hover_;
  std::weak_ptr<DisplayObject> press_;
  std::vector<Touch> touches_;
  int nextTouchId_ = 1;
  CairoSurface frame_;
  CairoContext frameCr_;
  // Over the pixels of the last renderInto().
  CairoSurface target_;
  CairoContext targetCr_;
  void* targetPixels_ = nullptr;
  int targetStride_ = 0;
  StageOverlay* overlay_ = nullptr;
};

}  // namespace runtime
