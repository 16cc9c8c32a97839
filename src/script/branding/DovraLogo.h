#pragma once
#include <memory>
#include <string>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/PictureLoader.h"
#include "runtime/Sprite.h"

namespace script {

// The sponsor logo. The game carries it and never builds one: add() places nothing. Built, it
// loads the logo picture (PNG or JPEG, never code) from the hosting page's "getLogoUrl" when a
// script bridge gives an https address, else from `endpoint`; once loaded the logo is scaled by
// its size name, centred on the target's origin and added to it, pressing it opens the store page
// (pointer over: the target at 1.025 and the logo 20 brighter), and then it is hidden. A failed
// load adds nothing. Made with std::make_shared, as every display object; the target is held
// weakly; main thread.
class DovraLogo : public runtime::Sprite {
 public:
  // Deployment setting: where the logo is loaded from without a hosting page (https; plain http
  // only to this machine).
  static inline std::string endpoint = "https://www.rollquest.game/sponsor/logo.png";

  // Does nothing.
  static void add(runtime::DisplayObjectContainer* target, const std::string& size = "medium", bool enabled = true);
  // "small" 0.5, "medium" 0.6, "large" 0.75, any other name 1.
  static double scaleOf(const std::string& size);

  DovraLogo(const std::shared_ptr<runtime::DisplayObjectContainer>& target, std::string size, bool enabled = true);
  ~DovraLogo() override;

 private:
  void onLoaded(runtime::Event&);
  void onFailed(runtime::Event&);
  void onOver(runtime::Event&);
  void onOut(runtime::Event&);
  void onPress(runtime::Event&);

  std::weak_ptr<runtime::DisplayObjectContainer> target_;
  std::string size_;
  bool enabled_;
  runtime::PictureLoader loader_;
  std::shared_ptr<runtime::DisplayObject> logo_;
};

}  // namespace script
