// Events against the fake server: the envelope and record members, what each outcome of an
// events request does to the stored queue, and that nothing is lost across restarts and kills.
#include <regex>

#include "SendraFixture.h"
#include "runtime/extensions/FakeExtensions.h"

namespace sdktest {
namespace {

TEST_F(SendraTest, EventsRequestsCarryTheEnvelopeAndTheStandardMembers) {
  ASSERT_TRUE(start());
  Sendra::setLastLevelNumber(3);
  now_ += 2400;
  Value extra = Record{};
  extra["level"] = 99;  // the SDK's own member wins
  extra["mood"] = "good";
  Sendra::levelStarted(3, extra);
  ASSERT_TRUE(settle());

  FakeOpsServer::Request req = server_.requestsTo(kEvents).back();
  EXPECT_EQ(req.method, "POST");
  EXPECT_EQ(req.fields.size(), 1u);
  nlohmann::json env = parse(req.field("data"));
  EXPECT_EQ(runtime::Json::getString(env, "domain"), "gorlin_5");
  EXPECT_EQ(runtime::Json::getString(env, "uuid"), *Sendra::userID());
  EXPECT_EQ(runtime::Json::getString(env, "platform"), "other");
  EXPECT_EQ(runtime::Json::getNumber(env, "install_date"), 1767582245);
  EXPECT_EQ(runtime::Json::getString(env, "original_version"), "1.0");
  for (const char* absent : {"partial_data", "campaign_name", "campaign", "install_time"})
    EXPECT_FALSE(runtime::Json::member(env, absent)) << absent;
  ASSERT_EQ(env["events"].size(), 1u);

  nlohmann::json e = env["events"][0];
  EXPECT_EQ(runtime::Json::getString(e, "event_type"), "level_started");
  EXPECT_EQ(runtime::Json::getString(e, "date"), "2026-01-05 03:04:07 +0000");
  EXPECT_EQ(runtime::Json::getInt(e, "elapsed_play_time"), 2);
  EXPECT_EQ(runtime::Json::getString(e, "session_id"), Sendra::sessionId());
  EXPECT_EQ(runtime::Json::getString(e, "sendra_version"), "0.6.0");
  EXPECT_EQ(runtime::Json::getString(e, "game_version"), "1.0");
  EXPECT_TRUE(runtime::Json::getBool(e, "first_session"));
  EXPECT_EQ(runtime::Json::getInt(e, "level"), 3);
  EXPECT_EQ(runtime::Json::getString(e, "mood"), "good");
  for (const char* absent : {"experiment_id", "alternative_id", "fb_id"})
    EXPECT_FALSE(runtime::Json::member(e, absent));

  // A report parameter replaces a standard member of the same name.
  Value own = Record{};
  own["date"] = "yesterday";
  Sendra::reportEvent("custom", own);
  ASSERT_TRUE(settle());
  EXPECT_EQ(runtime::Json::getString(*lastSent("custom"), "date"), "yesterday");

  // The next run is no first session.
  restart();
  ASSERT_TRUE(start());
  EXPECT_FALSE(runtime::Json::member(*lastSent("session_start"), "first_session"));
  EXPECT_EQ(countSent("first_run"), 1);
}

TEST_F(SendraTest, EachOutcomeOfAnEventsRequestTakesItsPath) {
  struct Case {
    const char* what;
    FakeOpsServer::Answer answer;
    bool serverDown;
    bool kept;  // the batch waits in the stored queue afterwards
    const char* logLine;
  };
  Case cases[] = {
      {"200", FakeOpsServer::json("{\"ok\":1}"), false, false, "Event Posted (8 bytes)"},
      {"204", FakeOpsServer::json("", 204), false, false, "Event Posted (0 bytes)"},
      {"400", FakeOpsServer::status(400), false, false, "ERROR - The server refused 1 events (status 400)"},
      {"404", FakeOpsServer::status(404), false, false, "ERROR - The server refused 1 events (status 404)"},
      {"500", FakeOpsServer::status(500), false, true, "ERROR - Report event failed: status 500"},
      {"503", FakeOpsServer::status(503), false, true, "ERROR - Report event failed: status 503"},
      {"status 0", {}, true, true, "ERROR - Report event timeout: status 0"},
      {"time-out", FakeOpsServer::noAnswer(), false, true, "ERROR - Report event timeout: status 0"},
      {"I/O error", FakeOpsServer::truncatedBody(), false, true, "ERROR - Error caught"},
  };
  ASSERT_TRUE(start());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.clear();
    if (c.serverDown)
      offline();
    else
      server_.answer(kEvents, c.answer);
    Sendra::reportEvent(c.what);
    EXPECT_EQ(Sendra::unsentCount(), 1u);  // stored while in flight
    ASSERT_TRUE(settle());
    EXPECT_TRUE(logged(c.logLine)) << logText();
    ASSERT_EQ(Sendra::unsentCount(), c.kept ? 1u : 0u);
    restart();  // what the disk holds: a kept batch, and no delivered one
    if (c.kept) {
      EXPECT_EQ(typesOf(storedQueue()).back(), c.what);
    } else {
      EXPECT_EQ(typesOf(storedQueue()), std::vector<std::string>{});
    }
    online();
    server_.answer(kEvents, FakeOpsServer::json("{}"));
    ASSERT_TRUE(start());  // the next start sends what was kept
    EXPECT_EQ(Sendra::unsentCount(), 0u);
  }
}

TEST_F(SendraTest, AFailedBatchGoesOutWithTheNextCompletedRequest) {
  ASSERT_TRUE(start());
  std::size_t before = server_.countTo(kEvents);
  server_.answerOnce(kEvents, FakeOpsServer::status(500));
  Sendra::levelStarted(1);
  ASSERT_TRUE(settle());
  EXPECT_EQ(typesOf(storedQueue()), (std::vector<std::string>{"level_started"}));
  EXPECT_EQ(Sendra::inFlightCount(), 0u);
  pumpFor(30);
  EXPECT_EQ(server_.countTo(kEvents), before + 1);  // no retry on its own

  now_ += 1000;
  Sendra::levelEnded(1, true);
  ASSERT_TRUE(settle());
  EXPECT_EQ(batchesSent(before), (Batches{{"level_ended"}, {"level_started"}, {"level_started"}}));
  EXPECT_EQ(Sendra::unsentCount(), 0u);
}

TEST_F(SendraTest, EventsQueuedWhileABatchIsInFlightAreKept) {
  // The first start fails: its reports wait on disk.
  offline();
  EXPECT_FALSE(start());
  Sendra::levelStarted(1);
  restart();
  online();
  // The next start posts them in one slow batch that fails; reports made meanwhile are kept.
  server_.answer(kEvents, FakeOpsServer::delayed(FakeOpsServer::status(500), 200));
  bool done = false;
  Sendra::init("gorlin_5", "1.0", Value(Record{}), Value(Record{}), [&](bool) { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done && server_.countTo(kEvents) >= 2; }));
  EXPECT_EQ(Sendra::inFlightCount(), 4u);
  Sendra::levelEnded(1, false);  // no level timer in this run: nothing reported
  Sendra::levelStarted(2);
  EXPECT_EQ(Sendra::unsentCount(), 5u);
  ASSERT_TRUE(settle());
  restart();
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  const std::vector<std::string> all =
      sorted({"first_run", "session_start", "level_started", "session_start", "level_started"});
  EXPECT_EQ(sorted(typesOf(storedQueue())), all);

