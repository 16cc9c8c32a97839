#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace olvana {

// The operations SDK: a static facade over one process-wide state. It opens an analytics
// session at init(), fetches the game's remote configuration, stamps every report with the
// standard members and posts it, or keeps it in the stored queue of the store "OlvanaSendra"
// until the server has taken it. Timers run on SendraClock (wall-clock ms) and pause while the
// app is in the background; a session end is recorded at every deactivation and at quit and
// sent at the next start. Main thread only: replies and host notices arrive as runtime events
// from the frame loop, and no call waits on the network. Failures only reach the log
// (SendraLogger) and callbacks that receive false or none.
class Sendra {
 public:
  enum Status { UNINITIALIZED = 0, INITIALIZING = 1, INITIALIZED = 2, QUITTING = 3 };

  static constexpr const char* SENDRA_VERSION = "0.6.0";
  static constexpr int MAX_SAVED_UNSENT_EVENTS = 1000;
  static constexpr const char* STORE = "OlvanaSendra";
  static constexpr const char* GAME_STATE_STORE = "OlvanaSendra-GameState";
  static constexpr const char* CONFIG_PATH = "v1/config/";
  static constexpr const char* EVENTS_PATH = "v2/events/";
  static constexpr const char* GAME_DATA_PATH = "v1/game_data/";
  static constexpr const char* EMAIL_PATH = "v1/user_email_set/";
  static constexpr const char* SCORES_PATH = "v1/scores/";

  using InitCallback = std::function<void(bool)>;

  // --- Sessions, levels and reports ---
  // Starts the SDK (only while UNINITIALIZED): session, install records, "first_run" and
  // "session_start", then the configuration request. `callback` gets true once a reply was
  // applied, false when the request failed (any status but 2xx, no answer, a bad reply).
  static void init(const std::string& pDomain, const std::string& pGameVersion, const runtime::Value& pDefaultConfig,
                   runtime::Value pGameState, InitCallback callback);
  // Reports one event; deferred in memory while INITIALIZING.
  static void reportEvent(const std::string& eventType, const runtime::Value& params = {});
  // Records the session end now and keeps it for the next start (also called at deactivation
  // and at quit).
  static void sessionEnd(const runtime::Value& extraParams = {});
  static void levelStarted(int levelNumber, const runtime::Value& extraParams = {});
  // Without a running timer of that level: logs an error and reports nothing.
  static void levelEnded(int levelNumber, bool won, const runtime::Value& extraParams = {});
  static void setLastLevelNumber(int pLastLevelNumber);
  static void startMove(int moveIndex);
  static void endMove(int moveIndex);
  // The configuration held now: the default, the stored one or the last reply's (null: none).
  static runtime::Value getConfig();
  // Copies every member of obj2 onto obj1 (replacing same-named ones) and returns obj1.
  static runtime::Value& extendObject(runtime::Value& obj1, const runtime::Value& obj2);
  // `count` characters drawn uniformly from a-z, A-Z and 0-9.
  static std::string generateRandomString(int count);

  // --- Scores, saved game state and e-mail ---
  // The callback gets the server's token. Without a key the social user id is used; without
  // either, `usesNum` is sent.
  static void saveGameState(const runtime::Value& gameState, const std::optional<std::string>& key = std::nullopt,
                            std::function<void(const std::string&)> callback = {}, int usesNum = 1, int expiryDays = 7);
  // The callback gets the chosen state (the local one when the stored version equals the
  // server's, else what onConflict returns, else the server's); null when none.
  static void loadGameState(
      const std::optional<std::string>& key, std::function<void(const runtime::Value&)> callback,
      const std::optional<runtime::Value>& localGameState = std::nullopt,
      std::function<runtime::Value(const runtime::Value&, const runtime::Value&)> onConflict = {});
  // Stores the address (sent with every later configuration request) and posts it.
  static void setUserEmail(const std::string& email);
  static void reportScore(const std::string& board_id, int score,
                          const std::optional<std::string>& user_id = std::nullopt,
                          const std::string& board_type = "max");
  // The callback gets the entries sorted by score, largest first (a reply that is not a list as
  // it came), or none after any failure.
  static void getScores(const std::string& board_id, const std::optional<std::vector<std::string>>& user_ids,
                        std::function<void(const std::optional<runtime::Value>&)> callback);

  // --- Optional native services (each absent service is skipped) ---
  static void launchAppRater(std::function<void()> onShow = {},
                             std::function<void(const runtime::Value&)> onClick = {});
  // Never calls back without the SDK's own extension.
  static void getAdvertisingIdAsync(std::function<void(const std::string&)> callback);
  static void googleAnalyticsSetLogLevelVerbose();
  static void reportAppsFlyerEvent(const std::string& eventName, const std::string& eventValue);
  static void setFBAppId(const std::string& appId);
  static void setFBID(const std::string& id);
  static void fbLogin(const std::string& permissionsKind, const std::vector<std::string>& permissions);
  static void fbLogout();
  static void reportFBEvent(const std::string& eventName, double valueToSum, const runtime::Array& params);
  // The notification's id (5 characters), or none without the push extension.
  static std::optional<std::string> setLocalNotification(int seconds, const std::string& body = "", double badge = 0,
                                                         const std::string& custom = "{}");
  static void cancelLocalNotification(const std::string& msgId);
  static void showInterstitial();

  // --- SDK-internal (public for the SDK's own parts and its tests) ---
  static Status status();
  static bool isDebugMode();
  static const std::string& sessionId();
  static std::optional<std::string> userID();
  static std::optional<std::string> fbId();
  static const std::string& platform();
  static const std::string& domain();
  static const std::string& gameVersion();
  static runtime::Value prepareEventObject(const std::string& eventType, const runtime::Value& params);
  // Posts the records as one events request when INITIALIZED (stored first), else queues them.
  static void reportEvents(runtime::Array events);
  static void queueEvents(runtime::Array events);
  // Posts the stored records that are not already in flight as one events request, at most
  // SendraSettings::maxEventsPerPost of them (the rest go once it is answered).
  static void reportUnsentEvents();
  // The events envelope around a list of records.
  static runtime::Value getEventsStaticParams(const runtime::Array& events);
  static void debugMethodCalled(const std::string& method);
  static void startTimer(const std::string& key);
  // Elapsed ms of the timer, or -1 when it does not exist.
  static double sampleTimer(const std::string& key, bool remove = false);
  static double stopTimer(const std::string& key) { return sampleTimer(key, true); }
  static void pauseTimers(bool pause);
  // Records stored and not yet confirmed by the server, and how many of them are in flight.
  static std::size_t unsentCount();
  static std::size_t inFlightCount();
  // Drops the whole state at once, without a session end or any flush: what a killed process
  // leaves behind (tests). Requests in flight are cancelled.
  static void resetForTests();

  struct State;

 private:
  static void loadGameConfig(runtime::Value gameState, InitCallback callback);
  static void onConfigLoadSuccess(const std::string& body);
  static void configFailed();
  static void afterInit();
  static void postBatch(std::uint64_t batch, std::vector<std::string> texts);
  static void sendBatch(std::uint64_t batch, std::size_t count, std::string body);
};

}  // namespace olvana
