#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/Value.h"
#include "runtime/extensions/NativeExtension.h"
#include "runtime/extensions/SdkExtension.h"

namespace olvana {

// Sendra's optional native services: its own extension (background sender, app rater,
// advertising id, analytics log level) and the attribution, social, push and interstitial-ad
// extensions, each found by class name in runtime::NativeExtensions. An absent service is
// skipped. The own extension is looked up once and kept; the others are looked up at every
// call, and the instances that carry listeners are kept until this object is destroyed, which
// removes every listener it registered. Reports go through Sendra.
class NativeServices {
 public:
  NativeServices() = default;
  ~NativeServices();
  NativeServices(const NativeServices&) = delete;
  NativeServices& operator=(const NativeServices&) = delete;

  using SuccessHandler = std::function<void(const runtime::Value&)>;
  using ErrorHandler = std::function<void(const std::string&)>;

  // The SDK's own extension.
  void setSendraNE();
  bool hasSendraNE() const { return sendraNE_ != nullptr; }
  // Replaces the listeners of the two notices (a null name is skipped): the success handler
  // gets the notice's data parsed as JSON, the error handler the data text.
  void setSendraNEListeners(const char* successNotice, SuccessHandler onSuccess, const char* errorNotice,
                            ErrorHandler onError);
  void launchAppRater(std::function<void()> onShow, std::function<void(const runtime::Value&)> onClick);
  void getAdvertisingIdAsync(std::function<void(const std::string&)> callback);
  void googleAnalyticsSetLogLevelVerbose();
  void startEventsSender(const std::string& eventsUrl, const std::string& sessionId, const std::string& envelopeJson);

  // Start-up, run by Sendra after init in this order.
  void startAttribution(const std::string& developerKey, const std::optional<std::string>& appstoreId);
  void startSocial(const std::string& gameVersion);
  void startPush();
  void startAdvertisingId();
  // When a configuration reply was applied.
  void startChartboostSession(const std::optional<std::string>& appId, const std::optional<std::string>& signature);

  void reportAppsFlyerEvent(const std::string& eventName, const std::string& eventValue);
  bool isUsingFB() const;
  void fbLogin(const std::string& permissionsKind, const std::vector<std::string>& permissions);
  void fbLogout();
  void reportFBEvent(const std::string& eventName, double valueToSum, const runtime::Array& params);
  std::optional<std::string> setLocalNotification(int seconds, const std::string& body, double badge,
                                                  const std::string& custom);
  void cancelLocalNotification(const std::string& msgId);
  void showInterstitial();

  std::optional<std::string> FBAppId;
  // Local notifications not yet due: id -> [due time in Unix ms, payload JSON text].
  runtime::Value localNotificationsMemory = runtime::Record{};
  // The attribution service's conversion data (a record, empty until it arrives).
  runtime::Value appsflyerConversionData = runtime::Record{};

 private:
  struct Listening {
    std::shared_ptr<runtime::NativeExtension> extension;
    std::string type;
    runtime::EventListener listener;
  };
  void listen(const std::shared_ptr<runtime::NativeExtension>& extension, const std::string& type,
              std::function<void(runtime::Event&)> handler);
  void unlisten(const std::shared_ptr<runtime::NativeExtension>& extension, const std::string& type);
  void fbAuthCallback(bool success, bool cancelled, const std::string& error);
  void onPushToken(const std::string& token);
  void onPushReceived(const std::string& data);
  void storeMemory();

  std::shared_ptr<runtime::SdkExtension> sendraNE_;
  std::vector<Listening> listening_;
};

}  // namespace olvana
