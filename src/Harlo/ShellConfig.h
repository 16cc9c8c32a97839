#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace harlo {

// One game of the publisher, as the remote configuration names it.
struct ShellGame {
  std::string icon;      // address of its icon picture
  std::string name;      // its caption
  std::string bundleID;  // its store id; empty when missing or not a valid id
};

// The remote configuration document of the shell, read leniently into plain fields: a flag is on
// only for the text "true"; an integer or a real is a JSON number or the leading number of a
// text (anything else reads 0); a text is a JSON string taken unchanged (anything else reads
// empty); an id is a text of [A-Za-z0-9._-]{1,150} (anything else reads empty). The icon count
// is bounded to 0..50 and the icon width to 0..512 px.
struct ShellConfig {
  struct Ads {
    std::string unityAdsID, appID, bannerID, interID;
    bool isTest = false;
    std::int32_t timeWait = 0;  // whole seconds
    bool isShow = false;
    double offsetBanner = 0;  // banner widths
    bool isTop = false;
  };
  struct Icons {
    std::int32_t iconCount = 0, iconWidth = 0, startX = 0, startY = 0, iconOffesetX = 0, iconOffesetY = 0;
  };
  static constexpr std::int32_t kMaxIconCount = 50;
  static constexpr std::int32_t kMaxIconWidth = 512;

  bool hasAds = false;  // the document has an `ads` object
  Ads ads;
  Icons iconConfig;
  ShellGame featured;
  std::vector<ShellGame> moreGames;  // entries that are not objects read as empty games
  std::string bundleID;              // empty when missing, empty or not a valid id

  // The document of a reply; none when the text is not a JSON object.
  static std::optional<ShellConfig> read(std::string_view text);

  // The lenient readers of one value (null: the field is missing).
  static bool readFlag(const nlohmann::json* v);
  static std::int32_t readInt(const nlohmann::json* v);
  static double readReal(const nlohmann::json* v);
  static std::string readText(const nlohmann::json* v);
  static std::string readId(const nlohmann::json* v);
};

}  // namespace harlo
