/*
 * Drives one window from opening to shutdown: SDL events become stage input, the frame loop
 * advances the stage, and the stage's picture is scaled into the window. open() must succeed
 * before step() or run(), since present() draws through the renderer and texture it creates. run()
 * repeats step() against a deadline, and each step handles events, then runs the frame, then
 * presents. Input and output share fit(), so a click lands on the stage point drawn beneath it.
 */
#include "runtime/DesktopHost.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>

#include "runtime/Application.h"
#include "runtime/Clock.h"
#include "runtime/FileWriter.h"
#include "runtime/FrameLoop.h"
#include "runtime/KeyCodes.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Stage.h"

namespace runtime {

DesktopHost::DesktopHost(Stage& stage) : stage_(stage) {}

// The overlay is told while the renderer still exists, so it can let go of what it holds there.
// After that, things go in reverse order of creation, because SDL textures belong to their
// renderer and the renderer to its window.
DesktopHost::~DesktopHost() {
  if (writesInBackground_) FileWriter::stop();
  if (renderer_ && stage_.overlay()) stage_.overlay()->rendererClosing(renderer_.get());
  opaqueTexture_.reset();  // before the video subsystem goes
  texture_.reset();
  renderer_.reset();
  window_.reset();
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopHost::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  // Set before anything else can fail, so that the destructor balances the subsystem start even
  // when open() returns false.
  videoStarted_ = true;
  // SDL reads this hint when a texture is created, so it has to come before the textures below.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  window_.reset(SDL_CreateWindow("Roll Quest", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, stage_.stageWidth(),
                                 stage_.stageHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  // Second try with the software renderer when the default choice gives none.
  if (!renderer_ && window_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
  if (renderer_.get())
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     stage_.stageWidth(), stage_.stageHeight()));
  // Each step above runs only if the one before it worked, so a null texture stands for a failure
  // of the window, the renderer or the texture.
  if (!texture_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  // SDL's software renderer copies a texture laid out as the window is without converting it.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
      SDL_GetWindowPixelFormat(window_.get()) == SDL_PIXELFORMAT_RGB888)
    opaqueTexture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                           stage_.stageWidth(), stage_.stageHeight()));
  // While the window shows frames, no frame waits for the disk.
  writesInBackground_ = !FileWriter::background();
  // The flag above is read before this call; afterwards a writer that was already running could
  // not be told from one started here, and the destructor must stop only its own.
  FileWriter::startBackground();
  return true;
}

std::string DesktopHost::rendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_.get(), &info) != 0 || !info.name) return {};
  return info.name;
}

// Takes the smaller of the two ratios so the whole stage fits, and centres the rest. A window of
// 1000x600 with a stage of 800x600 gives min(1.25, 1) = 1, x = (1000 - 800) / 2 = 100 and y = 0.
// An empty window gives scale 1, so toStage() does not divide by zero.
DesktopHost::Box DesktopHost::fit(int w, int h, int stageW, int stageH) {
  if (w <= 0 || h <= 0) return {0, 0, 1};
  double scale = std::min(static_cast<double>(w) / stageW, static_cast<double>(h) / stageH);
  return {(w - stageW * scale) / 2, (h - stageH * scale) / 2, scale};
}

// Undoes fit(): with a box at x = 100 and scale 1, window x 150 becomes stage x 50. Points on the
// bars come out below 0 or beyond the stage size; they are not clamped. The window size is used,
// not the renderer's output size, because mouse events come in window units.
Point DesktopHost::toStage(double wx, double wy) const {
  int w = stage_.stageWidth(), h = stage_.stageHeight();
  if (window_) SDL_GetWindowSize(window_.get(), &w, &h);
  Box b = fit(w, h, stage_.stageWidth(), stage_.stageHeight());
  return {(wx - b.x) / b.scale, (wy - b.y) / b.scale};
}

