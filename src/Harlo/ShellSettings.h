#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace harlo {

// The shell's settings: the remote configuration's addresses, the app store's web address, the
// game movie's main class and the ad networks' built-in ids. Addresses are https, or plain http
// on a loopback address only.
struct ShellSettings {
  static constexpr const char* kIosConfigUrl = "https://config.rollquest.game/shell/ios.json";
  static constexpr const char* kAndroidConfigUrl = "https://config.rollquest.game/shell/android.json";
  static constexpr const char* kStoreUrl = "https://store.rollquest.game";
  static constexpr const char* kStorePath = "/store/apps/details?id=";

  // The configuration document read on iOS, and the one read on every other system (empty on a
  // desktop: the request fails at once and changes nothing).
  std::string iosConfigUrl = kIosConfigUrl;
  std::string otherConfigUrl;
  double configTimeoutMs = 30000;
  // The store's web address; product pages are this + kStorePath + a bundle id.
  std::string storeUrl = kStoreUrl;
  // The class name under which the program registers the game movie's main class.
  std::string gameMovieClass = "DovraPreloader";

  // The publisher's ids at the banner and video networks, used without a configuration.
  std::string unityAdsID = "rq-video-2041";
  std::string appID = "rq-ads-app-2041";
  std::string bannerID = "rq-banner-2041";
  std::string interID = "rq-inter-2041";
  // The networks' sample unit ids of test mode: one pair for Android, one for every other system.
  std::string sampleBannerAndroid = "sample-banner-android";
  std::string sampleInterAndroid = "sample-interstitial-android";
  std::string sampleBannerOther = "sample-banner-ios";
  std::string sampleInterOther = "sample-interstitial-ios";

  // The full screen in px on Android (banner placement); 0 takes the stage's size.
  int fullScreenWidth = 0;
  int fullScreenHeight = 0;
  // The wall clock of the ad pacing in Unix ms; empty: the system clock.
  std::function<std::int64_t()> clock;
  // The more-games strip's draw of an index from 0 to n - 1; empty: a uniform random draw.
  std::function<int(int)> drawIndex;

  // The defaults for the system that `os` reports, with $ROLLQUEST_SHELL_CONFIG_URL (which
  // replaces both configuration addresses) applied.
  static ShellSettings defaults();
  // The configuration address of the running system.
  const std::string& configUrl() const;
  // The store's product page for a bundle id; none (with a trace) for an id that is not
  // [A-Za-z0-9._-]{1,150} or a store address that is not https.
  std::optional<std::string> storePage(const std::string& bundleId) const;
  std::int64_t now() const;

  // An https URL, or a plain http URL on a loopback address, without blanks or user information.
  static bool usableUrl(const std::string& url);
  // [A-Za-z0-9._-]{1,150}: the only ids the shell takes from outside.
  static bool validId(const std::string& id);
};

}  // namespace harlo
