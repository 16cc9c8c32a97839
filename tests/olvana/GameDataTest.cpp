// Saved game state, e-mail and scores against the fake server: the fields of each request and
// what each reply leads to.
#include "SendraFixture.h"

namespace sdktest {
namespace {

// Saves are posted to this path itself. Loads use the same path with the encoded key after it, so
// their targets are written out in full below.
constexpr const char* kGameData = "/v1/game_data/";

// The tests here work on an SDK that has already started, because its requests carry the user id
// that start-up took from the configuration reply.
class GameDataTest : public SendraTest {
 protected:
  void SetUp() override {
    SendraTest::SetUp();
    // The answer has to be in place before start(), which fetches the configuration. The id in it
    // is the one the tests later expect in the user_id fields.
    server_.answer(kConfig, FakeOpsServer::json(R"({"user_id":"player-7"})"));
    ASSERT_TRUE(start());
  }
  // The scan keeps overwriting its result, so the latest GET wins whatever its path. A load is
  // checked through this because its exact target, encoding included, is the thing under test.
  // Without a GET the result is a default request, and the comparison fails instead of crashing.
  FakeOpsServer::Request lastGet() {
    FakeOpsServer::Request out;
    for (auto& r : server_.requests())
      if (r.method == "GET") out = r;
    return out;
  }
  // The emptiness check keeps back() from being called on an empty vector, which would be
  // undefined. A request that was never sent shows up as failed field checks.
  FakeOpsServer::Request last(const std::string& path) {
    auto all = server_.requestsTo(path);
    return all.empty() ? FakeOpsServer::Request{} : all.back();
  }
  // state(3) equals the parsed text {"level":3}, so a single number tells the states of a test
  // apart.
  static Value state(int level) {
    Value s = Record{};
    s["level"] = level;
    return s;
  }
};

TEST_F(GameDataTest, SavingSendsTheStateAndHandsBackTheToken) {
  struct Case {
    const char* what;
    std::optional<std::string> key;
    std::optional<std::string> fbId;
    const char* sentKey;  // null: no key field, uses_num sent
  };
  // The social id comes last on purpose. Nothing in the loop takes it back, so an earlier place
  // would let it serve as the key in the case that expects none.
  Case cases[] = {
      {"neither", std::nullopt, std::nullopt, nullptr},
      {"a key", "slot-1", std::nullopt, "slot-1"},
      {"the social id", std::nullopt, "fb42", "fb42"},
  };
  server_.answer(kGameData, FakeOpsServer::json(R"({"token":"tok-1","version":4})"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fbId) Sendra::setFBID(*c.fbId);
    // The token starts empty in each round, so the wait below cannot be satisfied by the reply to
    // the save before it.
    std::string token;
    Sendra::saveGameState(state(3), c.key, [&](const std::string& t) { token = t; });
    ASSERT_TRUE(pumpUntil([&] { return !token.empty(); }));
    FakeOpsServer::Request r = last(kGameData);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.field("domain"), "gorlin_5");
    // Both sides are parsed, so the comparison depends on the content of the state and not on
    // spacing or the order of fields.
    EXPECT_EQ(parse(r.field("game_state")), parse(R"({"level":3})"));
    EXPECT_EQ(r.field("user_id"), "player-7");
    // The call names no expiry, so this is the default of seven days. The save at the end of the
    // test passes its own.
    EXPECT_EQ(r.field("expiry_days"), "7");
    if (c.sentKey) {
      EXPECT_EQ(r.field("key"), c.sentKey);
      EXPECT_FALSE(r.has("uses_num"));
    } else {
      EXPECT_FALSE(r.has("key"));
      EXPECT_EQ(r.field("uses_num"), "1");
    }
    EXPECT_EQ(token, "tok-1");
    // The version in the reply is kept in the store. Loading later compares it with the server's
    // version to decide which state to use.
    EXPECT_EQ(stored()["gameStateVersion"].asNumber(), 4);
  }
  // The reports leave separately from the saves, so they are counted only after everything pending
  // has gone out.
  settle();
  EXPECT_EQ(countSent("saved_game_state"), 3);
  // The reply had no url, and the report still has the field, holding JSON null. Leaving the field
  // out would fail this check.
  EXPECT_TRUE(runtime::Json::member(*lastSent("saved_game_state"), "url")->is_null());

