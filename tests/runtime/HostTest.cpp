/*
 * These tests drive the two hosts and the command-line parser without needing a person at the
 * keyboard. The headless host is run on a virtual clock, so frame times, timer ticks and poller
 * calls can be compared with exact numbers. The desktop host is fed hand-made SDL events first,
 * with no window open, and then opens a real window if the machine allows it. Hosts, clock and
 * pollers act on process-wide state, so the host tests begin with a guard that puts the
 * application state back. Screenshots go through the test temp folder and are read back with
 * cairo.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Application.h"
#include "runtime/Clock.h"
#include "runtime/DesktopHost.h"
#include "runtime/FramePollers.h"
#include "runtime/HeadlessHost.h"
#include "runtime/HostOptions.h"
#include "runtime/ProcessState.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"
#include "runtime/Timer.h"
#include "runtime/TouchEvent.h"

using namespace runtime;

namespace {

// Leaves the application as a new process has it (no quit request, active) when the test ends.
struct AppReset {
  // The host tests declare this guard first, so it is destroyed last, after the host and the
  // stage. The reset also runs when an ASSERT returns early, which keeps a quit request from
  // ending the next test's run.
  ~AppReset() {
    Application::instance().setActive(true);
    ProcessState::resetAll();
  }
};

std::string tempPng(const char* name) { return ::testing::TempDir() + name; }

// An ASSERT in a void helper returns from the helper only, so the calling test goes on after a
// failed load. The file is removed at the end so that a later run can't pass on an old picture.
void expectPng(const std::string& path, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
  EXPECT_EQ(cairo_image_surface_get_width(s), w);
  EXPECT_EQ(cairo_image_surface_get_height(s), h);
  cairo_surface_destroy(s);
  std::remove(path.c_str());
}

}  // namespace

TEST(HeadlessHost, RunsFramesOnTheVirtualClock) {
  AppReset reset;
  auto stage = std::make_shared<Stage>();
  EventDispatcher ticker;
  std::vector<double> times;
  ticker.addEventListener(Event::ENTER_FRAME, EventListener::closure([&](Event&) { times.push_back(Clock::millis()); }));
  int polls = 0;
  auto poller = FramePollers::Poller::closure([&] { ++polls; });
  FramePollers::add(poller);
  Timer timer(40);
  int ticks = 0;
  timer.addEventListener(Event::TIMER, EventListener::closure([&](Event&) { ++ticks; }));

  HeadlessHost host(*stage);
  std::string error;
  // Virtual time has to be on and set to 0 before the timer starts, because the due times of 40
  // and 80 ms count from that start. Four frames at about 16.7 ms apart fall at 0, 16.7, 33.3 and
  // 50 ms.
  Clock::useVirtualTime();
  Clock::setVirtualMillis(0);
  timer.start();
  ASSERT_TRUE(host.run(4, "", error));
  ASSERT_EQ(times.size(), 4u);
  EXPECT_DOUBLE_EQ(times[0], 0);
  EXPECT_DOUBLE_EQ(times[3], 50);
  EXPECT_EQ(ticks, 1);  // due at 40 ms, seen in the frame at 50 ms
  EXPECT_EQ(polls, 4);

  // Frame rate 0: no ticks, but timers and pollers still run.
  stage->setFrameRate(0);
  // The clock carries on from the first run: these frames fall at about 66.7, 83.3 and 100 ms, so
  // the tick due at 120 ms is not reached.
  ASSERT_TRUE(host.run(3, "", error));
  EXPECT_EQ(times.size(), 4u);
  EXPECT_EQ(polls, 7);
  EXPECT_EQ(ticks, 2);  // the second tick, due at 80 ms, in the frame at 83 ms

  stage->setFrameRate(60);
  ticker.addEventListener(Event::ENTER_FRAME, EventListener::closure([&](Event&) {
    // The expected totals rest on this listener running ahead of the recording one, which is what
    // the 1 is for. It sees sizes 4, 5 and 6 in three frames and quits on the third, and the
    // recorder then still adds the seventh time. framesRun() adds up over the runs: 4 + 3 + 3 =
    // 10.
    if (times.size() == 6) Application::instance().quit();
  }), 1);
  ASSERT_TRUE(host.run(100, "", error));
  EXPECT_EQ(times.size(), 7u);  // a quit request ends the run after that frame
  EXPECT_EQ(host.framesRun(), 10);
  FramePollers::remove(poller);
}

TEST(HeadlessHost, WritesTheLastFrameAsPng) {
  AppReset reset;
  auto stage = std::make_shared<Stage>();
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, 10, 10);
  stage->addChild(s);
  HeadlessHost host(*stage);
  std::string error;
  std::string path = tempPng("headless.png");
  ASSERT_TRUE(host.run(2, path, error)) << error;
  expectPng(path, 700, 525);
  // A picture that can't be written fails the run, and the message must contain the path.
  EXPECT_FALSE(host.run(1, "/nonexistent-folder/x.png", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

TEST(DesktopHost, TurnsSdlEventsIntoStageInput) {
  AppReset reset;
  auto stage = std::make_shared<Stage>();
  DesktopHost host(*stage);  // not opened: window px are stage px
  std::vector<std::string> log;
  stage->addEventListener(KeyboardEvent::KEY_DOWN, EventListener::closure([&](Event& e) {
    auto& k = static_cast<KeyboardEvent&>(e);
    log.push_back("down " + std::to_string(k.keyCode) + " " + std::to_string(k.charCode));
  }));
  stage->addEventListener(KeyboardEvent::KEY_UP, EventListener::closure([&](Event& e) {
    log.push_back("up " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode));
  }));
  auto button = std::make_shared<Sprite>();
  button->graphics().beginFill(0);
  button->graphics().drawRect(0, 0, 50, 50);
  stage->addChild(button);
  for (const char* type : {MouseEvent::MOUSE_DOWN, TouchEvent::TOUCH_BEGIN}) {
    // The closure keeps its own copy of the name, since the loop variable is gone by the time the
    // event arrives.
    std::string t = type;
    button->addEventListener(type, EventListener::closure([&log, t](Event&) { log.push_back(t); }));
  }

  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  e.key.keysym.scancode = SDL_SCANCODE_LEFT;
  host.handleEvent(e);
  // The same event struct is reused, so repeat stays 1 for the key-up and the F11 press that
  // follow. The repeated key-down must still reach the stage, hence two equal "down" entries in
  // the log.
  e.key.repeat = 1;  // held keys repeat their key-down
  host.handleEvent(e);
  e.type = SDL_KEYUP;
  host.handleEvent(e);
  e.type = SDL_KEYDOWN;
  // Only sym changes here; the scancode is still the left arrow's. The stage must not see this
  // press, so the log gains no entry.
  e.key.keysym.sym = SDLK_F11;  // the host's own key
  host.handleEvent(e);

  SDL_Event m{};
  m.type = SDL_MOUSEBUTTONDOWN;
  m.button.button = SDL_BUTTON_LEFT;
  m.button.x = 10;
  m.button.y = 10;
  host.handleEvent(m);

  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  // SDL gives finger positions as fractions of the window from 0 to 1. On the 700 x 525 stage
  // these come to (10, 10), inside the 50 x 50 button.
  f.tfinger.x = 10.0f / 700;
  f.tfinger.y = 10.0f / 525;
  host.handleEvent(f);  // touch-point input is off
  stage->setTouchPointInput(true);
  host.handleEvent(f);
  EXPECT_EQ(log, (std::vector<std::string>{"down 37 0", "down 37 0", "up 37", "mouseDown", "touchBegin"}));

  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  host.handleEvent(w);
  EXPECT_FALSE(Application::instance().active());
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  host.handleEvent(w);
  EXPECT_TRUE(Application::instance().active());
  SDL_Event q{};
  q.type = SDL_QUIT;
  host.handleEvent(q);
  EXPECT_TRUE(Application::instance().quitRequested());
}

TEST(DesktopHost, OpensAWindowAndRunsFrames) {
  AppReset reset;
  auto stage = std::make_shared<Stage>();
  int frames = 0;
  stage->addEventListener(Event::ENTER_FRAME, EventListener::closure([&](Event&) { ++frames; }));
  DesktopHost host(*stage);
  std::string error;
  // A machine without a usable display skips the test instead of failing it.
  if (!host.open(error)) GTEST_SKIP() << error;
  std::string path = tempPng("desktop.png");
  ASSERT_TRUE(host.run(3, path, error)) << error;
  EXPECT_EQ(frames, 3);
  expectPng(path, 700, 525);
}

TEST(HostOptions, CommandLines) {
  // The members from scene on have defaults, so a row can stop at level. In rows with ok false the
  // remaining values are not compared.
  struct Case {
    std::vector<const char*> args;
    bool ok;
    bool headless;
    int frames;
    std::string screenshot;
    int level;
    std::string scene = {};
    bool gpu = false;
    std::string levelFile = {};
    std::string emulateOs = {};
  };
  // Without --frames, a headless run gets 1 frame and a windowed one gets 0. The rows also fix the
  // limits: level 30 passes and 31 is refused, trailing letters or a number too big to hold are
  // errors, and --scene can't be combined with --level-file. The option --emulate-os takes its
  // value after "=" or as the next argument, and its names are case-sensitive.
  const Case cases[] = {
      {{}, true, false, 0, "", 0},
      {{"--headless"}, true, true, 1, "", 0},
      {{"--headless", "--frames", "3", "--screenshot", "out.png"}, true, true, 3, "out.png", 0},
      {{"--frames", "10", "--level", "30", "--walkthrough", "w.xml"}, true, false, 10, "", 30},
      {{"--frames"}, false, false, 0, "", 0},
      {{"--frames", "0"}, false, false, 0, "", 0},
      {{"--frames", "3x"}, false, false, 0, "", 0},
      {{"--frames", "99999999999999999999"}, false, false, 0, "", 0},
      {{"--level", "31"}, false, false, 0, "", 0},
      {{"--screenshot", ""}, false, false, 0, "", 0},
      {{"--fullscreen"}, false, false, 0, "", 0},
      {{"--headless", "--scene", "tests/scene.xml"}, true, true, 1, "", 0, "tests/scene.xml"},
      {{"--scene"}, false, false, 0, "", 0},
      {{"--gpu", "--headless", "--scene", "s.xml"}, true, true, 1, "", 0, "s.xml", true},
      {{"--level", "3", "--level-file", "my.xml"}, true, false, 0, "", 3, "", false, "my.xml"},
      {{"--level-file", "my.xml"}, true, false, 0, "", 0, "", false, "my.xml"},
      {{"--level-file"}, false, false, 0, "", 0},
      {{"--level-file", ""}, false, false, 0, "", 0},
      {{"--level-file", "my.xml", "--scene", "s.xml"}, false, false, 0, "", 0},
      {{"--emulate-os=AND"}, true, false, 0, "", 0, "", false, "", "AND"},
      {{"--headless", "--emulate-os", "IOS"}, true, true, 1, "", 0, "", false, "", "IOS"},
      {{"--emulate-os=and"}, false, false, 0, "", 0},
      {{"--emulate-os=WIN"}, false, false, 0, "", 0},
      {{"--emulate-os="}, false, false, 0, "", 0},
      {{"--emulate-os"}, false, false, 0, "", 0},
  };
  for (const auto& c : cases) {
    // The parser gets its arguments as main() would, with the program name in front.
    std::vector<const char*> argv{"rollquest"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string error;
    auto o = HostOptions::parse(static_cast<int>(argv.size()), argv.data(), error);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // This has to be an ASSERT, as the lines below read o according to its result; the first
    // mismatch therefore ends the table.
    ASSERT_EQ(o.has_value(), c.ok) << line << error;
    if (!o) {
      EXPECT_FALSE(error.empty()) << line;
      continue;
    }
    EXPECT_EQ(o->headless, c.headless) << line;
    EXPECT_EQ(o->frames, c.frames) << line;
    EXPECT_EQ(o->screenshot, c.screenshot) << line;
    EXPECT_EQ(o->level, c.level) << line;
    EXPECT_EQ(o->scene, c.scene) << line;
    EXPECT_EQ(o->gpu, c.gpu) << line;
    EXPECT_EQ(o->levelFile, c.levelFile) << line;
    EXPECT_EQ(o->emulateOs, c.emulateOs) << line;
  }
}
