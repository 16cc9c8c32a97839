/*
 * Builds the stage and its surroundings, starts the shell on it, takes it all down again and words
 * the result of a walkthrough run. The constructor fills process-wide state (the level flow's
 * options pointer, the sponsor facade, the alert overlay), startShell() adds the view that sets
 * loading off, and end() undoes the run. The report only reads the result left in the options.
 */
#include "app/GameProgram.h"

#include <cstdio>

#include "Harlo/HarloMain.h"
#include "Harlo/SimulatedAds.h"
#include "Harlo/os.h"
#include "MainBuild.h"
#include "app/OlvanaSendra.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/AlertOverlay.h"
#include "runtime/gpu/GpuStage.h"
#include "script/branding/Dovra.h"
#include "script/gameplay/GameManager.h"
#include "script/main/DovraPreloader.h"
#include "script/main/StartOptions.h"

namespace app {
namespace {

// The game movie's main class (the game's preloader), under the name the shell loads it by.
void registerGameMovie(const std::string& name) {
  runtime::ClassInfo info;
  info.qualifiedName = name;
  info.shortName = name;
  info.factory = runtime::DisplayObjectFactory(
      []() -> std::shared_ptr<runtime::DisplayObject> { return std::make_shared<script::DovraPreloader>(); });
  runtime::ClassRegistry::instance().add(std::move(info));
}

}  // namespace

GameProgram::GameProgram(script::StartOptions& start, bool shell) {
  script::GameManager::startOptions = &start;
  runtime::VectorClip::installClassResolver();
  // The game reaches the operations SDK only through its sponsor facade.
  static OlvanaSendra sdk;
  // The facade is handed a bare pointer, so the SDK object is static and outlives this
  // constructor.
  script::Dovra::connect(&sdk);
  stage_ = shell ? std::make_shared<runtime::Stage>(harlo::HarloMain::kStageWidth, harlo::HarloMain::kStageHeight)
                 : std::make_shared<runtime::Stage>();
  runtime::AlertOverlay::install(stage_);
}

GameProgram::~GameProgram() { end(); }

void GameProgram::startShell(const std::string& emulateOs) {
  // Must precede the isMobile() test: "AND" becomes "AND 1.0", whose first three letters then
  // select the simulated ads.
  if (!emulateOs.empty()) harlo::os::useVersionText(emulateOs + " 1.0");
  if (harlo::os::isMobile()) harlo::SimulatedAds::install(stage_);
  harlo::ShellSettings settings = harlo::ShellSettings::defaults();
  registerGameMovie(settings.gameMovieClass);
  MainBuild::registerHost(settings);
  // Comes last because MainBuild starts loading once it is on the stage, when both movie classes
  // must already be registered.
  stage_->addChild(std::make_shared<MainBuild>());
}

void GameProgram::end() {
  // The destructor calls end() too, so an explicit call earlier must not tear things down twice.
  if (ended_) return;
  ended_ = true;
  stage_->removeChildren();
  harlo::SimulatedAds::uninstall();
  runtime::GpuStage::stop();
  // The pointer refers to the caller's object, which may be gone after this.
  script::GameManager::startOptions = nullptr;
}

std::string walkthroughRunReport(const script::StartOptions& start, std::string_view program) {
  const script::StartOptions::Result& r = start.result;
  const std::string lead = std::string(program) + ": ";
  // Holds one line without the program's name, which is joined as a string and so cannot be cut
  // short by this buffer.
  char line[256];
  std::string out;
  if (!r.completed) {
    std::snprintf(line, sizeof line, "level %d not completed\n", start.level);
  } else {
    // 75 seconds prints as "1:15 (75 s)": 75 / 60 is 1 and the remainder 15 is padded to two
    // digits.
    std::snprintf(line, sizeof line, "level %d completed in %u:%02u (%u s), stars taken %u of %u, stars earned %d%s\n",
                  r.level, r.timeElapsed / 60, r.timeElapsed % 60, r.timeElapsed, r.starsCollected, r.starsTotal,
                  r.stars, r.treasure ? ", treasure taken" : "");
  }
  out += lead + line;
  if (r.decided) {
    std::snprintf(line, sizeof line, "walkthrough frames played %u, hero deaths %u\n", r.walkthroughFrames, r.deaths);
    out += lead + line;
  }
  if (r.decided) {
    std::snprintf(line, sizeof line, "final state %016llx\n", static_cast<unsigned long long>(r.stateHash));
    out += lead + line;
  }
  return out;
}

}  // namespace app
