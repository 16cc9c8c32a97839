// The optional native services through the runtime's scriptable fakes, and their absent paths.
#include "SendraFixture.h"
#include "runtime/extensions/FakeExtensions.h"

namespace sdktest {
namespace {

using runtime::FakeAttribution;
using runtime::FakePushNotifications;
using runtime::FakeSdkExtension;
using runtime::FakeSocialNetwork;
using runtime::installFake;

// No fake is installed here, so each call below takes its path for a missing service. It must
// return without effect beyond a log line.
TEST_F(SendraTest, WithoutAnyServiceStartUpOnlyMakesTheUserIdAndSendsTheDeferredReports) {
  ASSERT_TRUE(start());
  EXPECT_EQ(Sendra::userID()->size(), 12u);
  // The id is stored as well as returned, so the next run can carry on with the same user.
  EXPECT_EQ(stored()["userID"].asString(), *Sendra::userID());
  EXPECT_TRUE(logged("Sendra Native Extension is required for getAdvertisingIdAsync"));
  EXPECT_FALSE(Sendra::setLocalNotification(60, "hi"));
  Sendra::cancelLocalNotification("abcde");
  Sendra::launchAppRater();
  EXPECT_TRUE(logged("ERROR - Sendra Native Extension is required for this function"));
  // The callback fails the test if it ever runs, which covers the frames pumped further down too.
  Sendra::getAdvertisingIdAsync([](const std::string&) { ADD_FAILURE() << "called back without the extension"; });
  Sendra::googleAnalyticsSetLogLevelVerbose();
  Sendra::reportAppsFlyerEvent("buy", "1");
  Sendra::fbLogin("read", {"email"});
  Sendra::fbLogout();
  Sendra::reportFBEvent("x", 1, {});
  Sendra::showInterstitial();
  settle();
  // The whole list is compared, so a report from any of the calls above would fail here. It also
  // fixes that the two start-up events travel in separate batches.
  EXPECT_EQ(batchesSent(), (Batches{{"first_run"}, {"session_start"}}));
}

TEST_F(SendraTest, ThePushTokenIsReportedOncePerDayUnlessItChanges) {
  // The fake has to be installed before start(), because registration for push happens during
  // start-up.
  auto push = installFake<FakePushNotifications>(runtime::PushNotifications::kClassName);
  ASSERT_TRUE(start());
  EXPECT_TRUE(push->called("registerForPush"));
  struct Step {
    // Counted from the step before, not from the start of the test.
    std::int64_t advanceMs;
    const char* token;
    bool reported;
  };
  // The expected totals after the steps are 1, 1, 2 and 3. A report is skipped only when both the
  // token and the day equal those of the last one.
  Step steps[] = {
      {0, "tok-A", true},
      {1000, "tok-A", false},             // same token, same day
      {1000, "tok-B", true},              // a new token the same day
      {24 * 3600 * 1000, "tok-B", true},  // the same token the next day
  };
  long reported = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.token);
    now_ += s.advanceMs;
    push->notify(runtime::PushNotifications::TOKEN, s.token);
    settle();
    if (s.reported) ++reported;
    // The running total catches a missing report and a surplus one alike, whichever step caused
    // it.
    EXPECT_EQ(countSent("push_notifications_allowed"), reported);
  }
  EXPECT_EQ(stored()["pushNotificationTokenSentDate"].asString(), "2026-0-6");  // months count from 0
  EXPECT_EQ(runtime::Json::getString(*lastSent("push_notifications_allowed"), "token"), "tok-B");