  // An empty callback is allowed, so a caller may ignore the token. With no token to wait for,
  // settle() marks the end of the request. The last argument, 30, replaces the default expiry.
  Sendra::saveGameState(state(1), "k", {}, 5, 30);
  ASSERT_TRUE(settle());
  EXPECT_EQ(last(kGameData).field("expiry_days"), "30");
}

TEST_F(GameDataTest, ARefusedOrBrokenSaveCallsNothingBack) {
  struct Case {
    const char* what;
    FakeOpsServer::Answer answer;
    const char* logLine;
  };
  // The refused reply carries a token as well as error_msg, which shows that the error decides and
  // the token is not handed on.
  Case cases[] = {
      {"refused", FakeOpsServer::json(R"({"error_msg":"too big","token":"t"})"), "ERROR - Error caught too big"},
      {"not JSON", FakeOpsServer::invalidJson(), "ERROR - Error caught the game-data reply is not a JSON object"},
      {"status 500", FakeOpsServer::status(500), "ERROR - Error caught HTTP status 500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.answer(kGameData, c.answer);
    bool called = false;
    Sendra::saveGameState(state(1), "k", [&](const std::string&) { called = true; });
    // No callback is expected, so there is nothing to pump for. Only a settled run proves that the
    // reply was handled before the flag is read.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged(c.logLine)) << logText();
    // No save has succeeded in this test, so the field must be missing altogether. A version
    // written on failure would make a later load compare against a state the server never took.
    EXPECT_FALSE(stored().get("gameStateVersion"));
  }
  EXPECT_EQ(countSent("saved_game_state"), 0);
}

TEST_F(GameDataTest, LoadingChoosesBetweenTheLocalAndTheServersState) {
  // The level names the source of the chosen state: 1 is the local one, 9 the server's and 5 the
  // resolver's.
  struct Case {
    const char* what;
    // The game_state field is JSON text inside JSON, which is why its quotes are escaped. It has
    // to be parsed a second time to become a state.
    std::string reply;
    Value storedVersion;
    bool withLocal;
    bool withConflict;
    int chosenLevel;  // 0: none
    Value versionAfter;
  };
  // With 3 stored and 4 in the reply, the server's state wins unless a resolver is given, and 4 is
  // stored afterwards. A matching version keeps the local state, and "3" matches 3, though the
  // store then holds the text. Version 8 without a game_state changes nothing, so 3 stays.
  Case cases[] = {
      {"same version: local", R"({"game_state":"{\"level\":9}","version":3,"user_id":"p0"})", Value(3), true, true, 1,
       Value(3)},
      {"text and number match", R"({"game_state":"{\"level\":9}","version":"3"})", Value(3), true, true, 1, Value("3")},
      {"other version, no resolver: server", R"({"game_state":"{\"level\":9}","version":4})", Value(3), true, false, 9,
       Value(4)},
      {"other version: resolver", R"({"game_state":"{\"level\":9}","version":4})", Value(3), true, true, 5, Value(4)},
      {"no local state: server", R"({"game_state":"{\"level\":9}","version":4})", Value(3), false, true, 9, Value(4)},
      {"no game state: local", R"({"version":8})", Value(3), true, true, 1, Value(3)},
      {"no game state, no local: none", R"({"version":8})", Value(3), false, false, 0, Value(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier rounds leave their own version behind, such as 4 or the text "3", so each round puts
    // its starting value back before loading.
    stored()["gameStateVersion"] = c.storedVersion;
    // The reply is registered under both the encoded and the plain spelling, so this test does not
    // hang on how the fake server looks paths up. The encoding itself is checked through the
    // target at the end of the round.
    server_.answer("/v1/game_data/slot%201", FakeOpsServer::json(c.reply));
    server_.answer("/v1/game_data/slot 1", FakeOpsServer::json(c.reply));
    bool called = false, resolved = false;
    Value chosen;
    // Left empty, the function stands for a caller without a resolver.
    std::function<Value(const Value&, const Value&)> resolver;
    if (c.withConflict)
      resolver = [&](const Value& local, const Value& remote) {
        resolved = true;
        EXPECT_EQ(local, state(1));
        EXPECT_EQ(remote, state(9));
        return state(5);
      };
    Sendra::loadGameState(
        "slot 1",
        [&](const Value& s) {
          called = true;
          chosen = s;
        },
        c.withLocal ? std::optional<Value>(state(1)) : std::nullopt, resolver);
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    // Even with neither state available the callback runs, and it receives a null value.
    EXPECT_EQ(chosen, c.chosenLevel ? state(c.chosenLevel) : Value());
    // Several cases pass a resolver that must stay unused, as when the versions match or no local
    // state exists. Only two differing states may reach it.
    EXPECT_EQ(resolved, c.chosenLevel == 5);
    EXPECT_EQ(stored()["gameStateVersion"], c.versionAfter);
    FakeOpsServer::Request r = lastGet();
    EXPECT_EQ(r.target, "/v1/game_data/slot%201?domain=gorlin_5");
  }
  settle();
  // One report for each of the seven loads, including the one that found no state.
  EXPECT_EQ(countSent("load_game_state"), 7);
}

TEST_F(GameDataTest, LoadingNeedsAKeyOrASocialIdAndEncodesIt) {
  bool called = false;
  Sendra::loadGameState(std::nullopt, [&](const Value&) { called = true; });
  EXPECT_TRUE(
      logged("ERROR - Calling loadGameState() without a key is only possible after calling successfully "
             "logging in to FB via FBLogin()"));
  // The refusal is logged during the call itself. The extra frames would bring out a callback that
  // came later.
  pumpFor(30);
  EXPECT_FALSE(called);

  // Left as they are, the slashes would add path steps, the question mark would begin the query
  // and the hash would cut off the rest. Encoded, the whole id remains one step of the path.
  Sendra::setFBID("fb/../../x?y=1#");
  server_.answer("/v1/game_data/fb/../../x?y=1#", FakeOpsServer::json(R"({"user_id":"old-user"})"));
  Sendra::loadGameState(std::nullopt, [&](const Value&) { called = true; });
  ASSERT_TRUE(pumpUntil([&] { return called; }));
  EXPECT_EQ(lastGet().target, "/v1/game_data/fb%2F..%2F..%2Fx%3Fy%3D1%23?domain=gorlin_5");
  settle();
  // The user_id in a load reply is the one the state was saved under, and it goes into the report
  // as previous_uuid.
  EXPECT_EQ(runtime::Json::getString(*lastSent("load_game_state"), "previous_uuid"), "old-user");

  // A reply that is not JSON, or whose state is not JSON text, calls nothing back.
  for (const char* body : {"{oops", R"({"game_state":"{not json","version":1})"}) {
    SCOPED_TRACE(body);
    called = false;
    server_.answer("/v1/game_data/k", FakeOpsServer::json(body));
    Sendra::loadGameState("k", [&](const Value&) { called = true; });
    ASSERT_TRUE(settle());
    pumpFor(20);
    EXPECT_FALSE(called);
  }
}

// A key of dots is a key, not a step of the path: "." and ".." fetch their own entry, never the
// game-data path itself or the one above it.
TEST_F(GameDataTest, AKeyOfDotsStaysAKeyInThePath) {
  struct Case {
    const char* key;
    const char* target;
  };
  // Dots are unreserved in URLs, so ordinary percent-encoding leaves them alone and these keys
  // need a step of their own. A dot within a longer key, as in v1.2, stays as it is.
  for (const Case& c : {Case{".", "/v1/game_data/%2E?domain=gorlin_5"}, Case{"..", "/v1/game_data/%2E%2E?domain=gorlin_5"},
                        Case{"v1.2", "/v1/game_data/v1.2?domain=gorlin_5"}}) {
    SCOPED_TRACE(c.key);
    bool called = false;
    Sendra::loadGameState(c.key, [&](const Value&) { called = true; });
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_EQ(lastGet().target, c.target);
  }
}

TEST_F(GameDataTest, TheEmailIsStoredBeforeItIsSentAndGoesWithTheNextStart) {
  // The send fails, so the stored address is the only thing that can carry the e-mail to the next
  // start.
  server_.answer("/v1/user_email_set/", FakeOpsServer::status(500));
  Sendra::setUserEmail("a+b@example.com");
  // Checked before any frame is pumped, so the address must be written during the call and not
  // when a reply arrives.
  EXPECT_EQ(stored()["userEmail"].asString(), "a+b@example.com");
  ASSERT_TRUE(settle());
  FakeOpsServer::Request r = last("/v1/user_email_set/");
  EXPECT_EQ(r.field("domain"), "gorlin_5");
  EXPECT_EQ(r.field("user_id"), "player-7");
  EXPECT_EQ(r.field("email"), "a+b@example.com");
  // This looks at the raw body, since field() gives the decoded value. In a form body a bare plus
  // sign means a space, so it must travel as %2B.
  EXPECT_NE(r.body.find("email=a%2Bb%40example.com"), std::string::npos);

  server_.answer("/v1/user_email_set/", FakeOpsServer::json(R"({"error_msg":"unknown user"})"));
  Sendra::setUserEmail("c@example.com");
  ASSERT_TRUE(settle());
  EXPECT_TRUE(logged("ERROR - Error caught unknown user"));

  restart();
  ASSERT_TRUE(start());
  // The server refused this second address, yet it replaced the first in the store and goes out
  // with the configuration request.
  EXPECT_EQ(server_.requestsTo(kConfig).back().field("user_email"), "c@example.com");
}

TEST_F(GameDataTest, ScoresAreReportedAndFetchedSortedLargestFirst) {
  Sendra::reportScore("weekly", 1234);
  Sendra::reportScore("weekly", 5, "friend-2", "sum");
  ASSERT_TRUE(settle());
  auto sets = server_.requestsTo("/v1/scores/set");
  ASSERT_EQ(sets.size(), 2u);
  // The two requests may arrive in either order. The sort compares text, and "1234" comes before
  // "5" because its first character is smaller, so index 0 is the first report.
  std::sort(sets.begin(), sets.end(), [](auto& a, auto& b) { return a.field("value") < b.field("value"); });
  EXPECT_EQ(sets[0].field("board_id"), "weekly");
  EXPECT_EQ(sets[0].field("value"), "1234");
  // The first call names neither a user nor a board type, so these are the defaults: the current
  // user and "max".
  EXPECT_EQ(sets[0].field("board_type"), "max");
  EXPECT_EQ(sets[0].field("user_id"), "player-7");
  EXPECT_EQ(sets[0].field("domain"), "gorlin_5");
  EXPECT_EQ(sets[1].field("user_id"), "friend-2");
  EXPECT_EQ(sets[1].field("board_type"), "sum");

  struct Case {
    const char* what;
    FakeOpsServer::Answer answer;
    std::optional<std::string> expected;  // JSON text; none: the callback gets none
  };
  // Entries are ordered by their second element, or by field "1" in records, and compared as
  // numbers: "12" comes before 7, where text order would reverse them. Valid JSON that is not a
  // list passes through unchanged, while a failed fetch gives the callback no value.
  Case cases[] = {
      {"sorted", FakeOpsServer::json(R"([["a",5],["b",12],["c",7]])"), R"([["b",12],["c",7],["a",5]])"},
      {"numeric texts and records", FakeOpsServer::json(R"([{"1":"5"},{"1":"12"},{"1":7}])"),
       R"([{"1":"12"},{"1":7},{"1":"5"}])"},
      {"not a list", FakeOpsServer::json(R"({"top":1})"), R"({"top":1})"},
      {"not JSON", FakeOpsServer::invalidJson(), std::nullopt},
      {"status 500", FakeOpsServer::status(500), std::nullopt},
      {"status 404", FakeOpsServer::status(404), std::nullopt},
      {"time-out", FakeOpsServer::noAnswer(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_.answer("/v1/scores/get", c.answer);
    // A count instead of a flag also catches a second call, for instance a failure raised once
    // more after a time-out. The settle() after the first call gives such a repeat time to appear.
    int calls = 0;
    std::optional<Value> result;
    Sendra::getScores("weekly", std::vector<std::string>{"u1", "u2"}, [&](const std::optional<Value>& r) {
      ++calls;
      result = r;
    });
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    settle();
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
      EXPECT_EQ(runtime::Json::stringify(*result), *c.expected);
    }
    FakeOpsServer::Request r = last("/v1/scores/get");
    EXPECT_EQ(r.field("board_id"), "weekly");
    EXPECT_EQ(r.field("user_ids"), "u1,u2");
  }
  EXPECT_TRUE(logged("ERROR - Error while fetching scores: status 500"));
  EXPECT_TRUE(logged("ERROR - Timeout while fetching scores from server"));
  EXPECT_TRUE(logged("ERROR - Error while processing the getScore() response"));

  server_.answer("/v1/scores/get", FakeOpsServer::json("[]"));
  bool done = false;
  Sendra::getScores("weekly", std::nullopt, [&](const std::optional<Value>&) { done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done; }));
  // Without a list of users the field is left out entirely, not sent empty.
  EXPECT_FALSE(last("/v1/scores/get").has("user_ids"));
}

}  // namespace
}  // namespace sdktest
