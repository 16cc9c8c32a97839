// The SDK's parts on their own: the stored queue, the configuration reply reader, the settings
// and the request object's connect time-out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FakeOpsServer.h"
#include "com/olvana/ConfigReply.h"
#include "com/olvana/EventQueue.h"
#include "com/olvana/SendraSettings.h"
#include "com/olvana/URLLoaderPro.h"
#include "runtime/Clock.h"
#include "runtime/FramePollers.h"
#include "runtime/Json.h"
#include "runtime/Log.h"
#include "runtime/SharedObject.h"
#include "runtime/TempDataDir.h"
#include "runtime/Timer.h"

using olvana::ConfigReply;
using olvana::EventQueue;
using runtime::Array;
using runtime::Record;
using runtime::Value;

namespace {

// The number identifies a record in the checks, so order and loss can be read from a short list of
// integers.
Value record(const std::string& type, int n = 0) {
  Value r = Record{};
  r["event_type"] = type;
  r["n"] = n;
  return r;
}

// Each record must have a field n, because the result of get() is dereferenced unchecked.
std::vector<int> numbersOf(const Array& a) {
  std::vector<int> out;
  for (const auto& r : a) out.push_back(static_cast<int>(r.get("n")->asNumber()));
  return out;
}

// Batches hold their records as JSON text ready for sending, so each one is parsed again to find
// its number.
std::vector<int> numbersOf(const std::vector<std::string>& texts) {
  std::vector<int> out;
  for (const auto& t : texts) out.push_back(runtime::Json::getInt(runtime::Json::parse(t), "n"));
  return out;
}

// Each test has its own data directory, so no queue finds records left by another test. Traces go
// to a sink that drops them, and the former sink is put back afterwards.
class EventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prev_ = runtime::setTraceSink([](std::string_view) {});
  }
  void TearDown() override {
    // The stores are closed while the directory still exists, since members are destroyed only
    // after TearDown(). Closing also keeps the next test from getting an object that is still
    // open.
    runtime::SharedObject::closeAllForTests();
    runtime::setTraceSink(prev_);
  }
  // The queue as the file holds it.
  static Array onDisk() {
    // Closing first makes getLocal() read the file again; otherwise the check would see the object
    // in memory and prove nothing about the disk. No test here goes on using a queue it made
    // before this call.
    runtime::SharedObject::closeAllForTests();
    const Value* q = runtime::SharedObject::getLocal("OlvanaSendra")->data().get("unsentEvents");
    // A missing entry and one that is not a list both count as empty.
    return q && q->array() ? *q->array() : Array{};
  }
  TempDataDir dir_;
  std::function<void(std::string_view)> prev_;
};

