#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Harlo/ShellConfig.h"
#include "Harlo/ShellSettings.h"
#include "runtime/Event.h"

namespace runtime {
class AdNetwork;
class SharedObject;
class Stage;
class VideoAds;
}  // namespace runtime

namespace harlo {

// The phone's ads: a banner and interstitials of the banner network, videos of the video network
// (each found by class name among the native extensions; an absent network is skipped). Made once
// the configuration request has ended, with the document's `ads` (or the built-in values of the
// settings when there is no document or it has no `ads`). A full-screen ad hides the banner, which
// stays hidden until the ad ends, whatever the game asks meanwhile; on
// iOS "Stop_Game" goes out on the stage before it is shown, and every end of it (closed,
// completed, skipped or failed) puts the banner back to the wish and raises "Resume_Game".
// The pacing keeps the last show time (Unix ms) as `timeShow` in the store "gameProject".
// Main thread; the stage outlives the manager.
class AdMgr {
 public:
  static constexpr const char* STORE = "gameProject";

  AdMgr(runtime::Stage& stage, const ShellConfig* document, const ShellSettings& settings);
  ~AdMgr();
  AdMgr(const AdMgr&) = delete;
  AdMgr& operator=(const AdMgr&) = delete;

  // The banner visible (when the network has one) and the wish on; neither loads anything.
  void showBanner();
  void hideBanner();
  // A video or an interstitial, when more than `timeWait` whole seconds have passed since the
  // last show (the first call on an installation only starts the clock; a clock set back before
  // the last show starts it again).
  void showInterstitial();

  std::string unityAdsID, appID, bannerID, interID;
  std::int32_t timeWait = 0;
  bool isShow = false;
  bool isShowBannerOnTop = false;
  double offsetBanner = 0;
  bool isShowBanner = true;   // the banner wish
  bool bannerLoaded = false;  // the banner's one retry is used
  bool interLoaded = false;   // the interstitial's one retry is used
  runtime::SharedObject* saveDataObject = nullptr;

 private:
  enum class FullScreen { None, Video, Interstitial };
  void initAdmob();
  void initUnityAds();
  void loadBanner();
  void loadInterstitial();
  void setBannerPosition();
  void onShowInterstitial();
  void setBannerVisible(bool visible);
  void storeShowTime(std::int64_t now);
  void endFullScreen();
  void raise(const char* type);

  void onAdClosed(runtime::Event&);
  void onAdFailed(runtime::Event&);
  void onAdLeftApplication(runtime::Event&);
  void onAdLoaded(runtime::Event&);
  void onAdOpened(runtime::Event&);
  void onVideoStarted(runtime::Event&);
  void onVideoCompleted(runtime::Event&);
  void onVideoClosed(runtime::Event&);

  runtime::Stage& stage_;
  std::shared_ptr<const bool> stageAlive_;
  ShellSettings settings_;
  std::shared_ptr<runtime::AdNetwork> admob_;
  std::shared_ptr<runtime::VideoAds> unityAds_;
  bool videoOn_ = false;
  FullScreen fullScreen_ = FullScreen::None;
};

}  // namespace harlo
