/*
 * Each fake derives from a template that sits on top of the real interface, so code under test
 * reaches it through the normal lookup by class name. Calls go one way, into a list of strings in
 * call order; notices go the other way, only when the test triggers them. State such as readiness
 * or visibility is held in public fields that the test sets or reads directly. A test installs the
 * fake first, runs the code, then checks the list or sends a notice.
 */
#pragma once
// Scriptable stand-ins of every native extension, for tests of the layers above: each records
// its calls as text ("createBanner:unit-1") and sends notices when the test says so.
#include <memory>
#include <string>
#include <vector>

#include "runtime/extensions/AdNetwork.h"
#include "runtime/extensions/AnalyticsStartup.h"
#include "runtime/extensions/AttributionService.h"
#include "runtime/extensions/InterstitialService.h"
#include "runtime/extensions/NativeAlert.h"
#include "runtime/extensions/NativeExtensions.h"
#include "runtime/extensions/PushNotifications.h"
#include "runtime/extensions/SdkExtension.h"
#include "runtime/extensions/SocialNetwork.h"
#include "runtime/extensions/VideoAds.h"

namespace runtime {

// Inherits the interface itself, so one recorder serves every extension kind while the concrete
// fake supplies the pure virtual methods.
template <class Interface>
class FakeExtension : public Interface {
 public:
  // Oldest call first; nothing here empties it, so a test that counts calls in stages clears it
  // itself.
  std::vector<std::string> calls;

  // Dispatches a notice on this extension now.
  void notify(const std::string& type, std::string data = {}, std::string kind = {}, int code = 0,
              std::string message = {}) {
    ExtensionEvent e(type, std::move(data), std::move(kind), code, std::move(message));
    // The base class depends on the template parameter, so the inherited method is found only
    // through this->.
    this->dispatchEvent(e);
  }
  // Compares the whole text, arguments included: after createBanner("unit-1"),
  // "createBanner:unit-1" matches but "createBanner" alone does not.
  bool called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }

 protected:
  void record(std::string call) { calls.push_back(std::move(call)); }
};

class FakeAdNetwork : public FakeExtension<AdNetwork> {
 public:
  // Creating a banner sets the first flag, but loadInterstitial() leaves `loaded` alone: the test
  // sets it to decide when the ad counts as loaded.
  bool banner = false, loaded = false, bannerVisible = false;
  double x = 0, y = 0, width = 320, height = 50;
  void init(const std::string& appId) override { record("init:" + appId); }
  void createBanner(const std::string& unitId) override { banner = true; record("createBanner:" + unitId); }
  bool hasBanner() const override { return banner; }
  void loadBanner() override { record("loadBanner"); }
  void setBannerVisible(bool v) override { bannerVisible = v; record(v ? "showBanner" : "hideBanner"); }
  // The coordinates are kept in x and y and left out of the recorded text, so a test checks the
  // position through the fields.
  void setBannerPosition(double px, double py) override {
    x = px;
    y = py;
    record("placeBanner");
  }
  double bannerWidth() const override { return width; }
  double bannerHeight() const override { return height; }
  void createInterstitial(const std::string& unitId) override { record("createInterstitial:" + unitId); }
  void loadInterstitial() override { record("loadInterstitial"); }
  bool interstitialLoaded() const override { return loaded; }
  void showInterstitial() override { record("showInterstitial"); }
};

class FakeVideoAds : public FakeExtension<VideoAds> {
 public:
  // Supported but not ready by default; show() changes neither and sends no notice, so the test
  // plays out the video with notify().
  bool supported = true, ready = false;
  bool isSupported() const override { return supported; }
  void setGameId(const std::string& id) override { record("setGameId:" + id); }
  bool isReady() const override { return ready; }
  void show() override { record("show"); }
};

class FakeAnalyticsStartup : public FakeExtension<AnalyticsStartup> {
 public:
  void start() override { record("start"); }
};