TEST_F(EventQueueTest, BatchesStayStoredUntilCompletedAndFailedOnesMoveToTheEnd) {
  EventQueue q("OlvanaSendra");
  q.append({record("a", 1), record("a", 2)});
  EventQueue::Batch first = q.takeWaiting();
  EXPECT_EQ(numbersOf(first.texts), (std::vector<int>{1, 2}));
  EXPECT_EQ(q.inFlight(), 2u);
  // The new record becomes a batch of its own, apart from the one in flight, so either can fail or
  // succeed alone.
  EventQueue::Batch direct = q.appendAndTake({record("b", 3)});
  EXPECT_EQ(numbersOf(direct.texts), (std::vector<int>{3}));
  q.append({record("c", 4)});  // queued while both are in flight
  // Now all four records are in flight: 1 and 2 in the first batch, 3 in the direct one and 4 in
  // this one.
  EXPECT_EQ(q.takeWaiting().texts.size(), 1u);

  q.requeue(first.id);  // 1 and 2 failed: back to the end, waiting
  EXPECT_EQ(numbersOf(q.records()), (std::vector<int>{3, 4, 1, 2}));
  // Records 3 and 4 are still out, while 1 and 2 wait to be taken again.
  EXPECT_EQ(q.inFlight(), 2u);
  // The file is checked for loss only, so the numbers are sorted and their order on disk is left
  // open.
  std::vector<int> disk = numbersOf(onDisk());
  std::sort(disk.begin(), disk.end());
  EXPECT_EQ(disk, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(EventQueueTest, CompletedBatchesLeaveTheStoreAndOthersStay) {
  EventQueue q("OlvanaSendra");
  q.append({record("a", 1), record("a", 2)});
  EventQueue::Batch first = q.takeWaiting();
  q.append({record("c", 3)});
  // Only the records of this batch go. Number 3 was appended while the batch was out and stays,
  // still waiting, which is why nothing is in flight afterwards.
  q.complete(first.id);
  EXPECT_EQ(q.size(), 1u);
  EXPECT_EQ(q.inFlight(), 0u);
  q.complete(first.id);  // twice is nothing
  EXPECT_EQ(numbersOf(q.records()), (std::vector<int>{3}));
  // The removal is on disk at once: a restart does not send 1 and 2 again.
  EXPECT_EQ(numbersOf(onDisk()), (std::vector<int>{3}));
  // A second queue on the same store stands for the next run. It takes record 3, completes it and
  // adds 4, so 4 alone is left in the file.
  EventQueue again("OlvanaSendra");
  EventQueue::Batch b = again.takeWaiting();
  again.complete(b.id);
  again.append({record("d", 4)});
  EXPECT_EQ(numbersOf(onDisk()), (std::vector<int>{4}));
}

TEST_F(EventQueueTest, OverflowDropsTheOldestAndMarksPartialData) {
  EventQueue q("OlvanaSendra");
  Array many;
  // This fills the queue exactly to its cap of 1000. Nothing is dropped yet, and partialData must
  // not be set.
  for (int i = 0; i < 1000; ++i) many.push_back(record("x", i));
  EXPECT_EQ(q.append(many), 0u);
  EXPECT_FALSE(runtime::SharedObject::getLocal("OlvanaSendra")->data().get("partialData"));
  // The return value is the number of records dropped. With 1002 records, numbers 0 and 1 go, so
  // the list runs from 2 to 1001.
  EXPECT_EQ(q.append({record("x", 1000), record("x", 1001)}), 2u);
  Array disk = onDisk();
  ASSERT_EQ(disk.size(), 1000u);
  EXPECT_EQ(numbersOf(disk).front(), 2);
  EXPECT_EQ(numbersOf(disk).back(), 1001);
  // onDisk() has closed the store, so this reads the mark from the file as well.
  EXPECT_TRUE(runtime::SharedObject::getLocal("OlvanaSendra")->data()["partialData"].asBool());
}

TEST_F(EventQueueTest, AStoredListBeyondTheCapKeepsItsNewestAndBatchesTakeAtMostTheLimit) {
  Array many;
  for (int i = 0; i < 1200; ++i) many.push_back(record("x", i));
  // Written straight into the store, past the queue, so the cap has to be applied when the queue
  // is constructed. Of 0 to 1199, the newest thousand begin at 200.
  runtime::SharedObject::getLocal("OlvanaSendra")->data()["unsentEvents"] = many;
  EventQueue q("OlvanaSendra");
  EXPECT_EQ(q.size(), 1000u);
  EXPECT_EQ(numbersOf(q.records()).front(), 200);
  EXPECT_TRUE(runtime::SharedObject::getLocal("OlvanaSendra")->data()["partialData"].asBool());

  // Successive batches continue where the last one ended: 200 to 599, then 600 to 999, then the
  // remaining 200 records. A limit above what is waiting gives a smaller batch.
  EventQueue::Batch first = q.takeWaiting(400);
  EXPECT_EQ(first.texts.size(), 400u);
  EXPECT_EQ(numbersOf(first.texts).back(), 599);
  EXPECT_EQ(numbersOf(q.takeWaiting(400).texts).front(), 600);
  EXPECT_EQ(q.takeWaiting(400).texts.size(), 200u);
  // The limit applies here too: of the two records added, only one is taken.
  EXPECT_EQ(q.appendAndTake({record("y", 1), record("y", 2)}, 1).texts.size(), 1u);
}

TEST_F(EventQueueTest, AReopenedStoreKeepsEveryRecordAsWaitingAndSkipsForeignEntries) {
  {
    EventQueue q("OlvanaSendra");
    q.append({record("a", 1), record("a", 2)});
    // Which records are in flight is not kept in the store. If the program ends before complete(),
    // they count as waiting again and are sent by the next run, so none is lost.
    q.takeWaiting();  // in flight when the program ends
  }
  runtime::SharedObject::closeAllForTests();
  Value& data = runtime::SharedObject::getLocal("OlvanaSendra")->data();
  // The entry is put in through the store itself, since append() takes records from the caller.
  // The queue must pass over it and still hand out the good ones.
  data["unsentEvents"].array()->push_back(Value("not a record"));
  EventQueue again("OlvanaSendra");
  EXPECT_EQ(numbersOf(again.takeWaiting().texts), (std::vector<int>{1, 2}));

  // A value of the wrong type counts as an empty queue, and the next append() puts a proper list
  // in its place.
  data["unsentEvents"] = "not a list";
  EventQueue broken("OlvanaSendra");
  EXPECT_EQ(broken.size(), 0u);
  broken.append({record("a", 5)});
  EXPECT_EQ(numbersOf(onDisk()), (std::vector<int>{5}));
}

// --- Configuration replies ---

TEST(ConfigReplyTest, PlainAndCompressedRepliesReadAlike) {
  const std::string text = R"({"error_msg":"","user_id":"u-1.x_Y","is_debug_mode":true,"install_date":1700000000,
    "experiment_id":7,"alternative_id":"b","config":{"speed":2,"list":[1,2]},"appstore_id":"123456",
    "chartboost_app_id":"cb1","chartboost_app_signature":"sig2"})";
  std::string error;
  auto plain = ConfigReply::read(text, error);
  // The same text goes in a second time, compressed and wrapped, so any difference between the two
  // results comes from unpacking.
  auto packed = ConfigReply::read(FakeOpsServer::compressed(text).body, error);
  ASSERT_TRUE(plain && packed) << error;
  for (const ConfigReply* r : {&*plain, &*packed}) {
    EXPECT_EQ(r->userId, "u-1.x_Y");
    EXPECT_TRUE(r->isDebugMode);
    EXPECT_EQ(r->installDate, Value(1700000000.0));
    // The reply gives this as the number 7, and the reader turns it into text, so ids may come in
    // either form.
    EXPECT_EQ(r->experimentId, "7");
    EXPECT_EQ(r->alternativeId, "b");
    // The fields come out in alphabetical order, unlike in the reply, so the expected text has
    // list before speed.
    EXPECT_EQ(runtime::Json::stringify(r->config), R"({"list":[1,2],"speed":2})");
    EXPECT_EQ(r->appstoreId, "123456");
    EXPECT_EQ(r->chartboostAppId, "cb1");
    EXPECT_EQ(r->chartboostAppSignature, "sig2");
  }
  EXPECT_FALSE(plain->compressed);
  EXPECT_TRUE(packed->compressed);
}