void DesktopHost::toggleFullscreen() {
  if (!window_) return;
  bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// SDL also reports every touch as mouse events of its own; while the stage takes touch points the
// finger events carry the touch, and those copies would press a second time.
bool DesktopHost::touchMade(std::uint32_t mouseId) const {
  return mouseId == SDL_TOUCH_MOUSEID && stage_.touchPointInput();
}

void DesktopHost::handleEvent(const SDL_Event& e) {
  Application& app = Application::instance();
  switch (e.type) {
    case SDL_QUIT:
      app.quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: app.setActive(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: app.setActive(true); break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          app.setActive(false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimised_ = false;
          app.setActive(true);
          break;
        case SDL_WINDOWEVENT_LEAVE: stage_.pointerLeave(); break;
        case SDL_WINDOWEVENT_CLOSE: app.quit(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keysym& k = e.key.keysym;
      bool down = e.type == SDL_KEYDOWN;
      bool alt = (k.mod & KMOD_ALT) != 0;
      if (k.sym == SDLK_F11 || (alt && (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER))) {
        // Key repeat is ignored, or holding the keys would flip the mode over and over. The
        // release is swallowed along with the press, so the stage sees neither.
        if (down && !e.key.repeat) toggleFullscreen();
        break;
      }
      bool shift = (k.mod & KMOD_SHIFT) != 0;
      stage_.dispatchKey(down ? KeyboardEvent::KEY_DOWN : KeyboardEvent::KEY_UP, KeyCodes::fromSdl(k.sym, k.scancode),
                         KeyCodes::charCodeFromSdl(k.sym, shift), shift, (k.mod & KMOD_CTRL) != 0, alt);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (touchMade(e.motion.which)) break;
      Point p = toStage(e.motion.x, e.motion.y);
      stage_.pointerMove(p.x, p.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || touchMade(e.button.which)) break;
      Point p = toStage(e.button.x, e.button.y);
      stage_.pointerButton(e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Without touch input on the stage, the mouse events SDL makes from the touch do the work
      // instead.
      if (!stage_.touchPointInput()) break;
      int w = stage_.stageWidth(), h = stage_.stageHeight();
      if (window_) SDL_GetWindowSize(window_.get(), &w, &h);
      // SDL gives finger positions as fractions of the window, so they are first scaled to window
      // px: 0.5 across a 1000 px window is 500, which toStage() then maps like a mouse position.
      Point p = toStage(e.tfinger.x * w, e.tfinger.y * h);
      // Mixes device and finger into one key that stays the same from begin to end of a touch:
      // device 1, finger 2 gives 16777216 ^ 2 = 16777218.
      std::int64_t finger = (static_cast<std::int64_t>(e.tfinger.touchId) << 24) ^ e.tfinger.fingerId;
      if (e.type == SDL_FINGERDOWN) stage_.touchBegin(finger, p.x, p.y);
      if (e.type == SDL_FINGERMOTION) stage_.touchMove(finger, p.x, p.y);
      if (e.type == SDL_FINGERUP) stage_.touchEnd(finger, p.x, p.y);
      break;
    }
    default:
      break;
  }
}

void DesktopHost::present() {
  StageOverlay* overlay = stage_.overlay();
  // Without an overlay the frame is opaque (drawn on the stage's colour), so a texture without
  // alpha shows the same picture.
  SDL_Texture* texture = overlay || !opaqueTexture_ ? texture_.get() : opaqueTexture_.get();
  // Drawn straight into the streaming texture; through the stage's own frame only when cairo
  // cannot draw into the texture's pixels.
  void* pixels = nullptr;
  int pitch = 0;
  bool drawn = false;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    drawn = stage_.renderInto(pixels, pitch);
    SDL_UnlockTexture(texture);
  }
  // Reached both when the lock failed and when the stage could not draw into the locked pixels.
  if (!drawn) {
    cairo_surface_t* frame = stage_.render();
    SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(frame), cairo_image_surface_get_stride(frame));
  }
  int w = 0, h = 0;
  // Output pixels can outnumber window units on a high-DPI display, so the box is computed afresh
  // here from the renderer's size.
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  Box b = fit(w, h, stage_.stageWidth(), stage_.stageHeight());
  SDL_Rect dst{static_cast<int>(b.x + 0.5), static_cast<int>(b.y + 0.5),
               static_cast<int>(stage_.stageWidth() * b.scale + 0.5),
               static_cast<int>(stage_.stageHeight() * b.scale + 0.5)};
  // An opaque frame that fills the window covers whatever was there.
  if (overlay || dst.x > 0 || dst.y > 0 || dst.w < w || dst.h < h) {
    // Black for the letterbox bars; with an overlay the clear happens on every frame.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
  }
  if (overlay) {
    // The stage's colour, the GPU layer through the window's renderer, then the display list's
    // frame (premultiplied, transparent where nothing is drawn) over it.
    std::uint32_t c = stage_.color();
    SDL_SetRenderDrawColor(renderer_.get(), (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, 255);
    SDL_RenderFillRect(renderer_.get(), &dst);
    // The matrix takes stage px to output px, with the same scale and offset as the box.
    overlay->drawToRenderer(renderer_.get(), {b.scale, 0, 0, b.scale, b.x, b.y});
    // Colour is source + destination * (1 - source alpha). The source is already multiplied by its
    // alpha, so it is not multiplied again. Composed once and kept for later frames.
    static const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(texture, premultiplied) != 0)
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);  // renderers without custom modes
  } else {
    // Set on each frame, because the overlay may come or go and the texture keeps its last blend
    // mode.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  }
  SDL_RenderCopy(renderer_.get(), texture, nullptr, &dst);
  SDL_RenderPresent(renderer_.get());
}

void DesktopHost::step(bool forcePresent) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  FrameLoop::runFrame(stage_);
  // Counts frames run, including those not shown while minimised.
  ++frames_;
  if (!minimised_ || forcePresent || Application::instance().quitRequested()) present();
}

bool DesktopHost::run(int maxFrames, const std::string& screenshotPath, std::string& error) {
  if (!texture_) {
    error = "the window is not open";
    return false;
  }
  Application& app = Application::instance();
  Clock::useRealTime();
  double next = Clock::millis();
  while (!app.quitRequested()) {
    // Decided before the step, because step() raises frames_ and the last frame must be shown even
    // when minimised. With maxFrames 3, the step that starts at frames_ 2 is the last. Frames from
    // earlier step() calls count too.
    bool last = maxFrames > 0 && frames_ + 1 >= maxFrames;
    step(last);
    if (last || app.quitRequested()) break;
    // While the frame rate is 0 the loop idles at 20 Hz for input, timers and replies.
    double rate = stage_.frameRate();
    // The deadline moves by whole frame times and not from the present moment, so the fraction of
    // a millisecond cut off by SDL_Delay does not add up. At 60 fps it advances by 16.67 ms; the
    // wait may be 16 ms, and the next one makes up the rest.
    next += 1000.0 / (rate > 0 ? rate : 20);
    double now = Clock::millis();
    if (next - now > 0) {
      SDL_Delay(static_cast<Uint32>(next - now));
    } else if (now - next > 250) {
      next = now;  // far behind (a stall): do not race to catch up
    }
  }
  if (screenshotPath.empty()) return true;
  return stage_.saveScreenshot(screenshotPath, error);
}

}  // namespace runtime
