#pragma once
// One shell run on a stage of its own: a fresh data folder, the system the shell believes it
// runs on, a loopback server for the remote configuration, the ad clock and the store opener in
// the test's hand, every trace kept, and frames run until a condition holds. The process-wide
// state (stores, extensions, the application, the mixer, the shell's platform text) starts afresh
// before every test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Harlo/AdMgr.h"
#include "Harlo/HarloMain.h"
#include "Harlo/ShellSettings.h"
#include "Harlo/os.h"
#include "runtime/Application.h"
#include "runtime/ClassRegistry.h"
#include "runtime/FrameLoop.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Log.h"
#include "runtime/LoopbackServer.h"
#include "runtime/MovieLoader.h"
#include "runtime/SharedObject.h"
#include "runtime/Sound.h"
#include "runtime/Stage.h"
#include "runtime/TempDataDir.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/FakeExtensions.h"
#include "runtime/extensions/NativeExtensions.h"

namespace shelltest {

// 5 January 2026, 03:04:05 UTC.
constexpr std::int64_t kStart = 1767582245000;
constexpr const char* kGameClass = "ShellTestGame";
constexpr const char* kAppId = "com.rollquest.game";

// The game movie of the tests: a 700 x 525 picture, red on the left half and blue on the right.
class TestGame : public runtime::Sprite {
 public:
  TestGame() {
    graphics().beginFill(0xE03020);
    graphics().drawRect(0, 0, 350, 525);
    graphics().endFill();
    graphics().beginFill(0x2060E0);
    graphics().drawRect(350, 0, 350, 525);
    graphics().endFill();
  }
};

// Every key event the stage heard, as "down 37" / "up 37".
struct KeyLog {
  std::vector<std::string> keys;
  void on(runtime::Event& e) {
    auto* k = dynamic_cast<runtime::KeyboardEvent*>(&e);
    if (k) keys.push_back(std::string(e.type() == runtime::KeyboardEvent::KEY_DOWN ? "down " : "up ") +
                          std::to_string(k->keyCode));
  }
  void listenTo(runtime::Stage& stage) {
    stage.addEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&KeyLog::on>(this));
    stage.addEventListener(runtime::KeyboardEvent::KEY_UP, runtime::delegate<&KeyLog::on>(this));
  }
  void stopListening(runtime::Stage& stage) {
    stage.removeEventListener(runtime::KeyboardEvent::KEY_DOWN, runtime::delegate<&KeyLog::on>(this));
    stage.removeEventListener(runtime::KeyboardEvent::KEY_UP, runtime::delegate<&KeyLog::on>(this));
  }
};

// The configuration server: answers /config with the body and status set by the test.
class ConfigServer {
 public:
  ConfigServer() {
    server_.server().Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      std::string body;
      int status, delay;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++requests_;
        body = body_;
        status = status_;
        delay = delayMs_;
      }
      if (delay > 0) server_.wait(delay);
      res.status = status;
      res.set_content(body, "application/json");
    });
    server_.start();
  }
  ~ConfigServer() { server_.stop(); }  // before the fields its handler reads go
  void answer(std::string body, int status = 200) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = std::move(body);
    status_ = status;
  }
  // Holds every reply back by that long (or until the server stops).
  void delay(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    delayMs_ = ms;
  }
  int requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  std::string url() const { return server_.url("/config"); }
  LoopbackServer& loopback() { return server_; }

 private:
  LoopbackServer server_;
  std::mutex mutex_;
  std::string body_ = "{}";
  int status_ = 200;
  int delayMs_ = 0;
  int requests_ = 0;
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::VectorClip::installClassResolver();
    runtime::ClassInfo info;
    info.qualifiedName = info.shortName = kGameClass;
    info.factory = runtime::DisplayObjectFactory(
        []() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<TestGame>(); });
    runtime::ClassRegistry::instance().add(std::move(info));
    harlo::os::useVersionText("LNX 1.0");
    auto& app = runtime::Application::instance();
    app.applicationId = kAppId;
    app.setUrlOpenerForTests([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    runtime::SoundMixer::setSoundTransform({1, 0});
    previousSink_ = runtime::setTraceSink([this](std::string_view line) { log.emplace_back(line); });
    now = kStart;
    stage = std::make_shared<runtime::Stage>(harlo::HarloMain::kStageWidth, harlo::HarloMain::kStageHeight);
  }

  void TearDown() override {
    keys.stopListening(*stage);
    host.reset();
    stage.reset();
    runtime::setTraceSink(std::move(previousSink_));
  }

  // The settings of a run against the test's server and clock.
  harlo::ShellSettings settings() {
    harlo::ShellSettings s;
    s.iosConfigUrl = s.otherConfigUrl = server.url();
    s.gameMovieClass = kGameClass;
    s.clock = [this] { return now; };
    s.drawIndex = [this](int n) { return draws.empty() ? 0 : draws[drawn++ % draws.size()] % n; };
    return s;
  }

  // The host, made and placed on the stage.
  harlo::HarloMain& start(const harlo::ShellSettings& s) {
    host = std::make_shared<harlo::HarloMain>(s);
    stage->addChild(host);
    keys.listenTo(*stage);
    return *host;
  }
  harlo::HarloMain& start() { return start(settings()); }

  // One frame of the loop.
  void frame() { runtime::FrameLoop::runFrame(*stage); }
  // Runs frames until pred holds or five seconds pass.
  bool pumpUntil(const std::function<bool()>& pred) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Runs the start-up until both the configuration and the game movie are in.
  void startAndSettle() {
    start();
    ASSERT_TRUE(pumpUntil([this] { return host->configEnded() && host->gameMovie() != nullptr; }));
  }

  void raise(const char* type) {
    runtime::Event e(type);
    stage->dispatchEvent(e);
  }

  runtime::Value& soundMgr() { return runtime::SharedObject::getLocal("soundMgr")->data(); }
  bool logged(const std::string& part) const {
    for (const auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  TempDataDir dataDir;
  ConfigServer server;
  std::shared_ptr<runtime::Stage> stage;
  std::shared_ptr<harlo::HarloMain> host;
  KeyLog keys;
  std::vector<std::string> opened;
  std::vector<std::string> log;
  std::int64_t now = kStart;
  std::vector<int> draws;
  std::size_t drawn = 0;

 private:
  std::function<void(std::string_view)> previousSink_;
};

}  // namespace shelltest
