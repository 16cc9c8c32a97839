/*
 * Connects the operations SDK to the platform's native extensions. Apart from the SDK's own
 * extension, which is kept once found, a service is looked up by class name on each call, and a
 * method whose extension is absent returns without using it, in some cases with a log line.
 * Requests are plain calls and answers come back as extension events, so a handler is registered
 * through listen() before the request that it answers. What has to outlast the run, such as the
 * push token and the pending local notifications, goes into the shared store.
 */
#include "com/olvana/NativeServices.h"

#include <algorithm>
#include <cmath>

#include "com/olvana/Sendra.h"
#include "com/olvana/SendraClock.h"
#include "com/olvana/SendraLogger.h"
#include "runtime/DateFormat.h"
#include "runtime/Json.h"
#include "runtime/SharedObject.h"
#include "runtime/extensions/AttributionService.h"
#include "runtime/extensions/InterstitialService.h"
#include "runtime/extensions/NativeExtensions.h"
#include "runtime/extensions/PushNotifications.h"
#include "runtime/extensions/SocialNetwork.h"

namespace olvana {
namespace {
using runtime::Value;

runtime::SharedObject& store() { return *runtime::SharedObject::getLocal(Sendra::STORE); }

// Null for an event that is not an extension event; the handlers check for that before reading its
// fields.
const runtime::ExtensionEvent* noticeOf(runtime::Event& e) { return dynamic_cast<runtime::ExtensionEvent*>(&e); }

std::string dataOf(runtime::Event& e) {
  const runtime::ExtensionEvent* n = noticeOf(e);
  return n ? n->data : std::string();
}

// Gives the log a length in place of an id, token or payload: 32 characters become "(32
// characters)".
std::string sizeOf(const std::string& text) {
  std::string out = "(";
  out.append(std::to_string(text.size())).append(" characters)");
  return out;
}

template <class T>
std::shared_ptr<T> find(const char* className) {
  return runtime::NativeExtensions::find<T>(className);
}
}  // namespace

NativeServices::~NativeServices() {
  // Handlers may capture `this`, and the extension is shared and can live longer, so a listener
  // left behind would call into a destroyed object.
  for (auto& l : listening_) l.extension->removeEventListener(l.type, l.listener);
}

void NativeServices::listen(const std::shared_ptr<runtime::NativeExtension>& extension, const std::string& type,
                            std::function<void(runtime::Event&)> handler) {
  // Replaces, not adds: without this a second fbLogin() would leave two handlers, and one login
  // result would be handled twice.
  unlisten(extension, type);
  Listening l{extension, type, runtime::EventListener::closure(std::move(handler))};
  extension->addEventListener(type, l.listener);
  // The listener is kept because unlisten() and the destructor hand the same one back to
  // removeEventListener().
  listening_.push_back(std::move(l));
}

void NativeServices::unlisten(const std::shared_ptr<runtime::NativeExtension>& extension, const std::string& type) {
  // The predicate also detaches each match from its extension; erase() then drops the entries.
  auto it = std::remove_if(listening_.begin(), listening_.end(), [&](const Listening& l) {
    if (l.extension != extension || l.type != type) return false;
    l.extension->removeEventListener(l.type, l.listener);
    return true;
  });
  listening_.erase(it, listening_.end());
}

// --- The SDK's own extension ---

void NativeServices::setSendraNE() {
  // A failed lookup leaves the pointer empty, so a later call tries again.
  if (!sendraNE_) sendraNE_ = find<runtime::SdkExtension>(runtime::SdkExtension::kClassName);
}

void NativeServices::setSendraNEListeners(const char* successNotice, SuccessHandler onSuccess, const char* errorNotice,
                                          ErrorHandler onError) {
  // For each slot, a null notice name leaves the present listener alone, while a name with an
  // empty handler just removes it. The success handler receives parsed JSON, the error handler the
  // raw text.
  if (!sendraNE_) return;
  if (successNotice) {
    unlisten(sendraNE_, successNotice);
    if (onSuccess) {
      std::string name = successNotice;
      listen(sendraNE_, name, [name, onSuccess](runtime::Event& e) {
        SendraLogger::verbose("Sendra native notice:", name);
        std::optional<Value> data = runtime::Json::parseValue(dataOf(e));
        // Text that does not parse still reaches the handler, as a null value.
        onSuccess(data ? *data : Value());
      });
    }
  }
  if (errorNotice) {
    unlisten(sendraNE_, errorNotice);
    if (onError) {
      std::string name = errorNotice;
      listen(sendraNE_, name, [name, onError](runtime::Event& e) {
        SendraLogger::verbose("Sendra native notice:", name);
        onError(dataOf(e));
      });
    }
  }
}

void NativeServices::launchAppRater(std::function<void()> onShow, std::function<void(const Value&)> onClick) {
  // Relies on an earlier setSendraNE(); unlike getAdvertisingIdAsync(), it does not look the
  // extension up itself.
  if (!sendraNE_) {
    SendraLogger::error("Sendra Native Extension is required for this function");
    return;
  }
  // The error slot carries the show notice here, which is no failure: its handler ignores the text
  // and only reports the event. Both listeners are in place before the rater is launched.
  setSendraNEListeners(
      runtime::SdkExtension::APP_RATER_CLICKED,
      [onClick](const Value& record) {
        // Only `clicked` is reported, as null when the record lacks it; onClick gets the whole
        // record.
        Value params = runtime::Record{};
        const Value* clicked = record.get("clicked");
        params["clicked"] = clicked ? *clicked : Value();
        Sendra::reportEvent("rate_app_clicked", params);
        if (onClick) onClick(record);
      },
      runtime::SdkExtension::APP_RATER_SHOW,
      [onShow](const std::string&) {
        Sendra::reportEvent("rate_app_show");
        if (onShow) onShow();
      });
  sendraNE_->launchAppRater();
}

void NativeServices::getAdvertisingIdAsync(std::function<void(const std::string&)> callback) {
  setSendraNE();
  if (!sendraNE_) {
    SendraLogger::verbose("Sendra Native Extension is required for getAdvertisingIdAsync");
    return;
  }
  // The error slot is used because it passes the text on unparsed. The null success name leaves
  // other listeners in place.
  setSendraNEListeners(nullptr, {}, runtime::SdkExtension::GET_ADVERTISING_ID, std::move(callback));
  sendraNE_->getAdvertisingId();
}

void NativeServices::googleAnalyticsSetLogLevelVerbose() {
  setSendraNE();
  if (sendraNE_ && Sendra::platform() == "Android") sendraNE_->setAnalyticsLogLevelVerbose();
}

void NativeServices::startEventsSender(const std::string& eventsUrl, const std::string& sessionId,
                                       const std::string& envelopeJson) {
  // Uses the extension only if it was found before; otherwise the call is dropped without a log
  // line.
  if (sendraNE_) sendraNE_->startEventsSenderService(eventsUrl, sessionId, envelopeJson);
}

void NativeServices::startAdvertisingId() {
  // The flag lives in the store, so the id is reported once per store and not once per run. An
  // empty answer returns below without setting it, and the next start asks again.
  if (store().data().get("advertisingIdReported")) return;
  getAdvertisingIdAsync([](const std::string& id) {
    if (id.empty()) return;
    SendraLogger::verbose("Advertising id received", sizeOf(id));
    Value params = runtime::Record{};
    params["advertising_id"] = id;
    Sendra::reportEvent("advertising_id_received", params);
    store().data()["advertisingIdReported"] = true;
    store().flush();
  });
}

// --- Attribution ---

void NativeServices::startAttribution(const std::string& developerKey, const std::optional<std::string>& appstoreId) {
  auto service = find<runtime::AttributionService>(runtime::AttributionService::kClassName);
  if (!service) return;
  service->startTracking(developerKey, appstoreId.value_or(""));
  Sendra::debugMethodCalled("apps_flyer_track_install");
  // Registered before requestConversionData(), so an answer given during that call is not missed.
  listen(service, runtime::AttributionService::CONVERSION_DATA, [this](runtime::Event& e) {
    std::string data = dataOf(e);
    SendraLogger::verbose("Attribution conversion data received", sizeOf(data));
    std::optional<Value> parsed = runtime::Json::parseValue(data);
    // Anything but a JSON object becomes an empty record, so after an answer the field holds a
    // record.
    appsflyerConversionData = parsed && parsed->isRecord() ? *parsed : Value(runtime::Record{});
  });
  service->requestConversionData();
}

void NativeServices::reportAppsFlyerEvent(const std::string& eventName, const std::string& eventValue) {
  auto service = find<runtime::AttributionService>(runtime::AttributionService::kClassName);
  if (!service) {
    SendraLogger::verbose("The attribution extension is required for reportAppsFlyerEvent");
    return;
  }
  service->trackEvent(eventName, eventValue);
}

// --- Social network ---

bool NativeServices::isUsingFB() const {
  // startSocial() dereferences FBAppId without a test of its own, so this check has to come first
  // there.
  return FBAppId && runtime::NativeExtensions::has(runtime::SocialNetwork::kClassName);
}

void NativeServices::startSocial(const std::string& gameVersion) {
  if (!isUsingFB()) return;
  auto social = find<runtime::SocialNetwork>(runtime::SocialNetwork::kClassName);
  if (!social) return;
  social->init(*FBAppId);
  Sendra::debugMethodCalled("facebook_init");
  social->setAppVersion(gameVersion);
  social->publishInstall(*FBAppId);
  Sendra::debugMethodCalled("facebook_publish_install");
}

void NativeServices::fbLogin(const std::string& permissionsKind, const std::vector<std::string>& permissions) {
  if (!isUsingFB()) return;
  auto social = find<runtime::SocialNetwork>(runtime::SocialNetwork::kClassName);
  if (!social) return;
  listen(social, runtime::SocialNetwork::LOGIN_RESULT, [this](runtime::Event& e) {
    const runtime::ExtensionEvent* n = noticeOf(e);
    // An event of another type gives an empty kind and message, which fbAuthCallback() takes as
    // neither success, cancel nor error and passes over.
    std::string kind = n ? n->kind : std::string();
    fbAuthCallback(kind == "success", kind == "cancelled", n ? n->message : std::string());
  });
  // Only the exact text "publish" sets the flag; other kinds open the session without it.
  social->openSession(permissions, permissionsKind == "publish");
  Sendra::debugMethodCalled("facebook_login");
}

void NativeServices::fbAuthCallback(bool success, bool cancelled, const std::string& error) {
  if (success) {
    SendraLogger::debug("Logged in FB successfully");
    auto social = find<runtime::SocialNetwork>(runtime::SocialNetwork::kClassName);
    if (!social) return;
    // A login alone brings no user id: it comes with the answer to the "me" request below, so the
    // listener has to be there first.
    listen(social, runtime::SocialNetwork::GRAPH_RESPONSE, [](runtime::Event& e) {
      const runtime::ExtensionEvent* n = noticeOf(e);
      // An answer without a kind is taken as one to "me"; one that names another request is
      // ignored.
      if (n && !n->kind.empty() && n->kind != "me") return;
      nlohmann::json answer = runtime::Json::parse(dataOf(e));
      std::string id = runtime::Json::getString(answer, "id");
      if (id.empty()) return;
      Sendra::setFBID(id);
      SendraLogger::debug("FB user ID Received:", sizeOf(id));
    });
    social->requestGraph("me", "GET");
  } else if (cancelled) {
    SendraLogger::debug("Login FB cancelled by Player");
  } else if (!error.empty()) {
    SendraLogger::error("Error Response from FB: " + error);
  }
}

void NativeServices::fbLogout() {
  if (!isUsingFB()) return;
  if (auto social = find<runtime::SocialNetwork>(runtime::SocialNetwork::kClassName)) social->closeSession();
}

void NativeServices::reportFBEvent(const std::string& eventName, double valueToSum, const runtime::Array& params) {
  if (!isUsingFB()) return;
  if (auto social = find<runtime::SocialNetwork>(runtime::SocialNetwork::kClassName))
    social->logEvent(eventName, valueToSum, params);
}

// --- Push and local notifications ---

void NativeServices::startPush() {
  auto push = find<runtime::PushNotifications>(runtime::PushNotifications::kClassName);
  if (!push) return;
  // All three listeners are set before registerForPush(), so a token or refusal delivered during
  // that call is caught.
  listen(push, runtime::PushNotifications::TOKEN, [this](runtime::Event& e) { onPushToken(dataOf(e)); });
  listen(push, runtime::PushNotifications::REFUSED, [](runtime::Event& e) {
    const runtime::ExtensionEvent* n = noticeOf(e);
    std::string message = n ? n->message : std::string();
    SendraLogger::verbose("Push notifications refused:", message);
    Value params = runtime::Record{};
    params["error_code"] = n ? n->code : 0;
    params["error_message"] = message;
    Sendra::reportEvent("push_notifications_refused", params);
  });
  listen(push, runtime::PushNotifications::RECEIVED, [this](runtime::Event& e) { onPushReceived(dataOf(e)); });
  push->registerForPush();
}

void NativeServices::onPushToken(const std::string& token) {
  // The same token is reported once per local day; a new day or a different token reports again.
  runtime::DateFormat::Parts t = runtime::DateFormat::localParts(SendraClock::now());
  // The month is written one lower than Parts holds it: year 2024, month 3, day 5 gives
  // "2024-2-5". The text is compared with the one stored earlier, so a change of form would make
  // each stored token count as new once.
  std::string day = std::to_string(t.year) + "-" + std::to_string(t.month - 1) + "-" + std::to_string(t.day);
  runtime::Value& data = store().data();
  const Value* sentDate = data.get("pushNotificationTokenSentDate");
  const Value* sentToken = data.get("pushNotificationToken");
  if (sentDate && sentDate->asString() == day && sentToken && sentToken->isString() && sentToken->asString() == token)
    return;
  SendraLogger::verbose("Push token received", sizeOf(token));
  Value params = runtime::Record{};
  params["token"] = token;
  Sendra::reportEvent("push_notifications_allowed", params);
  data["pushNotificationTokenSentDate"] = day;
  data["pushNotificationToken"] = token;
  store().flush();
}

void NativeServices::onPushReceived(const std::string& data) {
  std::optional<Value> parsed = runtime::Json::parseValue(data);
  Value params = parsed && parsed->isRecord() ? *parsed : Value(runtime::Record{});
  if (Sendra::platform() == "iOS") {
    const Value* aps = params.get("aps");
    // On iOS only the `aps` record is reported, and the fields beside it are left out. The
    // conditional makes a separate value before the assignment, so `aps` may point into the params
    // it replaces.
    params = aps && aps->isRecord() ? *aps : Value(runtime::Record{});
  }
  const Value* token = store().data().get("pushNotificationToken");
  // Added after the iOS step, which would otherwise throw it away; null when no token is stored.
  params["token"] = token ? *token : Value();
  SendraLogger::verbose("Push notification received", sizeOf(data));
  Sendra::reportEvent("push_notification_received", params);
}

void NativeServices::storeMemory() {
  // The whole record is written, so entries erased in memory leave the store as well.
  store().data()["localNotificationsMemory"] = localNotificationsMemory;
  store().flush();
}

std::optional<std::string> NativeServices::setLocalNotification(int seconds, const std::string& body, double badge,
                                                                const std::string& custom) {
  auto push = find<runtime::PushNotifications>(runtime::PushNotifications::kClassName);
  if (!push) {
    SendraLogger::verbose("The push notifications extension is required for setLocalNotification");
    return std::nullopt;
  }
  // The body is turned into JSON here and so is escaped, but `custom` goes in as it stands: it has
  // to be JSON already, with a text in its own quotes and null for nothing.
  std::string payload = "{\"alertBody\":" + runtime::Json::stringify(Value(body)) +
                        ",\"badge\":" + runtime::Json::stringify(Value(badge)) + ",\"custom\":" + custom + "}";
  std::string id = Sendra::generateRandomString(5);
  double now = static_cast<double>(SendraClock::now());
  if (!localNotificationsMemory.isRecord()) localNotificationsMemory = runtime::Record{};
  // An entry is the due time in milliseconds and the payload: at now = 1000000, 90 seconds give
  // 1090000. Multiplying by 1000.0 keeps the sum in double, so a long delay does not overflow an
  // int.
  localNotificationsMemory[id] = runtime::Array{Value(now + seconds * 1000.0), Value(payload)};
  runtime::Record& memory = *localNotificationsMemory.record();
  for (auto it = memory.begin(); it != memory.end();) {
    const runtime::Array* entry = it->second.array();
    // Each new notification also clears out entries that are already due or malformed, which keeps
    // the stored record from growing without end.
    bool past = !entry || entry->empty() || (*entry)[0].asNumber() < now;
    // erase() returns the next position; stepping on from an erased one would be undefined.
    it = past ? memory.erase(it) : std::next(it);
  }
  storeMemory();
  push->scheduleLocalNotification(seconds, payload);
  return id;
}

void NativeServices::cancelLocalNotification(const std::string& msgId) {
  auto push = find<runtime::PushNotifications>(runtime::PushNotifications::kClassName);
  if (!push) {
    SendraLogger::verbose("The push notifications extension is required for cancelLocalNotification");
    return;
  }
  double now = static_cast<double>(SendraClock::now());
  // Everything scheduled is cleared, and the loop schedules the remembered rest again. A
  // notification missing from the memory would therefore be lost with the cancelled one.
  push->clearLocalNotifications();
  if (!localNotificationsMemory.isRecord()) localNotificationsMemory = runtime::Record{};
  runtime::Record& memory = *localNotificationsMemory.record();
  for (auto it = memory.begin(); it != memory.end();) {
    const runtime::Array* entry = it->second.array();
    // The size test also guards the payload read at index 1 below.
    bool drop = it->first == msgId || !entry || entry->size() < 2 || (*entry)[0].asNumber() < now;
    // The time left is cut to whole seconds: 12900 ms become 12, so a notification may come up to
    // a second early. The stored due time is not changed, so repeated cancels do not add up the
    // loss.
    if (!drop)
      push->scheduleLocalNotification(static_cast<int>(std::trunc(((*entry)[0].asNumber() - now) / 1000)),
                                      (*entry)[1].asString());
    it = drop ? memory.erase(it) : std::next(it);
  }
  storeMemory();
}

// --- Interstitial ads ---

void NativeServices::startChartboostSession(const std::optional<std::string>& appId,
                                            const std::optional<std::string>& signature) {
  auto ads = find<runtime::InterstitialService>(runtime::InterstitialService::kClassName);
  if (!ads) return;
  // A missing id or signature is passed on as empty text; the session is started all the same.
  ads->startSession(appId.value_or(""), signature.value_or(""));
  Sendra::debugMethodCalled("chartboost_start_session");
}

void NativeServices::showInterstitial() {
  auto ads = find<runtime::InterstitialService>(runtime::InterstitialService::kClassName);
  if (!ads) return;
  ads->showInterstitial();
  // Reached only when the extension is there, so a call that went nowhere is not noted.
  Sendra::debugMethodCalled("chartboost_show_interstitial");
}

}  // namespace olvana
