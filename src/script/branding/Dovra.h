#pragma once
#include <cstdint>
#include <string>

namespace runtime {
class Event;
}

namespace script {

class ISendra;

// The one place where the game talks to its operations SDK (Sendra) and to the host: starts the
// SDK, reports level starts and ends and the player's progress, opens the app's store page and
// forwards a mid-roll request to a hosting web page. The SDK is reached through the ISendra the
// program connects at start-up; with none connected the reports go nowhere. Main thread.
class Dovra {
 public:
  static constexpr const char* GAME_ID = "gorlin_5";
  static constexpr const char* GAME_VERSION = "1.0";
  static constexpr const char* STORE_PAGE_PATH = "/store/apps/details?id=";

  // Deployment settings: the app's bundle id and the host of the app store (https only).
  static inline std::string bundleId = "com.rollquest.game";
  static inline std::string storeHost = "play.google.com";

  // The SDK behind the reports (not owned; it outlives every report), or null to disconnect.
  static void connect(ISendra* sdk);
  static ISendra* sdk();

  // The SDK with this game's id and version, empty default configuration and game state.
  static void init();
  static void startLevel(std::int32_t levelNumber);
  // Stars 0 or more go with the report as {stars}; a negative count sends no extra record.
  static void stopLevel(std::int32_t levelNumber, bool complete, std::int32_t stars = -1);
  static void setLastLevel(std::int32_t levelNumber);
  // Open the app's store page in a new browser window (the event, when given, is not read).
  static void gotoDovra();
  static void gotoDovra(runtime::Event& event);
  static void moreGames();
  static void moreGames(runtime::Event& event);
  // Does nothing.
  static void gotoWalkthrough();
  static void gotoWalkthrough(runtime::Event& event);
  // Calls the hosting page's "showMidRoll" when there is a script bridge to one; else nothing.
  static void showMidRoll();
  // The SDK's completion callback: nothing.
  static void onInitialized(bool success);

  // "https://" + storeHost + STORE_PAGE_PATH + the bundle id percent-encoded; empty (with a
  // trace) when storeHost is not a plain host name, with an optional port, or the id is empty.
  static std::string storePageUrl();
};

}  // namespace script