  // A start that reaches the server sends all of them in one batch.
  server_.answer(kEvents, FakeOpsServer::json("{}"));
  std::size_t before = server_.countTo(kEvents);
  ASSERT_TRUE(start());
  Batches sent = batchesSent(before);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sorted(sent[0].size() > sent[1].size() ? sent[0] : sent[1]), all);
  EXPECT_EQ(Sendra::unsentCount(), 0u);
}

TEST_F(SendraTest, AnOfflineFirstStartIsSentInOneBatchAtTheNextStartThatReachesTheServer) {
  offline();
  EXPECT_FALSE(start());
  Sendra::levelStarted(1);
  now_ += 30000;
  Sendra::levelEnded(1, true, Value(Record{{"stars", Value(2)}}));
  runtime::Application::instance().setActive(false);  // the session end is stored
  restart();
  EXPECT_EQ(typesOf(storedQueue()),
            (std::vector<std::string>{"first_run", "session_start", "level_started", "level_ended"}));
  EXPECT_TRUE(stored()["sessionEndEvent"].isRecord());

  // A second start is still offline: everything waits, the session end now queued as well.
  runtime::Application::instance().setActive(true);
  EXPECT_FALSE(start());
  restart();
  EXPECT_EQ(storedQueue().size(), 6u);

  online();
  ASSERT_TRUE(start());
  ASSERT_EQ(server_.countTo(kEvents), 2u);
  nlohmann::json batch = envelopes()[0].at("events").size() == 6 ? envelopes()[0] : envelopes()[1];
  EXPECT_EQ(typesOf(batch["events"]), (std::vector<std::string>{"first_run", "session_start", "level_started",
                                                                "level_ended", "session_end", "session_start"}));
  EXPECT_EQ(runtime::Json::getInt(batch["events"][3], "stars"), 2);
  EXPECT_EQ(runtime::Json::getString(batch["events"][3], "won"), "true");
  EXPECT_EQ(runtime::Json::getInt(batch["events"][3], "level_duration"), 30);
  EXPECT_EQ(countSent("first_run"), 1);
  EXPECT_EQ(Sendra::unsentCount(), 0u);
}

