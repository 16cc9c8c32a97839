/*
 * Runs the phone's banner, its paced full-screen ads and the stage events that stop and resume the
 * game around them. The constructor settles the ids, finds the networks, registers the listeners
 * and requests the first ads, so the load calls must come after the network set-up. A show request
 * passes the stored time check, then takes a ready video, else a loaded interstitial, else asks
 * for one to be loaded. `fullScreen_` records what is up and `isShowBanner` what the game wants;
 * the network callbacks bring both back together in endFullScreen().
 */
#include "Harlo/AdMgr.h"

#include <cmath>

#include "Harlo/GameEvent.h"
#include "Harlo/os.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"
#include "runtime/Stage.h"
#include "runtime/extensions/AdNetwork.h"
#include "runtime/extensions/ExtensionEvent.h"
#include "runtime/extensions/NativeExtensions.h"
#include "runtime/extensions/VideoAds.h"

namespace harlo {

using runtime::AdNetwork;
using runtime::delegate;
using runtime::VideoAds;

namespace {
// Gives an empty string for an event that carries no kind; the handlers below then treat it as not
// being the banner's.
std::string kindOf(runtime::Event& e) {
  auto* x = dynamic_cast<runtime::ExtensionEvent*>(&e);
  return x ? x->kind : std::string();
}
}  // namespace

AdMgr::AdMgr(runtime::Stage& stage, const ShellConfig* document, const ShellSettings& settings)
    : unityAdsID(settings.unityAdsID), appID(settings.appID), bannerID(settings.bannerID), interID(settings.interID),
      stage_(stage), stageAlive_(stage.lifeToken()), settings_(settings) {
  // Without `ads` in the document, `isShow` stays false: no banner is requested here and
  // onShowInterstitial() shows nothing, although an interstitial is still requested when `interID`
  // is set.
  if (document && document->hasAds) {
    const ShellConfig::Ads& ads = document->ads;
    unityAdsID = ads.unityAdsID;
    appID = ads.appID;
    // Test mode swaps only the banner and interstitial ids for the platform's samples; the app id
    // and the video id remain the document's.
    if (ads.isTest) {
      bannerID = os::isAndroid() ? settings.sampleBannerAndroid : settings.sampleBannerOther;
      interID = os::isAndroid() ? settings.sampleInterAndroid : settings.sampleInterOther;
    } else {
      bannerID = ads.bannerID;
      interID = ads.interID;
    }
    timeWait = ads.timeWait;
    isShow = ads.isShow;
    offsetBanner = ads.offsetBanner;
    isShowBannerOnTop = ads.isTop;
  }
  saveDataObject = runtime::SharedObject::getLocal(STORE);
  unityAds_ = runtime::NativeExtensions::find<VideoAds>(VideoAds::kClassName);
  bannerLoaded = false;
  interLoaded = false;
  // This must precede the load calls below, which do nothing while `admob_` is null and, for the
  // banner, until one has been created.
  initAdmob();
  initUnityAds();
  if (isShow && !bannerID.empty()) loadBanner();
  if (!interID.empty()) loadInterstitial();
}

AdMgr::~AdMgr() {
  if (admob_) {
    admob_->removeEventListener(AdNetwork::AD_CLOSED, delegate<&AdMgr::onAdClosed>(this));
    admob_->removeEventListener(AdNetwork::AD_FAILED, delegate<&AdMgr::onAdFailed>(this));
    admob_->removeEventListener(AdNetwork::AD_LEFT_APPLICATION, delegate<&AdMgr::onAdLeftApplication>(this));
    admob_->removeEventListener(AdNetwork::AD_LOADED, delegate<&AdMgr::onAdLoaded>(this));
    admob_->removeEventListener(AdNetwork::AD_OPENED, delegate<&AdMgr::onAdOpened>(this));
  }
  // `videoOn_` is set only after the video listeners were added, so it also tells that `unityAds_`
  // is not null.
  if (videoOn_) {
    unityAds_->removeEventListener(VideoAds::VIDEO_STARTED, delegate<&AdMgr::onVideoStarted>(this));
    unityAds_->removeEventListener(VideoAds::VIDEO_COMPLETED, delegate<&AdMgr::onVideoCompleted>(this));
    unityAds_->removeEventListener(VideoAds::VIDEO_CLOSED, delegate<&AdMgr::onVideoClosed>(this));
  }
}

void AdMgr::initAdmob() {
  admob_ = runtime::NativeExtensions::find<AdNetwork>(AdNetwork::kClassName);
  if (!admob_) {
    runtime::trace("AdMgr: no banner network on this system");
    return;
  }
  // The listeners go on before the banner and the interstitial are created, so an event raised by
  // the creation or by a later load finds its handler.
  admob_->init(appID);
  admob_->addEventListener(AdNetwork::AD_CLOSED, delegate<&AdMgr::onAdClosed>(this));
  admob_->addEventListener(AdNetwork::AD_FAILED, delegate<&AdMgr::onAdFailed>(this));
  admob_->addEventListener(AdNetwork::AD_LEFT_APPLICATION, delegate<&AdMgr::onAdLeftApplication>(this));
  admob_->addEventListener(AdNetwork::AD_LOADED, delegate<&AdMgr::onAdLoaded>(this));
  admob_->addEventListener(AdNetwork::AD_OPENED, delegate<&AdMgr::onAdOpened>(this));
  admob_->createBanner(bannerID);
  admob_->createInterstitial(interID);
}

void AdMgr::initUnityAds() {
  // Returning here leaves `videoOn_` false, and onShowInterstitial() then goes straight to the
  // banner network's interstitial.
  if (!unityAds_ || !unityAds_->isSupported() || unityAdsID.empty()) return;
  unityAds_->setGameId(unityAdsID);
  unityAds_->addEventListener(VideoAds::VIDEO_STARTED, delegate<&AdMgr::onVideoStarted>(this));
  unityAds_->addEventListener(VideoAds::VIDEO_COMPLETED, delegate<&AdMgr::onVideoCompleted>(this));
  unityAds_->addEventListener(VideoAds::VIDEO_CLOSED, delegate<&AdMgr::onVideoClosed>(this));
  videoOn_ = true;
}

void AdMgr::loadBanner() {
  if (admob_ && admob_->hasBanner()) admob_->loadBanner();
}

void AdMgr::loadInterstitial() {
  if (admob_) admob_->loadInterstitial();
}

// No banner shows while a full-screen ad is up; the wish is applied when the ad ends.
void AdMgr::setBannerVisible(bool visible) {
  // Only showing is refused during a full-screen ad; hiding goes through at any time.
  if (visible && fullScreen_ != FullScreen::None) return;
  if (admob_ && admob_->hasBanner()) admob_->setBannerVisible(visible);
}

void AdMgr::showBanner() {
  // The call may be refused during an ad, but the wish is still recorded on the next line, and
  // endFullScreen() reads it later.
  setBannerVisible(true);
  isShowBanner = true;
}

void AdMgr::hideBanner() {
  setBannerVisible(false);
  isShowBanner = false;
}

void AdMgr::setBannerPosition() {
  if (!admob_ || !admob_->hasBanner()) return;
  double w = stage_.stageWidth(), h = stage_.stageHeight();
  // On Android a full-screen size from the settings replaces the stage's size, but only when both
  // of its sides are positive.
  if (os::isAndroid() && settings_.fullScreenWidth > 0 && settings_.fullScreenHeight > 0) {
    w = settings_.fullScreenWidth;
    h = settings_.fullScreenHeight;
  }
  double bw = admob_->bannerWidth(), bh = admob_->bannerHeight();
  // Centres the banner, then shifts it by `offsetBanner` banner widths. With w = 936, h = 525 and
  // a 320 x 50 banner, offset 0 gives x = 468 - 160 = 308 and a bottom y of 475; offset 0.5 moves
  // x to 468.
  double x = w / 2 - bw / 2 + offsetBanner * bw;
  double y = isShowBannerOnTop ? 0 : h - bh;
  admob_->setBannerPosition(x, y);
}

void AdMgr::storeShowTime(std::int64_t now) {
  // The store holds numbers as doubles, which keep Unix milliseconds exact; showInterstitial()
  // converts back.
  saveDataObject->data()["timeShow"] = static_cast<double>(now);
  saveDataObject->flush();
}

void AdMgr::showInterstitial() {
  std::int64_t now = settings_.now();
  const runtime::Value* stored = saveDataObject->data().get("timeShow");
  std::int64_t last = now;
  // A missing, non-numeric or non-finite value counts as no earlier show. The finite test matters
  // because converting NaN or infinity to an integer is undefined.
  if (stored && stored->isNumber() && std::isfinite(stored->asNumber())) {
    last = static_cast<std::int64_t>(stored->asNumber());
  } else {
    storeShowTime(now);
  }
  std::int64_t elapsedMs = now - last;
  // A stored time in the future would otherwise block ads until the clock caught up with it.
  if (elapsedMs < 0) {
    runtime::trace("AdMgr: the clock stands before the last show; the pacing starts again from now");
    storeShowTime(now);
    elapsedMs = 0;
  }
  // Whole seconds, compared strictly: with `timeWait` 30, 30,999 ms gives 30 and shows nothing,
  // while 31,000 ms gives 31 and goes on.
  std::int64_t elapsed = elapsedMs / 1000;
  if (elapsed > timeWait) onShowInterstitial();
}

void AdMgr::onShowInterstitial() {
  if (!isShow) return;
  if (videoOn_ && unityAds_->isReady()) {
    if (os::isIos()) raise(GameEvent::STOP_GAME);
    setBannerVisible(false);
    // The state is set before show(), so a callback that arrives during the call already sees the
    // ad as up and the banner stays hidden.
    fullScreen_ = FullScreen::Video;
    unityAds_->show();
    // The wait is counted from the start of an ad, not from its end.
    storeShowTime(settings_.now());
  } else if (admob_ && admob_->interstitialLoaded()) {
    setBannerVisible(false);
    if (os::isIos()) raise(GameEvent::STOP_GAME);
    fullScreen_ = FullScreen::Interstitial;
    admob_->showInterstitial();
    storeShowTime(settings_.now());
  } else {
    // Nothing was shown, so the show time is left alone and the next request can try again without
    // a new wait.
    loadInterstitial();
  }
}

void AdMgr::raise(const char* type) {
  // The token is read before `stage_` is touched, because a network callback may come after the
  // stage is gone.
  if (!*stageAlive_) return;
  runtime::Event e(type);
  stage_.dispatchEvent(e);
}

void AdMgr::endFullScreen() {
  // This comes first: setBannerVisible() would refuse to show the banner while the state still
  // names an ad.
  fullScreen_ = FullScreen::None;
  setBannerVisible(isShowBanner);
  raise(GameEvent::RESUME_GAME);
}

void AdMgr::onAdClosed(runtime::Event& e) {
  // A closed banner never stopped the game, so it must not resume it.
  if (kindOf(e) == AdNetwork::BANNER) return;
  endFullScreen();
  // Fetches the next interstitial now, so that it can be ready when the pacing next allows one.
  loadInterstitial();
}

void AdMgr::onAdFailed(runtime::Event& e) {
  auto* x = dynamic_cast<runtime::ExtensionEvent*>(&e);
  runtime::trace("AdMgr: " + kindOf(e) + " ad failed: " + (x ? x->message : std::string()));
  if (kindOf(e) == AdNetwork::BANNER) {
    // Each kind is reloaded once after a failure; the flag is not cleared again, so repeated
    // failures cannot loop.
    if (!bannerLoaded) loadBanner();
    bannerLoaded = true;
    return;
  }
  // A failure while merely loading leaves the game alone; only an interstitial marked as being
  // shown needs the banner and the game brought back. A running video is not ended by it either.
  if (fullScreen_ == FullScreen::Interstitial) endFullScreen();
  if (!interLoaded) loadInterstitial();
  interLoaded = true;
}

void AdMgr::onAdLeftApplication(runtime::Event&) {}

void AdMgr::onAdLoaded(runtime::Event& e) {
  // The position depends on the banner's own width and height, so it is worked out once the banner
  // has loaded.
  if (kindOf(e) == AdNetwork::BANNER) setBannerPosition();
}

void AdMgr::onAdOpened(runtime::Event& e) {
  if (kindOf(e) != AdNetwork::BANNER) setBannerVisible(false);
}

void AdMgr::onVideoStarted(runtime::Event&) { setBannerVisible(false); }

void AdMgr::onVideoCompleted(runtime::Event&) { endFullScreen(); }

void AdMgr::onVideoClosed(runtime::Event&) {
  runtime::trace("AdMgr: the video ended without completing");
  endFullScreen();
}

}  // namespace harlo
