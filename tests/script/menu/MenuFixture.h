#pragma once
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../RecordingSendra.h"
#include "../StartupFixture.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/ProcessState.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/TempDataDir.h"
#include "script/branding/Dovra.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameManager.h"
#include "script/main/DovraPreloader.h"
#include "script/main/GameRoot.h"
#include "script/main/StartOptions.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/gear/Exit.h"
#include "script/menu/ScreenManager.h"
#include "script/menu/components/buttons/GameButton.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/media/TK_MusicPlayer.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/tweener/TK_Tweener.h"

// The whole game started the way the program starts it (preloader, rendered art, game root,
// level flow) on a headless stage stepped on the virtual clock, with its stores in a fresh
// folder, played with synthetic pointer clicks and keys.
namespace menus {

// One colour of the stage frame.
struct Rgb {
  int r = 0, g = 0, b = 0;
  bool greenish() const { return g > r + 0x20 && g > b + 0x20; }
  bool blueish() const { return b > r + 0x30 && b > g; }
  bool yellowish() const { return r > 0xC0 && g > 0x90 && b < 0x90; }
  bool dark() const { return r + g + b < 0x120; }
  std::string hex() const {
    std::ostringstream s;
    s << std::hex << (r << 16 | g << 8 | b);
    return s.str();
  }
};

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    script::GameClasses::install();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    runtime::Clock::useVirtualTime();
    script::GameManager::startOptions = &options;
    sink = runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    stop();
    script::GameManager::startOptions = nullptr;
    runtime::SharedObject::closeAllForTests();
    runtime::setTraceSink(sink);
    runtime::AssetPaths::setRootForTests({});
  }

  // The program's start: the preloader on the stage until the level flow shows its first screen.
  void start() {
    stage = std::make_shared<runtime::Stage>();
    preloader = std::make_shared<script::DovraPreloader>();
    stage->addChild(preloader);
    ASSERT_GT(framesUntil([&] { return root() && root()->gameManager(); }, 600), 0);
  }
  // The program's end: everything made by the start goes.
  void stop() {
    if (!stage) return;
    stage->removeChildren();
    preloader.reset();
    stage.reset();
    tavik::TK_Tweener::removeAll();
  }
  // The program ends and starts again: the process-wide state as in a new process, the stores
  // left on disk.
  void restartProgram() {
    stop();
    runtime::ProcessState::resetAll();
    runtime::AssetPaths::setRootForTests(RQ_SOURCE_DIR "/assets");
    runtime::Clock::useVirtualTime();
    script::Dovra::connect(&sdk);
    script::GameManager::startOptions = &options;
    start();
  }
  script::GameRoot* root() const {
    return preloader && preloader->numChildren() ? dynamic_cast<script::GameRoot*>(preloader->getChildAt(0).get())
                                                 : nullptr;
  }
  script::GameManager* manager() const { return root()->gameManager(); }
  script::ScreenManager* sm() const { return manager()->screenManager; }
  script::Game* game() const { return manager()->game; }
  std::string screen() const { return sm()->currentScreen() ? sm()->currentScreen()->name() : ""; }
  std::string window() const { return sm()->currentWindow() ? sm()->currentWindow()->name() : ""; }
  // The current window has finished its show animation.
  bool windowShown() const { return sm()->currentWindow() && sm()->currentWindow()->isShowed(); }
  // The current screen is shown, with no change or window under way.
  bool settled() const {
    return sm()->currentScreen() && sm()->currentScreen()->isShowed() && !sm()->currentFader() &&
           !sm()->currentWindow();
  }

  void frames(int count) {
    drawn_ = nullptr;
    for (int i = 0; i < count; ++i) {
      runtime::Clock::setVirtualMillis(frame_ * 1000.0 / 60.0);
      runtime::FrameLoop::runFrame(*stage);
      ++frame_;
    }
  }
  // Frames until the condition holds (at most `limit`): the frames it took, or -1.
  int framesUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (done()) return i;
    }
    return -1;
  }

  // The middle of the view's drawn bounds, in stage px.
  runtime::Point centreOf(const tavik::TK_View* view) const {
    runtime::Rectangle r = view->bmdView->getBounds(stage.get());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // True when a pointer at the stage point reaches the view (or something inside it).
  bool reaches(const tavik::TK_View* view, runtime::Point p) const {
    for (runtime::DisplayObject* o = stage->inputTargetAt(p.x, p.y); o; o = o->parent())
      if (o == view->bmdView.get()) return true;
    return false;
  }
  // A click of the mouse on the middle of the view, as the host delivers it: the pointer moves
  // there, the button goes down and up. False when the view is not what the pointer reaches.
  bool click(const tavik::TK_View* view) {
    drawn_ = nullptr;
    runtime::Point p = centreOf(view);
    bool hit = reaches(view, p);
    stage->pointerMove(p.x, p.y);
    stage->pointerButton(true, p.x, p.y);
    stage->pointerButton(false, p.x, p.y);
    return hit;
  }
  // Plays the open level to its exit with the arrow keys, as a player would: rolls to the exit,
  // brakes in its doorway, waits for its doors and jumps. True once the level is completed.
  bool reachExit(int limit = 1200) {
    constexpr int LEFT = 37, RIGHT = 39, UP = 38;
    int held = 0;
    auto hold = [&](int code) {
      if (held == code) return;
      if (held) keyUp(held);
      if (code) keyDown(code);
      held = code;
    };
    for (int i = 0; i < limit && !game()->levelCompleted(); ++i) {
      script::Hero* hero = script::Hero::getInstance();
      script::Exit* exit = game()->exit();
      if (!hero || !exit) return false;
      const double dx = exit->x() - hero->x(), v = hero->body->velocity().x;
      if (dx > 15) {
        hold(v > 260 && dx < 120 ? LEFT : RIGHT);
      } else if (dx < -15) {
        hold(v < -260 && dx > -120 ? RIGHT : LEFT);
      } else if (v > 30) {
        hold(LEFT);
      } else if (v < -30) {
        hold(RIGHT);
      } else {
        hold(exit->isOpened ? UP : 0);
      }
      frames(1);
    }
    hold(0);
    return game()->levelCompleted();
  }

  void keyDown(int code) { stage->dispatchKey(runtime::KeyboardEvent::KEY_DOWN, code); }
  void keyUp(int code) { stage->dispatchKey(runtime::KeyboardEvent::KEY_UP, code); }
  void key(int code) {
    keyDown(code);
    keyUp(code);
  }

  // The stage frame as it is drawn now, kept under the name in the screenshots folder.
  void shot(const std::string& name) {
    std::filesystem::create_directories(shotsDir());
    std::string error;
    ASSERT_TRUE(stage->saveScreenshot((shotsDir() / (name + ".png")).string(), error)) << error;
    drawn_ = stage->render();
  }
  static std::filesystem::path shotsDir() { return std::filesystem::path(::testing::TempDir()) / "menu_screens"; }
  // One pixel of the frame of the last shot().
  Rgb pixel(int x, int y) {
    cairo_surface_t* frame = drawn_ ? drawn_ : stage->render();
    cairo_surface_flush(frame);
    const unsigned char* row = cairo_image_surface_get_data(frame) + y * cairo_image_surface_get_stride(frame);
    std::uint32_t c = reinterpret_cast<const std::uint32_t*>(row)[x];
    return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
  }

  // The text of a level document from the fixtures.
  static std::string fixtureLevel(const std::string& name) {
    std::ifstream in(std::string(RQ_FIXTURES_DIR) + "/levels/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDataDir data;
  fixtures::RecordingSendra sdk;
  script::StartOptions options;
  std::shared_ptr<runtime::Stage> stage;
  std::shared_ptr<script::DovraPreloader> preloader;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> sink;
  int frame_ = 0;

 private:
  cairo_surface_t* drawn_ = nullptr;  // the stage's own frame, valid until it renders again
};

}  // namespace menus