  // The refusal has no data. Its number and message arrive as separate arguments and become
  // error_code and error_message in the report.
  push->notify(runtime::PushNotifications::REFUSED, "", "", 3, "denied");
  // The fields of the message become fields of the report itself, next to the last token received.
  push->notify(runtime::PushNotifications::RECEIVED, R"({"title":"Hi","n":2})");
  settle();
  const nlohmann::json* refused = lastSent("push_notifications_refused");
  // A fatal check, because the pointer is dereferenced in the lines that follow.
  ASSERT_TRUE(refused);
  EXPECT_EQ(runtime::Json::getInt(*refused, "error_code"), 3);
  EXPECT_EQ(runtime::Json::getString(*refused, "error_message"), "denied");
  const nlohmann::json* received = lastSent("push_notification_received");
  ASSERT_TRUE(received);
  EXPECT_EQ(runtime::Json::getString(*received, "title"), "Hi");
  EXPECT_EQ(runtime::Json::getInt(*received, "n"), 2);
  EXPECT_EQ(runtime::Json::getString(*received, "token"), "tok-B");
}

TEST_F(SendraTest, LocalNotificationsAreRememberedAndRescheduledOnCancel) {
  auto push = installFake<FakePushNotifications>(runtime::PushNotifications::kClassName);
  ASSERT_TRUE(start());
  // Start-up leaves calls of its own in the list. Clearing it lets the comparisons below name the
  // complete list.
  push->calls.clear();
  std::optional<std::string> a = Sendra::setLocalNotification(60, "Come \"back\"", 2, R"({"level":3})");
  std::optional<std::string> b = Sendra::setLocalNotification(120, "Later");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 5u);
  // The quotes in the text are escaped, while the custom data is embedded as an object and not as
  // a quoted string. When left out, the badge becomes 0 and the custom data an empty object, as in
  // the second payload.
  const std::string payloadA = R"({"alertBody":"Come \"back\"","badge":2,"custom":{"level":3}})";
  const std::string payloadB = R"({"alertBody":"Later","badge":0,"custom":{}})";
  EXPECT_EQ(push->calls, (std::vector<std::string>{"schedule:60|" + payloadA, "schedule:120|" + payloadB}));

  // Half a minute passes, so the second notification, set for 120 seconds, has 90 left when it is
  // scheduled again.
  now_ += 30000;
  push->calls.clear();
  restart();  // remembered across runs
  ASSERT_TRUE(start());
  push->calls.clear();
  // Cancelling one notification clears all the local ones, so the others must be scheduled again
  // from memory with the time they have left. Using the original 120 seconds would make the second
  // one late.
  Sendra::cancelLocalNotification(*a);
  EXPECT_EQ(push->calls, (std::vector<std::string>{"clearLocal", "schedule:90|" + payloadB}));
  const Value& memory = stored()["localNotificationsMemory"];
  EXPECT_FALSE(memory.get(*a));
  ASSERT_TRUE(memory.get(*b));

  // Entries past their time are dropped when a notification is set.
  now_ += 200000;
  Sendra::setLocalNotification(10);
  EXPECT_FALSE(stored()["localNotificationsMemory"].get(*b));
  // Only the notification just set remains, so the memory does not grow with entries that have
  // already run out.
  EXPECT_EQ(stored()["localNotificationsMemory"].record()->size(), 1u);
}

TEST_F(SendraTest, TheAppRaterKeepsOneListenerPerNotice) {
  auto ne = installFake<FakeSdkExtension>(runtime::SdkExtension::kClassName);
  ASSERT_TRUE(start());
  int shows = 0;
  Value clicked;
  // The second call replaces the listeners of the first. If they piled up, a single notice would
  // raise the count to 2 and send two reports.
  Sendra::launchAppRater([&] { ++shows; }, [&](const Value& r) { clicked = r; });
  Sendra::launchAppRater([&] { ++shows; }, [&](const Value& r) { clicked = r; });
  // Both launches still reach the extension; it is only the listeners that are not doubled.
  EXPECT_EQ(std::count(ne->calls.begin(), ne->calls.end(), "launchAppRater"), 2);
  ne->notify(runtime::SdkExtension::APP_RATER_SHOW, "x");
  // The JSON text is parsed once for two uses: its fields go into the report, and the callback
  // gets it as a record.
  ne->notify(runtime::SdkExtension::APP_RATER_CLICKED, R"({"clicked":"rate"})");
  settle();
  EXPECT_EQ(shows, 1);
  EXPECT_EQ(countSent("rate_app_show"), 1);
  EXPECT_EQ(runtime::Json::getString(*lastSent("rate_app_clicked"), "clicked"), "rate");
  EXPECT_EQ(clicked["clicked"].asString(), "rate");
}