TEST_F(SendraTest, AKillMidSendLeavesTheBatchOnDisk) {
  ASSERT_TRUE(start());
  server_.answer(kEvents, FakeOpsServer::noAnswer());
  Sendra::levelStarted(5);
  Sendra::reportEvent("second");
  ASSERT_TRUE(pumpUntil([&] { return server_.countTo(kEvents) >= 4; }));  // both reached the server
  EXPECT_EQ(Sendra::inFlightCount(), 2u);
  restart();  // killed: no session end, no shutdown
  EXPECT_EQ(typesOf(storedQueue()), (std::vector<std::string>{"level_started", "second"}));
  EXPECT_FALSE(stored().get("sessionEndEvent"));

  server_.answer(kEvents, FakeOpsServer::json("{}"));
  ASSERT_TRUE(start());
  EXPECT_EQ(Sendra::unsentCount(), 0u);
  EXPECT_EQ(countSent("second"), 2);  // sent again: at least once
}

TEST_F(SendraTest, AnOverflowingQueueDropsTheOldestAndMarksEveryLaterEnvelope) {
  Array full;
  for (int i = 0; i < 1000; ++i) full.push_back(Value(Record{{"event_type", Value("old")}, {"n", Value(i)}}));
  stored()["unsentEvents"] = full;
  Sendra::reportEvent("newest");  // before init: queued
  Array queue = storedQueue();
  ASSERT_EQ(queue.size(), 1000u);
  EXPECT_EQ(queue.front().get("n")->asNumber(), 1);
  EXPECT_EQ(queue.back().get("event_type")->asString(), "newest");
  EXPECT_TRUE(stored()["partialData"].asBool());
  EXPECT_TRUE(logged("dropped the 1 oldest events"));

  ASSERT_TRUE(start());
  ASSERT_GE(envelopes().size(), 2u);
  for (const auto& env : envelopes()) EXPECT_TRUE(runtime::Json::getBool(env, "partial_data"));
  // The full queue went out whole, as one request encoded over several frames.
  std::size_t largest = 0;
  for (const auto& b : batchesSent()) largest = std::max(largest, b.size());
  EXPECT_EQ(largest, 1000u);
  EXPECT_EQ(Sendra::unsentCount(), 0u);
  restart();
  ASSERT_TRUE(start());
  EXPECT_TRUE(runtime::Json::getBool(envelopes().back(), "partial_data"));
}

