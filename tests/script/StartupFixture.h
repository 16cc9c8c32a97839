/*
 * Lets start-up tests run a stage without real time passing and look at what was traced meanwhile.
 * The stage fixture installs the game's classes, points the art library at a folder and moves the
 * virtual clock on by one sixtieth of a second a frame. The trace log takes over the process's
 * trace sink for as long as it lives, so it has to exist before the code whose lines are wanted.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/AssetPaths.h"
#include "runtime/Clock.h"
#include "runtime/FrameLoop.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "script/main/GameClasses.h"

namespace fixtures {

// Every trace line while it lives.
struct TraceLog {
  TraceLog() {
    // The sink holds this object's address, so the log must stay where it was made and must not be
    // copied or moved.
    previous = runtime::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~TraceLog() { runtime::setTraceSink(previous); }
  // Counts lines, not occurrences: a line that holds the text twice counts once.
  int mentioning(const std::string& text) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
  }
  std::vector<std::string> lines;
  std::function<void(std::string_view)> previous;
};

// A stage stepped frame by frame on the virtual clock, as the headless host runs it, over the
// game's art library (or another assets folder).
class StartupStage : public ::testing::Test {
 protected:
  void SetUp() override {
    script::GameClasses::install();
    useAssets(RQ_SOURCE_DIR "/assets");
    runtime::Clock::useVirtualTime();
  }
  void TearDown() override {
    stage.reset();
    runtime::AssetPaths::setRootForTests({});
    runtime::ArtSymbol::clearCache();
  }
  void useAssets(const std::filesystem::path& root) {
    runtime::AssetPaths::setRootForTests(root);
    // Pictures already loaded from the former folder would otherwise still be found after the
    // switch.
    runtime::ArtSymbol::clearCache();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      // Time comes from the running frame number, so rounding does not add up and a later call
      // goes on where the last one stopped: frame 0 is at 0 ms, frame 3 at 50 ms.
      runtime::Clock::setVirtualMillis(frame_ * 1000.0 / 60.0);
      runtime::FrameLoop::runFrame(*stage);
      ++frame_;
    }
  }

  std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();

 private:
  int frame_ = 0;
};

}  // namespace fixtures