TEST(ConfigReplyTest, HostileRepliesAreRefusedOrReadWithSafeDefaults) {
  struct Bad {
    const char* what;
    std::string body;
    const char* why;
  };
  // Two MiB of spaces between brackets are valid JSON and pack into very little. Only the limit on
  // the unpacked size can refuse this reply, not the parser.
  std::string bomb = FakeOpsServer::compressed("[" + std::string(2 * 1024 * 1024, ' ') + "]").body;
  Bad bad[] = {
      {"not JSON", "{\"config\": ", "not JSON"},
      {"empty", "", "not JSON"},
      {"null", "null", "not a JSON object"},
      {"a list", "[1,2]", "not a JSON object"},
      {"bad Base64", FakeOpsServer::badBase64().body, "cannot be decoded"},
      {"bad zlib", FakeOpsServer::badZlib().body, "cannot be decoded"},
      {"no data", R"({"compressed":true})", "no data text"},
      {"inflates past 1 MiB", bomb, "cannot be decoded"},
      {"compressed text is not JSON", FakeOpsServer::compressed("{oops").body, "decompressed reply is not JSON"},
  };
  // Each refusal must return no value and also name its cause, which separates text that cannot be
  // parsed from JSON of the wrong kind.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    std::string error;
    EXPECT_FALSE(ConfigReply::read(b.body, error));
    EXPECT_NE(error.find(b.why), std::string::npos) << error;
  }

  std::string error;
  // Here the reply as a whole is sound and its fields are not. Each one is dropped by itself: an
  // id with slashes, a flag given as text, a date of zero, an id with a space, an object where
  // text belongs, and an id of 151 characters.
  auto odd = ConfigReply::read(R"({"user_id":"../../etc","is_debug_mode":"true","install_date":0,
      "experiment_id":"a b","alternative_id":{"x":1},"appstore_id":")" +
                                   std::string(151, 'a') + R"("})",
                               error);
  ASSERT_TRUE(odd);
  EXPECT_FALSE(odd->userId);
  // The flag tells a refused user id apart from a reply that had none, since userId is empty in
  // both cases.
  EXPECT_TRUE(odd->userIdRefused);
  EXPECT_FALSE(odd->isDebugMode);  // only a JSON true
  EXPECT_FALSE(odd->installDate);  // zero is no date
  EXPECT_FALSE(odd->experimentId);
  EXPECT_FALSE(odd->alternativeId);
  EXPECT_FALSE(odd->appstoreId);
  EXPECT_TRUE(odd->config.isNull());
}

// --- Settings ---