// A batch the server has confirmed leaves the file at once: a kill right after the reply sends
// none of it again.
TEST_F(SendraTest, AConfirmedBatchLeavesTheStoreBeforeAKill) {
  ASSERT_TRUE(start());
  Sendra::levelStarted(5);
  ASSERT_TRUE(settle());
  ASSERT_EQ(Sendra::unsentCount(), 0u);
  restart();  // killed: no session end, no shutdown
  EXPECT_EQ(typesOf(storedQueue()), std::vector<std::string>{});

  ASSERT_TRUE(start());
  EXPECT_EQ(countSent("level_started"), 1);
  EXPECT_EQ(countSent("first_run"), 1);
}

// A stored queue longer than the cap (an older file, a hand-edited one) keeps only its newest
// records when it is read, and no request carries more than the configured number of records.
TEST_F(SendraTest, AStoredQueueBeyondTheCapIsCutWhenReadAndSentInBatchesOfTheConfiguredSize) {
  Array old;
  for (int i = 0; i < 1500; ++i) old.push_back(Value(Record{{"event_type", Value("old")}, {"n", Value(i)}}));
  stored()["unsentEvents"] = old;
  runtime::SharedObject::getLocal(Sendra::STORE)->flush();
  restart();
  olvana::SendraSettings::current().maxEventsPerPost = 300;

  ASSERT_TRUE(start());
  ASSERT_TRUE(pumpUntil([] { return Sendra::unsentCount() == 0 && Sendra::inFlightCount() == 0; }));
  std::size_t largest = 0, oldSent = 0;
  int lowest = 1500;
  for (const auto& b : batchesSent()) largest = std::max(largest, b.size());
  for (const auto& e : eventsSent()) {
    if (runtime::Json::getString(e, "event_type") != "old") continue;
    ++oldSent;
    lowest = std::min(lowest, runtime::Json::getInt(e, "n"));
  }
  EXPECT_LE(largest, 300u);
  EXPECT_LE(oldSent, 1000u);
  EXPECT_GE(lowest, 500);  // the oldest 500 were dropped when the file was read
  EXPECT_EQ(countSent("session_start"), 1);
  for (const auto& env : envelopes()) EXPECT_TRUE(runtime::Json::getBool(env, "partial_data"));
}

// A server setting that is refused (not https, plain http off loopback, a control character)
// sends nothing anywhere, not even to the default server: the reports stay queued, and the run
// says so once.
TEST_F(SendraTest, ARefusedServerSettingReportsToNoServerAndKeepsTheEvents) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "http://ops.example.com/", "https://ops.example.com/\x01"}) {
    SCOPED_TRACE(url);
    log_.clear();
    std::size_t before = server_.requests().size();
    ::setenv("ROLLQUEST_SDK_URL", url, 1);
    olvana::SendraSettings::current() = olvana::SendraSettings::fromEnvironment();
    ::unsetenv("ROLLQUEST_SDK_URL");
    EXPECT_TRUE(olvana::SendraSettings::current().baseUrl.empty());
    EXPECT_FALSE(start());
    Sendra::levelStarted(1);
    pumpFor(30);
    EXPECT_EQ(server_.requests().size(), before);
    EXPECT_EQ(runtime::UrlLoader::activeCount(), 0u);
    std::vector<std::string> types = typesOf(storedQueue());
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types.back(), "level_started");
    long said = std::count_if(log_.begin(), log_.end(),
                              [](const std::string& l) { return l.find("ROLLQUEST_SDK_URL") != std::string::npos; });
    EXPECT_EQ(said, 1) << logText();
    EXPECT_FALSE(logged("Error caught")) << logText();
    restart();
  }
}

}  // namespace
}  // namespace sdktest
