#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "runtime/StageOverlay.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "runtime/gpu/GpuTouch.h"

namespace runtime {

class GpuTexture;

class GpuCanvas;
class Stage;

// The root of the GPU display layer: stageWidth x stageHeight px, transparent, drawn beneath the
// display list of its stage (over the stage colour) in the same window (attachTo) and fed the
// same pointer and touch input.
// The mouse is touch 0 (hover while its button is up); fingers count from 1. Each change of a
// touch sends one "touch" event (GpuTouchEvent) to its target, bubbling up the parents; the
// stage itself is the target where nothing else takes the touch. Make it with std::make_shared.
class GpuStage : public GpuDisplayObjectContainer, public StageOverlay {
 public:
  explicit GpuStage(int width = 700, int height = 525);
  ~GpuStage() override;

  // The layer's stage of this run: the one started last and not stopped, or null.
  static GpuStage* current();
  // Makes the run's layer stage over `stage` (sized like it) and makes it current.
  static std::shared_ptr<GpuStage> start(Stage& stage);
  // Detaches and forgets the current layer stage.
  static void stop();

  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  // Draws over `stage` and takes its input from now on (until detach or destruction).
  void attachTo(Stage& stage);
  void detach();

  // Draws the layer onto the canvas, stage px mapped to the canvas by `stageToDevice`.
  void render(GpuCanvas& canvas, const Matrix& stageToDevice = {});

  // Input in stage px.
  void touchBegin(std::int64_t finger, double x, double y) override;
  void touchMove(std::int64_t finger, double x, double y) override;
  void touchEnd(std::int64_t finger, double x, double y) override;
  void pointerMove(double x, double y) override;
  void pointerButton(bool down, double x, double y) override;
  // The touches down now (and the mouse's hover), in the order they began.
  const std::vector<GpuTouch>& touches() const { return touches_; }

  Rectangle getBounds(const GpuDisplayObject* target) const override;
  GpuDisplayObject* hitTest(Point local) override;

  // Sends the texture's pixels to the window's renderer ahead of their first drawing, one
  // texture a frame, so that no frame that shows them waits for the upload. Nothing without a
  // window. True while such uploads wait.
  void uploadAhead(const std::shared_ptr<GpuTexture>& texture);
  bool uploadsAhead() const { return !ahead_.empty(); }

  // StageOverlay
  void drawOverFrame(cairo_surface_t* frame) override;
  void drawToRenderer(SDL_Renderer* renderer, const Matrix& stageToDevice) override;
  void rendererClosing(SDL_Renderer* renderer) override;

 private:
  struct Finger {
    std::int64_t finger;
    int id;
  };
  GpuTouch* findTouch(int id);
  std::shared_ptr<GpuDisplayObject> targetAt(double x, double y);
  void begin(int id, double x, double y);
  void move(int id, double x, double y);
  void end(int id, double x, double y);
  void send(const GpuTouch& changed);

  int width_, height_;
  Stage* over_ = nullptr;
  std::vector<GpuTouch> touches_;
  std::vector<Finger> fingers_;
  int nextId_ = 1;
  bool mouseDown_ = false;
  std::unique_ptr<GpuCanvas> windowCanvas_;
  SDL_Renderer* windowRenderer_ = nullptr;
  std::deque<std::weak_ptr<GpuTexture>> ahead_;
};

}  // namespace runtime