TEST(SendraSettingsTest, OnlyHttpsOrLoopbackHttpServesAsTheBaseUrl) {
  struct Case {
    const char* url;
    std::optional<std::string> expected;
  };
  Case cases[] = {
      {"https://ops.example.com/olvana/", "https://ops.example.com/olvana/"},
      {"https://ops.example.com", "https://ops.example.com/"},
      {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
      {"http://localhost:9", "http://localhost:9/"},
      {"http://ops.example.com/", std::nullopt},
      {"http://127.0.0.1.evil.example/", std::nullopt},
      {"ftp://127.0.0.1/", std::nullopt},
      {"https://user:pw@ops.example.com/", std::nullopt},
      {"https://ops.example.com/?x=1", std::nullopt},
      {"https://ops example.com/", std::nullopt},
      {"https:///", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(olvana::SendraSettings::checkedBaseUrl(c.url), c.expected);
  }
}

TEST(SendraSettingsTest, TheEnvironmentPointsARunAtAnotherServer) {
  auto prev = runtime::setTraceSink([](std::string_view) {});
  // This expects ROLLQUEST_SDK_URL to be unset when the test begins; a value from the shell would
  // replace the default.
  EXPECT_EQ(olvana::SendraSettings::fromEnvironment().baseUrl, olvana::SendraSettings::kDefaultBaseUrl);
  ::setenv("ROLLQUEST_SDK_URL", "http://127.0.0.1:4567", 1);
  EXPECT_EQ(olvana::SendraSettings::fromEnvironment().baseUrl, "http://127.0.0.1:4567/");
  ::setenv("ROLLQUEST_SDK_URL", "http://ops.example.com/", 1);
  EXPECT_EQ(olvana::SendraSettings::fromEnvironment().baseUrl, "");  // refused: no server at all
  ::unsetenv("ROLLQUEST_SDK_URL");
  runtime::setTraceSink(prev);

  const std::string key = olvana::SendraSettings().attributionDeveloperKey;
  EXPECT_EQ(key.size(), 22u);
  // The cast matters because isalnum() is undefined for negative values, which a plain char can
  // hold.
  for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the text begins with https.
  EXPECT_EQ(std::string(olvana::SendraSettings::kDefaultBaseUrl).rfind("https://", 0), 0u);
}

// --- The request object ---

TEST(URLLoaderProTest, RaisesItsTimeOutOnlyWhenNoNoticeCameInTimeAndTheRequestGoesOn) {
  FakeOpsServer server;
  // The delay of 200 ms runs in real time on the server, while the loader's timer follows the
  // virtual clock that the test moves by hand.
  server.answer("/slow", FakeOpsServer::delayed(FakeOpsServer::json("late"), 200));
  runtime::Clock::useVirtualTime();
  runtime::Clock::setVirtualMillis(0);

  runtime::UrlRequest request;
  request.url = server.baseUrl() + "slow";
  struct Seen {
    int timeouts = 0;
    bool complete = false;
  } seen;
  // Both loaders share these listeners, so the counters have to be reset between the two halves.
  auto onTimeout = runtime::EventListener::closure([&](runtime::Event&) { ++seen.timeouts; });
  auto onComplete = runtime::EventListener::closure([&](runtime::Event&) { seen.complete = true; });

  // No frame ran for the whole time-out: the timer fires before the first notice.
  olvana::URLLoaderPro late(1000);
  late.addEventListener(olvana::URLLoaderPro::TIMEOUT, onTimeout);
  late.addEventListener(runtime::Event::COMPLETE, onComplete);
  late.load(request);
  // The clock reaches the time-out while no frame poller has run, so no notice of the request can
  // have been delivered before the timer is polled.
  runtime::Clock::setVirtualMillis(1000);
  runtime::Timer::pollAll();
  EXPECT_EQ(seen.timeouts, 1);
  // The number of rounds bounds the wait, so a reply that never comes fails the check below
  // instead of hanging the run.
  for (int i = 0; i < 5000 && !seen.complete; ++i) {
    runtime::Clock::setVirtualMillis(1000 + i);
    runtime::Timer::pollAll();
    runtime::FramePollers::runAll();
    // Real time must pass for the delayed answer to arrive; moving only the virtual clock would
    // use up the rounds too soon.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(seen.complete);  // not cancelled by its time-out
  EXPECT_EQ(late.data(), "late");
  // The virtual clock kept running in the loop, and the timer was polled in every round, so a
  // time-out raised a second time would show here.
  EXPECT_EQ(seen.timeouts, 1);

  // The first notice stops the timer.
  seen = {};
  // The clock goes back before the second loader is made, so its timer counts from 0. Given a
  // request, the constructor starts loading at once, without a call to load().
  runtime::Clock::setVirtualMillis(0);
  olvana::URLLoaderPro prompt(1000, request);
  prompt.addEventListener(olvana::URLLoaderPro::TIMEOUT, onTimeout);
  prompt.addEventListener(runtime::Event::COMPLETE, onComplete);
  runtime::FramePollers::runAll();  // "open"
  // Far beyond the 1000 ms allowed, so only a timer that has been stopped can stay silent when it
  // is polled.
  runtime::Clock::setVirtualMillis(5000);
  runtime::Timer::pollAll();
  EXPECT_EQ(seen.timeouts, 0);
  // The slow answer may still be outstanding. Closing ends the request before the counters its
  // listeners refer to go out of scope.
  prompt.close();
  runtime::Clock::setVirtualMillis(0);
}

}  // namespace
