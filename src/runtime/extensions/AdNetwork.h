#pragma once
#include <string>

#include "runtime/extensions/NativeExtension.h"

namespace runtime {

// A banner and interstitial ad network. Notices carry the kind of ad (BANNER or INTERSTITIAL):
// "adLoaded", "adFailed" (message), "adOpened", "adClosed", "adLeftApplication".
class AdNetwork : public NativeExtension {
 public:
  static constexpr const char* kClassName = "runtime.extensions.AdNetwork";
  static constexpr const char* AD_LOADED = "adLoaded";
  static constexpr const char* AD_FAILED = "adFailed";
  static constexpr const char* AD_OPENED = "adOpened";
  static constexpr const char* AD_CLOSED = "adClosed";
  static constexpr const char* AD_LEFT_APPLICATION = "adLeftApplication";
  static constexpr const char* BANNER = "banner";
  static constexpr const char* INTERSTITIAL = "interstitial";

  virtual void init(const std::string& appId) = 0;
  // The banner in the network's standard size; its steps do nothing until it is created.
  virtual void createBanner(const std::string& unitId) = 0;
  virtual bool hasBanner() const = 0;
  virtual void loadBanner() = 0;  // with a fresh ad request
  virtual void setBannerVisible(bool visible) = 0;
  virtual void setBannerPosition(double x, double y) = 0;  // screen pixels
  virtual double bannerWidth() const = 0;                  // as the network reports it
  virtual double bannerHeight() const = 0;

  virtual void createInterstitial(const std::string& unitId) = 0;
  virtual void loadInterstitial() = 0;
  virtual bool interstitialLoaded() const = 0;
  virtual void showInterstitial() = 0;
};

}  // namespace runtime
