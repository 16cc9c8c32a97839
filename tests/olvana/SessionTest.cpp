// Sessions, levels, moves and timers on the SDK clock: what the session end, "level_ended" and
// "game_completion" carry, and that time in the background counts in no timer.
#include "SendraFixture.h"
#include "runtime/extensions/FakeExtensions.h"

namespace sdktest {
namespace {

// A missing member gives a null value, so a comparison fails with a message instead of following a
// null pointer. The null is static because a reference to it is returned.
const nlohmann::json& member(const nlohmann::json& j, const char* key) {
  static const nlohmann::json none;
  const nlohmann::json* m = runtime::Json::member(j, key);
  return m ? *m : none;
}

// Three levels of 10 s and 1.6 s more make 31.6 s: the durations round to 32, while the stored
// play time is cut to 31. Level 3 is played twice, so it counts twice in levels_count but stands
// once in levels_numbers. Only level 4 is won, one of three.
TEST_F(SendraTest, TheSessionEndSumsUpTheRunAndWaitsForTheNextStart) {
  ASSERT_TRUE(start());
  for (int level : {3, 3, 4}) {
    Sendra::levelStarted(level);
    now_ += 10000;
    Sendra::levelEnded(level, level == 4);
  }
  now_ += 1600;
  Value extra = Record{};
  extra["sent_by"] = "caller";  // the SDK's own members win
  extra["note"] = "x";
  Sendra::sessionEnd(extra);
  settle();
  // The record waits in the store; the next start sends it.
  EXPECT_EQ(countSent("session_end"), 0);  // not posted in this run
  Value end = stored()["sessionEndEvent"];
  EXPECT_EQ(end["event_type"].asString(), "session_end");
  EXPECT_EQ(end["session_duration"].asNumber(), 32);
  EXPECT_EQ(end["levels_numbers"].asString(), "3,4");
  EXPECT_EQ(end["levels_count"].asNumber(), 3);
  EXPECT_EQ(end["levels_won"].asNumber(), 1);
  EXPECT_DOUBLE_EQ(end["won_percent"].asNumber(), 100.0 / 3);
  EXPECT_EQ(end["sent_by"].asString(), "application");
  EXPECT_EQ(end["note"].asString(), "x");
  EXPECT_EQ(end["elapsed_play_time"].asNumber(), 32);
  EXPECT_EQ(stored()["elapsedGameTime"].asNumber(), 31);  // whole seconds, cut
  EXPECT_TRUE(logged("writing session end event to local storage"));

  // A second end in the same run covers the whole run so far.
  now_ += 8000;
  // The new record replaces the stored one: 39.6 s since the start round to 40, and the three
  // levels are still counted.
  Sendra::sessionEnd();
  EXPECT_EQ(stored()["sessionEndEvent"]["session_duration"].asNumber(), 40);
  EXPECT_EQ(stored()["sessionEndEvent"]["levels_count"].asNumber(), 3);

  restart();
  ASSERT_TRUE(start());
  // lastSent keeps its result in one static object, so sent has to be read before the next call of
  // lastSent overwrites it.
  const nlohmann::json* sent = lastSent("session_end");
  ASSERT_TRUE(sent);
  EXPECT_EQ(member(*sent, "session_duration"), 40);
  // The play time of earlier runs counts on.
  EXPECT_EQ(member(*lastSent("session_start"), "elapsed_play_time"), 39);
}

// With no level played the share of wins is 0, not the result of a division by zero.
TEST_F(SendraTest, ARunWithoutLevelsEndsWithEmptyNumbersAndNoWins) {
  ASSERT_TRUE(start());
  Sendra::sessionEnd();
  Value end = stored()["sessionEndEvent"];
  EXPECT_EQ(end["levels_numbers"].asString(), "");
  EXPECT_EQ(end["levels_count"].asNumber(), 0);
  EXPECT_EQ(end["won_percent"].asNumber(), 0);

  // The reset drops the session timer, so this end only logs an error.
  Sendra::resetForTests();
  Sendra::sessionEnd();  // no session timer before init
  EXPECT_TRUE(logged("ERROR - sessionEnd was called without a matching sessionStart!"));
}

TEST_F(SendraTest, TheSessionEndIsRecordedAtDeactivationAndAtQuit) {
  ASSERT_TRUE(start());
  auto& app = runtime::Application::instance();
  now_ += 5000;
  // The record is read straight after the notice with no frame in between, so it must be written
  // within setActive itself.
  app.setActive(false);
  EXPECT_EQ(stored()["sessionEndEvent"]["session_duration"].asNumber(), 5);
  now_ += 600000;  // ten minutes in the background
  app.setActive(true);
  now_ += 3000;
  // With the first record erased, the one found after quit() can only come from quit(). It shows 5
  // s + 3 s = 8 s, without the ten minutes in between.
  stored().record()->erase("sessionEndEvent");
  app.quit();
  EXPECT_EQ(stored()["sessionEndEvent"]["session_duration"].asNumber(), 8);
  restart();
  EXPECT_TRUE(stored()["sessionEndEvent"].isRecord());  // flushed
}

// The active stretches are 12.34 s and 17.66 s, together 30 s. Had the background time counted,
// level, move and play time would each show 630.
TEST_F(SendraTest, TimeInTheBackgroundCountsInNoTimer) {
  ASSERT_TRUE(start());
  auto& app = runtime::Application::instance();
  Sendra::levelStarted(7);
  Sendra::startMove(1);
  now_ += 12340;
  app.setActive(false);
  now_ += 600000;
  app.setActive(false);  // no change, no notice
  app.setActive(true);
  now_ += 17660;
  Sendra::endMove(1);
  Sendra::levelEnded(7, false);
  settle();
  const nlohmann::json* ended = lastSent("level_ended");
  ASSERT_TRUE(ended);
  EXPECT_EQ(member(*ended, "level_duration"), 30);
  EXPECT_EQ(member(*ended, "moves_duration"), "30");
  EXPECT_EQ(member(*ended, "elapsed_play_time"), 30);
}

TEST_F(SendraTest, LevelsAndMovesReportAsSpecified) {
  ASSERT_TRUE(start());
  Sendra::setLastLevelNumber(0);
  Sendra::levelStarted(1);
  now_ += 1000;
  Sendra::levelEnded(1, true);  // lastLevelNumber 0: no completion
  // From here level 2 is the last one, so winning it sends the single "game_completion" expected
  // below.
  Sendra::setLastLevelNumber(2);

  Sendra::levelStarted(2);
  Sendra::startMove(1);
  now_ += 1234;
  Sendra::endMove(1);
  Sendra::startMove(2);
  now_ += 500;
  Sendra::endMove(2);
  // An end without a start logs an error and adds no entry to moves_duration.
  Sendra::endMove(3);  // never started
  Value extra = Record{};
  extra["stars"] = 3;
  extra["won"] = "maybe";  // the SDK's won wins
  // 1234 + 500 + 766 ms bring the level to 2.5 s; the last part lies outside both moves.
  now_ += 766;
  Sendra::levelEnded(2, true, extra);
  // The first end used up the level's timer, so this one logs an error and sends nothing, which
  // leaves two "level_ended" records in all.
  Sendra::levelEnded(2, false);  // a second end of one start
  settle();

  EXPECT_TRUE(logged("ERROR - endMove() was called without a matching startMove() before it!"));
  EXPECT_TRUE(logged("ERROR - levelEnded was called without a matching startLevel!"));
  std::vector<nlohmann::json> ended;
  for (const auto& e : eventsSent())
    if (runtime::Json::getString(e, "event_type") == "level_ended") ended.push_back(e);
  ASSERT_EQ(ended.size(), 2u);
  std::sort(ended.begin(), ended.end(), [](auto& a, auto& b) { return a["level"] < b["level"]; });  // any arrival order
  // A level played without moves leaves the member out instead of sending an empty text.
  EXPECT_FALSE(runtime::Json::member(ended[0], "moves_duration"));
  EXPECT_EQ(member(ended[1], "level"), 2);
  EXPECT_EQ(member(ended[1], "level_duration"), 3);  // 2.5 s rounds up
  EXPECT_EQ(member(ended[1], "won"), "true");
  EXPECT_EQ(member(ended[1], "stars"), 3);
  EXPECT_EQ(member(ended[1], "moves_duration"), "1.23,0.5");
  EXPECT_EQ(countSent("game_completion"), 1);
  EXPECT_EQ(storedGameState()["progress"]["top_level"].asNumber(), 2);

  // A restarted level starts its timer over; a lower level leaves the top level alone.
  Sendra::levelStarted(1);
  now_ += 9000;
  // The second start discards the 9 s run up so far, so the duration below is 2 and not 11.
  Sendra::levelStarted(1);
  now_ += 2000;
  Sendra::levelEnded(1, false);
  settle();
  // The earlier records had arrived before this level began, so the last one received is the one
  // just ended.
  EXPECT_EQ(member(*lastSent("level_ended"), "level_duration"), 2);
  EXPECT_EQ(member(*lastSent("level_ended"), "won"), "false");
  restart();
  EXPECT_EQ(storedGameState()["progress"]["top_level"].asNumber(), 2);
}

TEST_F(SendraTest, OnAndroidTheSessionEndIsAlsoHandedToTheBackgroundSender) {
  auto ne = runtime::installFake<runtime::FakeSdkExtension>(runtime::SdkExtension::kClassName);
  // The platform is worked out from this text at the start, so it is set before start() here and
  // again after restart().
  olvana::SendraSettings::current().manufacturerForTests = "Android Linux";
  ASSERT_TRUE(start());
  EXPECT_EQ(Sendra::platform(), "Android");
  now_ += 4000;
  Sendra::sessionEnd();
  ASSERT_EQ(ne->calls.size(), 2u);  // the advertising id was asked for at start-up
  const std::string& call = ne->calls[1];
  // The recorded call is the events address, the session id and the envelope, parted by bars. The
  // JSON comes last, so all that follows the prefix can be parsed as it stands.
  std::string prefix = "startEventsSenderService:" + server_.baseUrl() + "v2/events/|" + Sendra::sessionId() + "|";
  ASSERT_EQ(call.rfind(prefix, 0), 0u) << call;
  nlohmann::json env = parse(call.substr(prefix.size()));
  EXPECT_EQ(runtime::Json::getString(env, "platform"), "Android");
  ASSERT_EQ(env["events"].size(), 1u);
  // One session end exists twice, in the envelope for the service and in the store for the next
  // start; sent_by tells the two apart.
  EXPECT_EQ(runtime::Json::getString(env["events"][0], "sent_by"), "service");
  EXPECT_EQ(runtime::Json::getInt(env["events"][0], "session_duration"), 4);
  EXPECT_EQ(stored()["sessionEndEvent"]["sent_by"].asString(), "application");

  restart();
  olvana::SendraSettings::current().manufacturerForTests = "Apple iOS";
  ASSERT_TRUE(start());
  EXPECT_EQ(Sendra::platform(), "iOS");
  Sendra::sessionEnd();
  EXPECT_EQ(ne->calls.size(), 3u);  // no background sender off Android
}

// Timers need no start() and no frames: they read only the clock that the test moves.
TEST_F(SendraTest, TimersSampleAccumulateAndPause) {
  Sendra::startTimer("t");
  now_ += 100;
  EXPECT_EQ(Sendra::sampleTimer("t"), 100);
  Sendra::pauseTimers(true);
  now_ += 5000;
  Sendra::pauseTimers(true);  // already paused: only noted
  // The 5 s spent paused are left out, and the second pause does not disturb the 100 ms already
  // gathered.
  EXPECT_EQ(Sendra::sampleTimer("t"), 100);
  Sendra::pauseTimers(false);
  now_ += 50;
  // 100 ms before the pause and 50 ms after it. Stopping removes the timer, so sampling it
  // afterwards gives -1.
  EXPECT_EQ(Sendra::stopTimer("t"), 150);
  EXPECT_EQ(Sendra::sampleTimer("t"), -1);
  EXPECT_TRUE(logged("Timer 't' started."));
  EXPECT_TRUE(logged("Timer 't' is already paused."));

  Value a = Record{};
  a["x"] = 1;
  a["y"] = 1;
  Value b = Record{};
  b["y"] = 2;
  // Where both objects have a member, the second one's value wins.
  EXPECT_EQ(runtime::Json::stringify(Sendra::extendObject(a, b)), R"({"x":1,"y":2})");
  std::string r = Sendra::generateRandomString(200);
  EXPECT_EQ(r.size(), 200u);
  // The cast is needed because isalnum is undefined for negative values, which a plain char can
  // hold.
  for (char c : r) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
}

}  // namespace
}  // namespace sdktest
