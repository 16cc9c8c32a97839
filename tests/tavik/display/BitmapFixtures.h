#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/display/TK_ClipController.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

// Pictures filed straight into the asset store, as the rasteriser would leave them.
namespace fixtures {

// A frame of solid `argb` at `rect` (its size is the bitmap's).
inline std::shared_ptr<tavik::TK_BmdTexture> solidFrame(std::uint32_t argb, runtime::Rectangle rect) {
  auto bmd = std::make_shared<runtime::BitmapData>(static_cast<int>(rect.width), static_cast<int>(rect.height), true,
                                                   argb);
  return std::make_shared<tavik::TK_BmdTexture>(bmd, rect);
}

// Frame n of a clip is solid grey n (0xFF0n0n0n-ish), so the frame shown can be read back.
inline std::uint32_t frameColour(int n) { return 0xFF000000u | static_cast<std::uint32_t>(n * 0x0A0A0A); }

// Registers the library class of that name as the art library's resolver makes it (its factory
// draws the symbol's art where the library has it), so that a later test rendering the real art
// finds the class as the game does.
inline const runtime::ClassInfo& addArtClass(const std::string& name) {
  return runtime::ClassRegistry::instance().add(
      {name, runtime::ClassRegistry::shortNameOf(name), "",
       runtime::DisplayObjectFactory([name]() -> std::shared_ptr<runtime::DisplayObject> {
         return runtime::VectorClip::create(name);
       }),
       true});
}

// Registers a library class of that name (addArtClass) and stores `frames` frames of w x h at (x, y).
inline const runtime::ClassInfo& addPicture(const std::string& name, int frames = 1, double w = 20, double h = 10,
                                            double x = 0, double y = 0) {
  const runtime::ClassInfo& cls = addArtClass(name);
  auto asset = std::make_shared<tavik::TK_Asset>(
      name, frames > 1 ? tavik::TK_SpriteType::BITMAP_CLIP : tavik::TK_SpriteType::BITMAP_SPRITE);
  for (int i = 1; i <= frames; ++i) asset->frames->push_back(solidFrame(frameColour(i), {x, y, w, h}));
  tavik::TK_BmdAssets::addAsset(asset);
  return cls;
}

// The 1-based frame whose colour the texture carries (0 when none).
inline int frameNumber(const std::shared_ptr<tavik::TK_BmdTexture>& t) {
  if (!t || !t->bitmapData) return 0;
  std::uint32_t c = t->bitmapData->getPixel32(0, 0);
  return static_cast<int>((c & 0xFF) / 0x0A);
}

// A root view on a stage under a clip controller; tick() is one update of the controller.
struct ControlledStage {
  ControlledStage() {
    stage->addChild(root->bmdContainer);
    controller = new tavik::TK_ClipController(root);
  }
  ~ControlledStage() {
    controller->dispose();
    delete controller;
    root->removeAll(true);
    root->dispose();
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) controller->update();
  }

  std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
  tavik::TK_ViewContainer* root = tavik::TK_ViewContainer::create();
  tavik::TK_ClipController* controller = nullptr;
};

}  // namespace fixtures