class FakeAlert : public FakeExtension<NativeAlert> {
 public:
  // Alerts shown and not yet pressed; showing() is true while this is above zero.
  int open = 0;
  void show(const std::string& title, const std::string& message, const std::string& button) override {
    ++open;
    record("show:" + title + "|" + message + "|" + button);
  }
  bool showing() const override { return open > 0; }
  void press(const std::string& button = "OK") {
    // Lowered before the notice goes out, so a listener on the last alert already sees showing()
    // as false. With none open the count stays at zero, yet the notice is still sent.
    if (open > 0) --open;
    notify(BUTTON_PRESSED, button);
  }
};

class FakeAttribution : public FakeExtension<AttributionService> {
 public:
  void startTracking(const std::string& key, const std::string& appStoreId) override {
    // Both parts are written even when empty: key "k" without a store id gives "startTracking:k|".
    record("startTracking:" + key + "|" + appStoreId);
  }
  void requestConversionData() override { record("requestConversionData"); }
  void trackEvent(const std::string& name, const std::string& value) override { record("trackEvent:" + name + "|" + value); }
};

class FakeSocialNetwork : public FakeExtension<SocialNetwork> {
 public:
  void init(const std::string& appId) override { record("init:" + appId); }
  void setAppVersion(const std::string& v) override { record("setAppVersion:" + v); }
  void publishInstall(const std::string& appId) override { record("publishInstall:" + appId); }
  void openSession(const std::vector<std::string>& permissions, bool publish) override {
    std::string p;
    // Joins the permissions with commas and no spaces: "a" and "b" asked for reading are recorded
    // as "openReadSession:a,b".
    for (const auto& s : permissions) p += (p.empty() ? "" : ",") + s;
    record(std::string(publish ? "openPublishSession:" : "openReadSession:") + p);
  }
  void requestGraph(const std::string& path, const std::string& method) override {
    record("requestGraph:" + path + "|" + method);
  }
  void closeSession() override { record("closeSession"); }
  void logEvent(const std::string& name, double valueToSum, const Array& params) override {
    // std::to_string writes six decimals and only the number of parameters is kept, so "buy" with
    // 1.5 and two parameters becomes "logEvent:buy|1.500000|2".
    record("logEvent:" + name + "|" + std::to_string(valueToSum) + "|" + std::to_string(params.size()));
  }
};

class FakePushNotifications : public FakeExtension<PushNotifications> {
 public:
  // No token follows by itself; the test answers with a TOKEN or REFUSED notice.
  void registerForPush() override { record("registerForPush"); }
  void scheduleLocalNotification(int seconds, const std::string& payload) override {
    record("schedule:" + std::to_string(seconds) + "|" + payload);
  }
  void clearLocalNotifications() override { record("clearLocal"); }
};

class FakeSdkExtension : public FakeExtension<SdkExtension> {
 public:
  void startEventsSenderService(const std::string& url, const std::string& sessionId,
                                const std::string& envelope) override {
    record("startEventsSenderService:" + url + "|" + sessionId + "|" + envelope);
  }
  void launchAppRater() override { record("launchAppRater"); }
  // The id is likewise delivered only when the test sends GET_ADVERTISING_ID.
  void getAdvertisingId() override { record("getAdvertisingId"); }
  void setAnalyticsLogLevelVerbose() override { record("setAnalyticsLogLevelVerbose"); }
};

class FakeInterstitialService : public FakeExtension<InterstitialService> {
 public:
  void startSession(const std::string& appId, const std::string& signature) override {
    record("startSession:" + appId + "|" + signature);
  }
  void showInterstitial() override { record("showInterstitial"); }
};

// Registers one shared fake under its interface's class name and returns it.
template <class Fake>
std::shared_ptr<Fake> installFake(const std::string& className) {
  auto fake = std::make_shared<Fake>();
  // The factory holds its own reference, so the registry keeps the fake alive and each lookup
  // yields this same object, with its calls and listeners.
  NativeExtensions::registerClass(className, [fake] { return std::static_pointer_cast<NativeExtension>(fake); });
  return fake;
}

}  // namespace runtime
