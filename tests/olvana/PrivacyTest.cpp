// A full run with every service and every operation at the verbose log level: no log line holds
// a user id, e-mail, token, advertising id, social id, key or configuration body.
#include "SendraFixture.h"
#include "runtime/extensions/FakeExtensions.h"

namespace sdktest {
namespace {

// Each piece of private data is a marker string planted in one of the inputs, so a plain substring
// search over the kept log lines finds a leak whichever call wrote it.
TEST_F(SendraTest, TheLogOfAFullRunHoldsNoPersonalDataOrSecrets) {
  auto ne = runtime::installFake<runtime::FakeSdkExtension>(runtime::SdkExtension::kClassName);
  auto push = runtime::installFake<runtime::FakePushNotifications>(runtime::PushNotifications::kClassName);
  auto social = runtime::installFake<runtime::FakeSocialNetwork>(runtime::SocialNetwork::kClassName);
  auto attribution = runtime::installFake<runtime::FakeAttribution>(runtime::AttributionService::kClassName);
  runtime::installFake<runtime::FakeInterstitialService>(runtime::InterstitialService::kClassName);
  // SetUp has already replaced the settings object, so fields changed here hold for both starts
  // below, and TearDown puts the defaults back.
  olvana::SendraSettings::current().attributionDeveloperKey = "SecretDevKey0000000000";
  olvana::SendraSettings::current().manufacturerForTests = "Android";

  // The search is for exact text: a marker must be spelled here as it is in the input that carries
  // it, or a leak of it would pass unseen.
  const std::vector<std::string> secrets = {"UserIdSecret77",  "CfgBodySecret",          "mail.secret@example.com",
                                            "PushTokenSecret", "AdIdSecret99",           "FbIdSecret55",
                                            "SaveTokenSecret", "SecretDevKey0000000000", "CampaignSecret",
                                            "ChartSigSecret",  "PrevUserSecret",         "SavedStateSecret",
                                            "ExpSecret",       "ScoreUserSecret",        "NotifySecret"};
  std::string reply = R"({"user_id":"UserIdSecret77","is_debug_mode":true,"experiment_id":"ExpSecret",
      "config":{"greeting":"CfgBodySecret"},"chartboost_app_id":"cb","chartboost_app_signature":"ChartSigSecret"})";
  // The first start gets the compressed reply and the start after restart() the plain one, so the
  // body passes through both ways of reading it.
  server_.answerOnce(kConfig, FakeOpsServer::compressed(reply));
  server_.answer(kConfig, FakeOpsServer::json(reply));
  // The general path answers with a save token, while the path ending in the social id returns a
  // stored state that belongs to another user id.
  server_.answer("/v1/game_data/", FakeOpsServer::json(R"({"token":"SaveTokenSecret","version":1})"));
  server_.answer(
      "/v1/game_data/FbIdSecret55",
      FakeOpsServer::json(R"({"game_state":"{\"s\":\"SavedStateSecret\"}","version":2,"user_id":"PrevUserSecret"})"));
  server_.answer("/v1/scores/get", FakeOpsServer::json(R"([["ScoreUserSecret",3]])"));
  server_.answer("/v1/user_email_set/", FakeOpsServer::json(R"({"error_msg":""})"));
  Sendra::setFBAppId("app-1");

  ASSERT_TRUE(start());
  Sendra::setUserEmail("mail.secret@example.com");
  attribution->notify(runtime::AttributionService::CONVERSION_DATA, R"({"campaign":"CampaignSecret"})");
  push->notify(runtime::PushNotifications::TOKEN, "PushTokenSecret");
  push->notify(runtime::PushNotifications::RECEIVED, R"({"msg":"NotifySecret"})");
  ne->notify(runtime::SdkExtension::GET_ADVERTISING_ID, "AdIdSecret99");
  // The test plays the login out by hand and in order: the request, its success, then the "me"
  // response that brings the social id.
  Sendra::fbLogin("read", {"email"});
  social->notify(runtime::SocialNetwork::LOGIN_RESULT, "", "success");
  social->notify(runtime::SocialNetwork::GRAPH_RESPONSE, R"({"id":"FbIdSecret55"})", "me");
  Sendra::levelStarted(1);
  now_ += 4000;
  Sendra::levelEnded(1, true, Value(Record{{"stars", Value(3)}}));
  Sendra::saveGameState(Value(Record{{"s", Value("SavedStateSecret")}}));
  bool loaded = false;
  // The last function picks the server's state over the local one, so the marker in the fetched
  // reply goes all the way through the load.
  Sendra::loadGameState(
      std::nullopt, [&](const Value&) { loaded = true; }, Value(Record{}),
      [](const Value&, const Value& server) { return server; });
  bool scores = false;
  Sendra::getScores("b", std::vector<std::string>{"ScoreUserSecret"},
                    [&](const std::optional<Value>&) { scores = true; });
  Sendra::reportScore("b", 3, "ScoreUserSecret");
  Sendra::setLocalNotification(60, "NotifySecret", 1, R"({"k":"NotifySecret"})");
  // Both answers must be in before the program is deactivated, so that the load and the scores
  // leave their lines in the log.
  ASSERT_TRUE(pumpUntil([&] { return loaded && scores; }));
  runtime::Application::instance().setActive(false);
  runtime::Application::instance().setActive(true);
  // The server stops answering: failures are logged too.
  server_.answer(kEvents, FakeOpsServer::status(500));
  Sendra::reportEvent("after");
  // Lets the 500 come back and be logged before restart() drops the SDK from memory.
  settle();
  restart();
  // Only the events path fails by now; the configuration still answers, so this start succeeds and
  // works on what the first run stored.
  ASSERT_TRUE(start());
  runtime::Application::instance().quit();
  settle();

  // The run did reach every path with its data.
  EXPECT_GT(countSent("push_notifications_allowed"), 0);
  // countSent looks at what reached the server, whatever it answered, so the failing replies do
  // not lower these counts.
  EXPECT_GT(countSent("advertising_id_received"), 0);
  EXPECT_GT(countSent("load_game_state"), 0);
  EXPECT_TRUE(logged("Fetched game state:"));
  EXPECT_TRUE(logged("Config successfuly loaded"));
  EXPECT_TRUE(logged("FB user ID Received:"));
  EXPECT_TRUE(logged("Push token received"));
  EXPECT_TRUE(logged("Report event failed:"));
  // An empty or nearly empty log would pass the search below without proving a thing.
  ASSERT_GT(log_.size(), 100u);
  for (const auto& line : log_)
    for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
}  // namespace sdktest
