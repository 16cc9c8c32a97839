// Start-up against the fake server: the configuration request's fields, the reply applied
// member by member (plain and compressed), and every way the request can fail.
#include <regex>

#include "SendraFixture.h"
#include "runtime/extensions/FakeExtensions.h"

namespace sdktest {
namespace {

// Two starts share one server record. The first runs on an empty store and shows which fields are
// left out; the second shows that the same fields come from what the first run stored.
TEST_F(SendraTest, TheConfigurationRequestCarriesTheSpecifiedFields) {
  ASSERT_TRUE(start());
  ASSERT_EQ(server_.countTo(kConfig), 1u);
  FakeOpsServer::Request first = server_.requestsTo(kConfig)[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(first.field("domain"), "gorlin_5");
  EXPECT_EQ(first.field("sendra_version"), "0.6.0");
  EXPECT_EQ(first.field("game_version"), "1.0");
  EXPECT_EQ(first.field("platform_name"), "other");
  EXPECT_EQ(first.field("compress"), "zlib");
  // Both sides are parsed, so member order does not matter. The install date is the test clock at
  // first start: 1767582245 is 2026-01-05 03:04:05 UTC.
  EXPECT_EQ(parse(first.field("game_state")),
            parse(R"({"sendra_data":{"elapsed_game_time":0,"install_date":1767582245}})"));
  // has() is needed here because field() returns an empty string both for a missing field and for
  // one sent empty.
  for (const char* absent : {"user_id", "experiment_id", "alternative_id", "user_email"})
    EXPECT_FALSE(first.has(absent)) << absent;

  // The next start sends what the first one stored.
  Sendra::levelStarted(4);
  Sendra::setUserEmail("player@example.com");
  settle();
  // Copied before the restart, so the second request is held against the id of the first run.
  std::string userId = *Sendra::userID();
  // The experiment ids are written straight into the stored data, as if an earlier reply had
  // assigned them, and flushed because the restart keeps only what is on disk.
  stored()["experimentId"] = "exp1";
  stored()["alternativeId"] = "alt2";
  runtime::SharedObject::getLocal(Sendra::STORE)->flush();
  restart();
  ASSERT_TRUE(start());
  // The server keeps its record across restart(), so index 1 is the second start's request.
  FakeOpsServer::Request second = server_.requestsTo(kConfig)[1];
  EXPECT_EQ(second.field("user_id"), userId);
  EXPECT_EQ(second.field("experiment_id"), "exp1");
  EXPECT_EQ(second.field("alternative_id"), "alt2");
  EXPECT_EQ(second.field("user_email"), "player@example.com");
  EXPECT_EQ(parse(second.field("game_state")),
            parse(R"({"sendra_data":{"elapsed_game_time":0,"install_date":1767582245,"progress":{"top_level":4}}})"));
}

// One reply is sent in both encodings and must leave the same state behind. Only the log line
// about decompression may differ.
TEST_F(SendraTest, PlainAndCompressedRepliesAreAppliedMemberByMember) {
  const std::string reply = R"({"error_msg":"quota low","user_id":"srv-user-1","is_debug_mode":true,
      "install_date":1600000000,"experiment_id":"exp9","alternative_id":"altB","config":{"speed":3,"name":"x"},
      "appstore_id":"987654","chartboost_app_id":"cbApp","chartboost_app_signature":"cbSig"})";
  struct Case {
    const char* what;
    FakeOpsServer::Answer answer;
  };
  Case cases[] = {{"plain", FakeOpsServer::json(reply)}, {"compressed", FakeOpsServer::compressed(reply)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The store is emptied after the restart; otherwise the compressed case could pass on values
    // the plain case had left there.
    restart();
    runtime::SharedObject::getLocal(Sendra::STORE)->clear();
    server_.answer(kConfig, c.answer);
    // Registered before start(), because the ad session begins while the reply is applied and the
    // fake must be there to record the call.
    auto ads = runtime::installFake<runtime::FakeInterstitialService>(runtime::InterstitialService::kClassName);
    std::size_t before = server_.countTo(kEvents);
    log_.clear();

    ASSERT_TRUE(start());
    EXPECT_EQ(Sendra::status(), Sendra::INITIALIZED);
    EXPECT_TRUE(logged("ERROR - Error caught quota low"));  // logged, and the rest applied all the same
    EXPECT_EQ(Sendra::userID(), "srv-user-1");
    EXPECT_EQ(stored()["userID"].asString(), "srv-user-1");
    EXPECT_TRUE(Sendra::isDebugMode());
    // The server's install date replaces the one taken from the clock at first start.
    EXPECT_EQ(stored()["installDate"].asNumber(), 1600000000);
    EXPECT_EQ(stored()["experimentId"].asString(), "exp9");
    EXPECT_EQ(stored()["alternativeId"].asString(), "altB");
    // Members come out in name order, so "name" precedes "speed" although the reply has them the
    // other way round.
    EXPECT_EQ(runtime::Json::stringify(Sendra::getConfig()), R"({"name":"x","speed":3})");
    EXPECT_EQ(stored()["config"], Sendra::getConfig());
    // The game version is stored beside the config; a later start that gets no reply uses it to
    // decide whether the config still applies.
    EXPECT_EQ(stored()["configForVersion"].asString(), "1.0");
    EXPECT_EQ(stored()["appstoreId"].asString(), "987654");
    EXPECT_TRUE(ads->called("startSession:cbApp|cbSig"));
    EXPECT_EQ(logged("decompressing config with zlib"), std::string(c.what) == "compressed");

    // Debug mode reports the ad session's start; every record carries the experiment.
    ASSERT_GT(server_.countTo(kEvents), before);
    const nlohmann::json* method = lastSent("method_called");
    ASSERT_TRUE(method);
    EXPECT_EQ(runtime::Json::getString(*method, "method"), "chartboost_start_session");
    EXPECT_EQ(runtime::Json::getString(*method, "experiment_id"), "exp9");
    EXPECT_EQ(runtime::Json::getString(*method, "alternative_id"), "altB");
    EXPECT_EQ(runtime::Json::getString(envelopes().back(), "uuid"), "srv-user-1");
    EXPECT_EQ(runtime::Json::getNumber(envelopes().back(), "install_date"), 1600000000);
    runtime::NativeExtensions::unregisterClass(runtime::InterstitialService::kClassName);
  }
}

// A successful reply without a config differs from a failed request: the first clears the config
// even when a default was given, the second falls back to the stored config or the default.
TEST_F(SendraTest, AReplyWithoutConfigOrExperimentClearsThemAndTheNextStartTakesTheDefault) {
  server_.answer(kConfig, FakeOpsServer::json(R"({"experiment_id":"e1","config":{"a":1}})"));
  ASSERT_TRUE(start());
  restart();
  server_.answer(kConfig, FakeOpsServer::json("{}"));
  Value defaults = Record{};
  defaults["d"] = 1;
  ASSERT_TRUE(start(defaults));
  // The default {"d":1} is not used here, because the server did answer.
  EXPECT_TRUE(Sendra::getConfig().isNull());
  EXPECT_TRUE(stored()["config"].isNull());
  EXPECT_TRUE(stored()["experimentId"].isNull());
  Sendra::reportEvent("probe");
  settle();
  EXPECT_FALSE(runtime::Json::member(*lastSent("probe"), "experiment_id"));

  // A stored config made for this version stays; none stored takes the default again.
  restart();
  // This answer stands until replaced, so the three starts that follow all fail and show only the
  // choice between stored config and default.
  server_.answer(kConfig, FakeOpsServer::status(500));
  EXPECT_FALSE(start(defaults));
  EXPECT_EQ(Sendra::getConfig(), defaults);
  restart();
  stored()["config"] = Value(Record{{"kept", Value(1)}});
  stored()["configForVersion"] = "1.0";
  EXPECT_FALSE(start(defaults));
  EXPECT_EQ(runtime::Json::stringify(Sendra::getConfig()), R"({"kept":1})");
  restart();
  // 0.9 does not match the running version 1.0, so the stored config is passed over for the
  // default.
  stored()["configForVersion"] = "0.9";
  EXPECT_FALSE(start(defaults));
  EXPECT_EQ(Sendra::getConfig(), defaults);
}

TEST_F(SendraTest, EveryFailedConfigurationRequestEndsTheStartUpWithFalse) {
  struct Case {
    const char* what;
    FakeOpsServer::Answer answer;
    // When set, the server is taken offline and the row's answer is not used.
    bool serverDown;
    const char* logLine;
  };
  Case cases[] = {
      {"status 500", FakeOpsServer::status(500), false, "ERROR - Error loading config status 500"},
      {"status 503", FakeOpsServer::status(503), false, "ERROR - Error loading config status 503"},
      {"status 404", FakeOpsServer::status(404), false, "ERROR - Error caught HTTP status 404"},
      {"status 0 (no server)", {}, true, "ERROR - Timeout while fetching game config from server"},
      {"time-out", FakeOpsServer::noAnswer(), false, "ERROR - Timeout while fetching game config from server"},
      {"I/O error (body cut short)", FakeOpsServer::truncatedBody(), false, "ERROR - Error caught"},
      {"invalid JSON", FakeOpsServer::invalidJson(), false, "ERROR - Error caught the reply is not JSON"},
      {"JSON null", FakeOpsServer::json("null"), false, "ERROR - Error caught the reply is not a JSON object"},
      {"bad Base64", FakeOpsServer::badBase64(), false, "ERROR - Error caught the compressed reply cannot be decoded"},
      {"bad zlib", FakeOpsServer::badZlib(), false, "ERROR - Error caught the compressed reply cannot be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    // An empty store makes each case a first run, which is why first_run is expected in the queue
    // every time.
    runtime::SharedObject::getLocal(Sendra::STORE)->clear();
    log_.clear();
    if (c.serverDown)
      offline();
    else
      server_.answer(kConfig, c.answer);

    EXPECT_FALSE(start());
    EXPECT_EQ(Sendra::status(), Sendra::UNINITIALIZED);
    EXPECT_TRUE(logged(c.logLine)) << logText();
    // The two deferred calls are first_run and session_start. They are carried out although the
    // start failed, which puts them in the stored queue.
    EXPECT_TRUE(logged("Executing 2 deferred event report calls"));
    // The run's reports wait in the stored queue; a fallback user id was made.
    EXPECT_EQ(typesOf(storedQueue()), (std::vector<std::string>{"first_run", "session_start"}));
    EXPECT_EQ(Sendra::userID()->size(), 12u);
    // Reports are still accepted after a failed start: the two queued ones and this make three.
    Sendra::levelStarted(1);
    EXPECT_EQ(Sendra::unsentCount(), 3u);
    // Brings the server back for the next case, whose scripted answer must be able to arrive.
    online();
  }
}

TEST_F(SendraTest, ReportsWhileInitialisingAreDeferredAndTheStoredSessionEndIsQueued) {
  Value end = Record{};
  end["event_type"] = "session_end";
  end["sent_by"] = "application";
  stored()["sessionEndEvent"] = end;
  // A stored install date means this is not a first run, so no first_run is among the batches
  // below.
  stored()["installDate"] = 5;
  // The delay holds the SDK in INITIALIZING long enough for a report to be made before the reply.
  server_.answer(kConfig, FakeOpsServer::delayed(FakeOpsServer::json("{}"), 100));
  bool done = false;
  Sendra::init("gorlin_5", "1.0", Value(Record{}), Value(Record{}), [&](bool) { done = true; });
  EXPECT_EQ(Sendra::status(), Sendra::INITIALIZING);
  Sendra::levelStarted(2);
  EXPECT_EQ(typesOf(storedQueue()), (std::vector<std::string>{"session_end"}));  // not the deferred ones
  // The record is moved, not copied, so a later start cannot queue the same session end twice.
  EXPECT_FALSE(stored().get("sessionEndEvent"));
  // The clock moves on between the call and its re-issue. The report then says 7 seconds of play;
  // built at the call it would say 0.
  now_ += 7000;
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  settle();
  // The stored queue goes first, in one batch; the deferred reports follow, made at re-issue.
  EXPECT_EQ(batchesSent(), (Batches{{"level_started"}, {"session_end"}, {"session_start"}}));
  EXPECT_EQ(runtime::Json::getInt(*lastSent("level_started"), "elapsed_play_time"), 7);
  EXPECT_EQ(Sendra::unsentCount(), 0u);
}

TEST_F(SendraTest, AQuitWhileInitialisingStoresTheDeferredReports) {
  // The reply never comes, so only the quit can move the deferred reports into the stored queue.
  server_.answer(kConfig, FakeOpsServer::noAnswer());
  Sendra::init("gorlin_5", "1.0", Value(Record{}), Value(Record{}), [](bool) {});
  Sendra::levelStarted(1);
  runtime::Application::instance().quit();
  EXPECT_EQ(typesOf(storedQueue()), (std::vector<std::string>{"first_run", "session_start", "level_started"}));
  // The session end is kept apart from the queue; the next init is what queues it, so the restart
  // below still finds three records.
  EXPECT_TRUE(stored()["sessionEndEvent"].isRecord());
  restart();
  EXPECT_EQ(storedQueue().size(), 3u);
}

TEST_F(SendraTest, InitIsAcceptedOnlyWhileUninitialised) {
  ASSERT_TRUE(start());
  std::string session = Sendra::sessionId();
  EXPECT_TRUE(std::regex_match(session, std::regex("[A-Za-z0-9]{20}")));
  // The second init must leave no trace: its callback does not run, no request goes out and the
  // domain stays.
  Sendra::init("other", "2.0", Value(), Value(), [](bool) { ADD_FAILURE() << "a second init ran"; });
  // Gives a wrongly accepted init time to show itself before the counts are checked.
  pumpFor(50);
  EXPECT_EQ(server_.countTo(kConfig), 1u);
  EXPECT_EQ(Sendra::domain(), "gorlin_5");

  // After a failure a new init starts over.
  restart();
  runtime::SharedObject::getLocal(Sendra::STORE)->clear();
  // The server still holds the first session's requests, so the batches are counted from here.
  std::size_t before = server_.countTo(kEvents);
  server_.answer(kConfig, FakeOpsServer::status(500));
  EXPECT_FALSE(start());
  std::string failed = Sendra::sessionId();
  server_.answer(kConfig, FakeOpsServer::json("{}"));
  // No restart comes before this call: the failed start went back to UNINITIALIZED, which is what
  // lets init run again, under a new session id.
  EXPECT_TRUE(start());
  EXPECT_NE(Sendra::sessionId(), failed);
  EXPECT_EQ(typesOf(storedQueue()).size(), 0u);
  EXPECT_EQ(batchesSent(before),
            (Batches{{"first_run", "session_start"}, {"session_start"}}));  // the failed run's in one
}

}  // namespace
}  // namespace sdktest
