#include "app/ShellStart.h"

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
#include "script/main/DovraPreloader.h"
#include "tavik/platform/display/views/TK_View.h"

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

std::shared_ptr<runtime::Stage> ShellStart::makeStage(bool shell, bool gpu) {
  runtime::VectorClip::installClassResolver();
  // The game reaches the operations SDK only through its sponsor facade.
  static OlvanaSendra sdk;
  script::Dovra::connect(&sdk);
  auto stage = shell ? std::make_shared<runtime::Stage>(harlo::HarloMain::kStageWidth, harlo::HarloMain::kStageHeight)
                     : std::make_shared<runtime::Stage>();
  runtime::AlertOverlay::install(stage);
  // The shell and its buttons stay on top of the GPU layer, in the same window.
  if (gpu) {
    tavik::TK_View::gpuMode = true;
    runtime::GpuStage::start(*stage);
  }
  return stage;
}

void ShellStart::startShell(const std::shared_ptr<runtime::Stage>& stage, const std::string& emulateOs) {
  if (!emulateOs.empty()) harlo::os::useVersionText(emulateOs + " 1.0");
  if (harlo::os::isMobile()) harlo::SimulatedAds::install(stage);
  harlo::ShellSettings settings = harlo::ShellSettings::defaults();
  registerGameMovie(settings.gameMovieClass);
  MainBuild::registerHost(settings);
  stage->addChild(std::make_shared<MainBuild>());
}

void ShellStart::stop(runtime::Stage& stage) {
  stage.removeChildren();
  harlo::SimulatedAds::uninstall();
  runtime::GpuStage::stop();
}

}  // namespace app
