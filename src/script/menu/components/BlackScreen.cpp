/*
 * Covers the viewport with a black layer whose alpha is tweened to dim or hide what lies beneath.
 * The constructor builds a GPU quad or a bitmap rectangle, depending on the render path. On the
 * GPU path showBackSprite swaps a transparent layer's quad for the picture once a fade in
 * completes, and puts the quad back before a fade out begins.
 */
#include "script/menu/components/BlackScreen.h"

#include "runtime/gpu/GpuQuad.h"
#include "script/Settings.h"
#include "script/menu/components/BackSprite.h"
#include "tavik/platform/display/objects/TK_GpuContainer.h"
#include "tavik/platform/tweener/TK_TweenerBase.h"

namespace script {

BlackScreen::BlackScreen(bool transparent) : transparent(transparent) {
  const double width = static_cast<int>(Settings::VIEWPORT.width);
  const double height = static_cast<int>(Settings::VIEWPORT.height);
  if (gpuMode) {
    quad_ = std::make_shared<runtime::GpuQuad>(TEXTURE_SIZE, TEXTURE_SIZE, 0x000000);
    // The 8 px texture is scaled to the viewport: 700 / 8 = 87.5 across and 525 / 8 = 65.625 down.
    quad_->setScaleX(width / TEXTURE_SIZE);
    quad_->setScaleY(height / TEXTURE_SIZE);
    if (transparent) {
      quad_->setAlpha(0.5);
      // An opaque layer leaves backSprite_ null, which makes showBackSprite do nothing for it.
      backSprite_ = std::make_shared<BackSprite>(width, height);
    }
    gpuContainer->addChild(quad_);
    return;
  }
  bmdContainer->graphics().beginFill(0x000000, transparent ? 0.5 : 1);
  bmdContainer->graphics().drawRect(0, 0, width, height);
  bmdContainer->graphics().endFill();
}

BlackScreen::~BlackScreen() {
  if (!disposed) BlackScreen::dispose();
}

void BlackScreen::dispose() {
  quad_.reset();
  backSprite_.reset();
  tavik::TK_ViewContainer::dispose();
}

void BlackScreen::showBackSprite(bool on) {
  if (!gpuMode || !backSprite_ || !gpuContainer) return;
  runtime::GpuDisplayObject* shown = on ? static_cast<runtime::GpuDisplayObject*>(backSprite_.get()) : quad_.get();
  // A parent means the wanted child is already in place, so a repeated call leaves the container
  // alone.
  if (shown->parent()) return;
  gpuContainer->removeChildren();
  gpuContainer->addChild(on ? std::static_pointer_cast<runtime::GpuDisplayObject>(backSprite_)
                            : std::static_pointer_cast<runtime::GpuDisplayObject>(quad_));
}

void BlackScreen::fadeIn(tavik::TK_TweenerBase& tweener) {
  tweener.addTween(this, {{"init_alpha", 0}, {"alpha", 1}},
                   {.time = FADE_TIME, .delay = 0, .onComplete = [this] { showBackSprite(true); }});
}

void BlackScreen::fadeOut(tavik::TK_TweenerBase& tweener) {
  showBackSprite(false);
  // No init_alpha here: a fade out that interrupts a fade in starts from the alpha reached so far.
  tweener.addTween(this, {{"alpha", 0}}, {.time = FADE_TIME, .delay = 0, .onComplete = [this] {
                                            if (parent()) removeFromParent();
                                          }});
}

}  // namespace script