TEST_F(SendraTest, TheAdvertisingIdIsReportedOncePerInstall) {
  auto ne = installFake<FakeSdkExtension>(runtime::SdkExtension::kClassName);
  ASSERT_TRUE(start());
  ne->notify(runtime::SdkExtension::GET_ADVERTISING_ID, "");  // empty: asked again next start
  settle();
  EXPECT_EQ(countSent("advertising_id_received"), 0);
  restart();
  // The fake outlives the restart, so its list is emptied to make the next check speak for this
  // start alone.
  ne->calls.clear();
  ASSERT_TRUE(start());
  EXPECT_TRUE(ne->called("getAdvertisingId"));
  ne->notify(runtime::SdkExtension::GET_ADVERTISING_ID, "ad-123");
  settle();
  EXPECT_EQ(runtime::Json::getString(*lastSent("advertising_id_received"), "advertising_id"), "ad-123");
  restart();
  ne->calls.clear();
  ASSERT_TRUE(start());
  // The id was reported in the run before and that is remembered, so start-up no longer asks the
  // extension.
  EXPECT_FALSE(ne->called("getAdvertisingId"));

  // Asked for directly, the id goes to the callback as text.
  std::string id;
  Sendra::getAdvertisingIdAsync([&](const std::string& s) { id = s; });
  ne->notify(runtime::SdkExtension::GET_ADVERTISING_ID, "ad-456");
  // No frame is pumped in between, so the callback must run while the notice is being delivered.
  EXPECT_EQ(id, "ad-456");
  Sendra::googleAnalyticsSetLogLevelVerbose();  // not Android: not called
  EXPECT_FALSE(ne->called("setAnalyticsLogLevelVerbose"));
}

TEST_F(SendraTest, AttributionFeedsTheEnvelopeAndUsesTheKeyFromTheSettings) {
  auto attribution = installFake<FakeAttribution>(runtime::AttributionService::kClassName);
  // The key is set before start(), because tracking begins with it during start-up.
  olvana::SendraSettings::current().attributionDeveloperKey = "Key22CharactersLong123";
  server_.answer(kConfig, FakeOpsServer::json(R"({"appstore_id":"555"})"));
  ASSERT_TRUE(start());
  // Tracking needs the key from the settings and the appstore_id from the configuration reply, so
  // it can begin only once that reply is in. The conversion data is asked for after that.
  EXPECT_EQ(attribution->calls,
            (std::vector<std::string>{"startTracking:Key22CharactersLong123|555", "requestConversionData"}));
  // The field c reaches the envelope as campaign_name and the others keep their own names, so the
  // short and the long campaign field can arrive together without one overwriting the other.
  attribution->notify(runtime::AttributionService::CONVERSION_DATA,
                      R"({"c":"short-name","campaign":"spring","install_time":"2026-01-01","x":null})");
  // Envelopes sent before the notice lack the conversion data. This event forces a new one, which
  // is then read as the last.
  Sendra::reportEvent("probe");
  Sendra::reportAppsFlyerEvent("purchase", "9");
  settle();
  nlohmann::json env = envelopes().back();
  EXPECT_EQ(runtime::Json::getString(env, "campaign_name"), "short-name");
  EXPECT_EQ(runtime::Json::getString(env, "campaign"), "spring");
  EXPECT_EQ(runtime::Json::getString(env, "install_time"), "2026-01-01");
  EXPECT_TRUE(attribution->called("trackEvent:purchase|9"));
}

