// rollquest: the game's executable. Picks the window or the headless host from the command line and
// starts the game movie (or a development test scene).
#include <cstdio>
#include <memory>
#include <string>

#include "app/OlvanaSendra.h"
#include "app/TestScene.h"
#include "runtime/DesktopHost.h"
#include "runtime/Errors.h"
#include "runtime/HeadlessHost.h"
#include "runtime/HostOptions.h"
#include "runtime/Log.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "runtime/extensions/AlertOverlay.h"
#include "runtime/gpu/GpuStage.h"
#include "script/branding/Dovra.h"
#include "script/main/DovraPreloader.h"
#include "tavik/platform/display/views/TK_View.h"

int main(int argc, char** argv) {
  std::string error;
  auto options = runtime::HostOptions::parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "rollquest: %s\n%s", error.c_str(), runtime::HostOptions::usage());
    return 2;
  }
  runtime::VectorClip::installClassResolver();
  // The game reaches the operations SDK only through its sponsor facade.
  static app::OlvanaSendra sdk;
  script::Dovra::connect(&sdk);
  auto stage = std::make_shared<runtime::Stage>();
  runtime::AlertOverlay::install(stage);
  // The GPU display layer, when asked for, is chosen before the first view is made and drawn
  // over the display list in the same window.
  if (options->gpu) {
    tavik::TK_View::gpuMode = true;
    runtime::GpuStage::start(*stage);
  }
  std::unique_ptr<app::TestScene> scene;
  try {
    if (!options->scene.empty()) {
      scene = std::make_unique<app::TestScene>(*stage, options->scene);
    } else {
      stage->addChild(std::make_shared<script::DovraPreloader>());
    }
  } catch (const runtime::Error& e) {
    std::fprintf(stderr, "rollquest: %s\n", e.what());
    return 1;
  }

  bool ok = false;
  bool ran = false;
  if (!options->headless) {
    runtime::DesktopHost desktop(*stage);
    if (desktop.open(error)) {
      ok = desktop.run(options->frames, options->screenshot, error);
      ran = true;
    } else {
      runtime::trace("rollquest: " + error + "; running without a window");
    }
  }
  if (!ran) {
    runtime::HeadlessHost headless(*stage);
    ok = headless.run(options->frames > 0 ? options->frames : 1, options->screenshot, error);
  }
  scene.reset();
  runtime::GpuStage::stop();
  if (!ok) {
    std::fprintf(stderr, "rollquest: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