TEST_F(SendraTest, TheSocialNetworkLogsInAndItsIdReachesEveryRecord) {
  auto social = installFake<FakeSocialNetwork>(runtime::SocialNetwork::kClassName);
  auto ads = installFake<runtime::FakeInterstitialService>(runtime::InterstitialService::kClassName);
  Sendra::fbLogin("read", {"email"});  // before setFBAppId: nothing
  EXPECT_TRUE(social->calls.empty());
  Sendra::setFBAppId("app-1");
  // Debug mode makes the SDK report its calls into the services as method_called, and the list at
  // the end of the test depends on it.
  server_.answer(kConfig, FakeOpsServer::json(R"({"is_debug_mode":true})"));
  ASSERT_TRUE(start());
  // The exact order is checked: the network is initialised with the app id before anything else is
  // called on it.
  EXPECT_EQ(social->calls, (std::vector<std::string>{"init:app-1", "setAppVersion:1.0", "publishInstall:app-1"}));

  // The first argument selects the kind of session, and the permissions are joined with commas in
  // the order given.
  Sendra::fbLogin("publish", {"publish_actions", "email"});
  EXPECT_TRUE(social->called("openPublishSession:publish_actions,email"));
  // A login result has three outcomes, told apart by the level text. Cancelling is logged as a
  // plain message, an error with its reason, and success leads on to a request for the player's
  // own record.
  social->notify(runtime::SocialNetwork::LOGIN_RESULT, "", "cancelled");
  EXPECT_TRUE(logged("Login FB cancelled by Player"));
  social->notify(runtime::SocialNetwork::LOGIN_RESULT, "", "error", 0, "bad token");
  EXPECT_TRUE(logged("ERROR - Error Response from FB: bad token"));
  social->notify(runtime::SocialNetwork::LOGIN_RESULT, "", "success");
  EXPECT_TRUE(social->called("requestGraph:me|GET"));
  // The id is learned only from this answer, not from the login result. From here on the reports
  // carry it as fb_id.
  social->notify(runtime::SocialNetwork::GRAPH_RESPONSE, R"({"id":"fb-777"})", "me");
  EXPECT_EQ(Sendra::fbId(), "fb-777");
  settle();
  Sendra::showInterstitial();
  Sendra::reportFBEvent("lvl", 2.5, Array{Value("a")});
  Sendra::fbLogout();
  settle();
  EXPECT_TRUE(social->called("closeSession"));
  EXPECT_TRUE(ads->called("showInterstitial"));
  EXPECT_EQ(runtime::Json::getString(*lastSent("method_called"), "fb_id"), "fb-777");
  std::vector<std::string> methods;
  for (const auto& e : eventsSent())
    if (runtime::Json::getString(e, "event_type") == "method_called")
      methods.push_back(runtime::Json::getString(e, "method"));
  // The events may be spread over several batches, so the names are sorted before they are
  // compared.
  std::sort(methods.begin(), methods.end());
  // facebook_login appears once although fbLogin() was called twice, since the call before
  // setFBAppId() did nothing. Reporting an event and logging out add no entry.
  EXPECT_EQ(methods, (std::vector<std::string>{"chartboost_show_interstitial", "chartboost_start_session",
                                               "facebook_init", "facebook_login", "facebook_publish_install"}));
}

// The counterpart of the test above: the services are present and called, but this test sets no
// configuration reply that turns debug mode on.
TEST_F(SendraTest, WithDebugModeOffNoMethodIsReported) {
  installFake<FakeSocialNetwork>(runtime::SocialNetwork::kClassName);
  installFake<runtime::FakeInterstitialService>(runtime::InterstitialService::kClassName);
  installFake<FakeAttribution>(runtime::AttributionService::kClassName);
  Sendra::setFBAppId("app-1");
  ASSERT_TRUE(start());
  Sendra::showInterstitial();
  Sendra::fbLogin("read", {});
  settle();
  // Even the calls made during start-up, such as the initialisation of the network, must go
  // unreported.
  EXPECT_EQ(countSent("method_called"), 0);
}

}  // namespace
}  // namespace sdktest
