// The remote configuration's lenient readers, the document's bounds and ids, and the settings'
// addresses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Harlo/ShellConfig.h"
#include "Harlo/ShellSettings.h"
#include "Harlo/os.h"
#include "runtime/Json.h"

using harlo::ShellConfig;
using harlo::ShellSettings;

namespace {

// The value of field "v" in a one-field document, or null when the text is "missing".
struct Field {
  // The text goes in as raw JSON, so a string case carries its own quotes: "30" with quotes
  // becomes {"v": "30"}, without them {"v": 30}. The word missing gives an empty object, in which
  // the lookup finds no field.
  explicit Field(const std::string& json) : doc(json == "missing" ? nlohmann::json::object() : runtime::Json::parse("{\"v\": " + json + "}")) {}
  // Points into doc, so the result must not outlive this Field.
  const nlohmann::json* get() const { return runtime::Json::member(doc, "v"); }
  nlohmann::json doc;
};

}  // namespace

// All four readers run on the same value in each row, since the remote document may hold any type
// in any field. A wrong type gives false, 0 or an empty text instead of an error.
TEST(ShellConfigReaders, FlagsIntegersRealsAndTexts) {
  struct Case {
    std::string json;
    bool flag;
    std::int32_t integer;
    double real;
    std::string text;
  };
  // Numbers in texts are read from the front up to the first character that doesn't fit. In "
  // -7.5e1x" the integer reader stops at the point and gives -7, while the real reader takes the
  // exponent too and gives -75. "1e999" is 1 as an integer, but too large for a real, which
  // becomes 0. The number 4294967301 is 2^32 + 5, so its low 32 bits leave 5.
  const std::vector<Case> cases = {
      {R"("true")", true, 0, 0, "true"},
      {"true", false, 0, 0, ""},  // a JSON boolean is no flag
      {R"("TRUE")", false, 0, 0, "TRUE"},
      {R"(" true")", false, 0, 0, " true"},
      {R"("false")", false, 0, 0, "false"},
      {"missing", false, 0, 0, ""},
      {"null", false, 0, 0, ""},
      {"30", false, 30, 30, ""},
      {"30.9", false, 30, 30.9, ""},
      {"-30.9", false, -30, -30.9, ""},
      {R"("30")", false, 30, 30, "30"},
      {R"("30s")", false, 30, 30, "30s"},
      {R"("  -7.5e1x")", false, -7, -75, "  -7.5e1x"},
      {R"("+12")", false, 12, 12, "+12"},
      {R"(".5")", false, 0, 0.5, ".5"},
      {R"("1e")", false, 1, 1, "1e"},
      {R"("s30")", false, 0, 0, "s30"},
      {R"("")", false, 0, 0, ""},
      {R"("-")", false, 0, 0, "-"},
      {R"("Infinity")", false, 0, 0, "Infinity"},
      {R"("1e999")", false, 1, 0, "1e999"},
      {"1e300", false, 0, 1e300, ""},              // beyond 32 bits an integer wraps like the runtime's
      {"4294967301", false, 5, 4294967301.0, ""},
      {R"(["30"])", false, 0, 0, ""},  // wrong types read as 0
      {R"({"a": 1})", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    Field f(c.json);
    EXPECT_EQ(ShellConfig::readFlag(f.get()), c.flag) << c.json;
    EXPECT_EQ(ShellConfig::readInt(f.get()), c.integer) << c.json;
    EXPECT_DOUBLE_EQ(ShellConfig::readReal(f.get()), c.real) << c.json;
    EXPECT_EQ(ShellConfig::readText(f.get()), c.text) << c.json;
  }
}

// An id may hold ASCII letters, digits, dots, underscores and hyphens. Anything else refuses the
// whole id, which then reads as an empty text; nothing is stripped or escaped.
TEST(ShellConfigReaders, IdsAreCheckedTexts) {
  struct Case {
    std::string json;
    std::string id;
  };
  // The greatest length accepted. One character more gives an empty id, not one cut down to 150.
  const std::string longest(150, 'a');
  for (const Case& c : std::vector<Case>{{R"("com.rollquest.game")", "com.rollquest.game"},
                                         {R"("A-Z_0.9")", "A-Z_0.9"},
                                         {"\"" + longest + "\"", longest},
                                         {"\"" + longest + "a\"", ""},
                                         {R"("")", ""},
                                         {R"("com.x/y")", ""},
                                         {R"("com.x?id=1")", ""},
                                         {R"("com x")", ""},
                                         {R"("com.x%2F")", ""},
                                         {R"("spiel.über")", ""},
                                         {"42", ""}}) {
    Field f(c.json);
    EXPECT_EQ(ShellConfig::readId(f.get()), c.id) << c.json;
  }
}

// Mixes numbers, numeric texts and wrong types in one document, so that the readers are seen at
// work behind the fields and the limits are seen applied after reading: the text "1000" becomes
// 1000 and then 50.
TEST(ShellConfigDocument, ReadsEveryFieldAndBoundsTheCounts) {
  auto c = ShellConfig::read(R"({
    "ads": {"unityAdsID": "game-7", "appID": "app-1", "isTest": "true", "bannerID": "b/1", "interID": "inter-1",
            "timeWait": "30s", "isShow": true, "offsetBanner": "0.5", "isTop": "true"},
    "iconConfig": {"iconCount": "1000", "iconWidth": 100000, "startX": "-5", "startY": "7", "iconOffesetX": 90,
                   "iconOffesetY": "x"},
    "featured": {"icon": "https://cdn.example/f.png", "name": "Featured", "bundleID": "com.f"},
    "moreGames": [{"icon": "i", "name": "One", "bundleID": "com.one"}, 7, {"name": 3}],
    "bundleID": "com.rollquest.game"})");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->hasAds);
  EXPECT_EQ(c->ads.unityAdsID, "game-7");
  EXPECT_EQ(c->ads.appID, "app-1");
  EXPECT_TRUE(c->ads.isTest);
  EXPECT_EQ(c->ads.bannerID, "");  // not an id
  EXPECT_EQ(c->ads.interID, "inter-1");
  EXPECT_EQ(c->ads.timeWait, 30);
  EXPECT_FALSE(c->ads.isShow);  // the JSON boolean leaves ads off
  EXPECT_DOUBLE_EQ(c->ads.offsetBanner, 0.5);
  EXPECT_TRUE(c->ads.isTop);
  EXPECT_EQ(c->iconConfig.iconCount, 50);
  EXPECT_EQ(c->iconConfig.iconWidth, 512);
  // Positions may be negative; only the count and the width are held at zero or above.
  EXPECT_EQ(c->iconConfig.startX, -5);
  EXPECT_EQ(c->iconConfig.startY, 7);
  EXPECT_EQ(c->iconConfig.iconOffesetX, 90);
  EXPECT_EQ(c->iconConfig.iconOffesetY, 0);
  EXPECT_EQ(c->featured.icon, "https://cdn.example/f.png");
  EXPECT_EQ(c->featured.name, "Featured");
  EXPECT_EQ(c->featured.bundleID, "com.f");
  // Unreadable entries keep their place, so an index in this list matches the one in the document.
  ASSERT_EQ(c->moreGames.size(), 3u);
  EXPECT_EQ(c->moreGames[0].bundleID, "com.one");
  EXPECT_EQ(c->moreGames[1].name, "");  // an entry that is no object reads as an empty game
  EXPECT_EQ(c->moreGames[2].name, "");
  EXPECT_EQ(c->bundleID, "com.rollquest.game");

  // One negative value is a number and the other a text; both end at 0. Without an ads object
  // hasAds stays false, which tells absent ads from ads with empty fields.
  auto negative = ShellConfig::read(R"({"iconConfig": {"iconCount": -3, "iconWidth": "-80"}})");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->iconConfig.iconCount, 0);
  EXPECT_EQ(negative->iconConfig.iconWidth, 0);
  EXPECT_FALSE(negative->hasAds);

  // The root must be an object. Broken JSON and valid JSON of another kind, null included, both
  // give no configuration, whereas the empty object below is accepted and leaves its fields empty.
  for (const char* text : {"", "[]", "\"text\"", "12", "{\"a\":", "null"}) EXPECT_FALSE(ShellConfig::read(text)) << text;
  auto empty = ShellConfig::read("{}");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->bundleID, "");
  EXPECT_TRUE(empty->moreGames.empty());
}

// Https is taken for any host and its scheme in either case; plain http passes only for localhost
// and 127.0.0.1. An address without a host, with a space in it or with a user name before the host
// is refused.
TEST(ShellSettingsAddresses, OnlyHttpsOrLoopbackHttpAndStorePagesUnderTheStore) {
  for (const char* url : {"https://config.rollquest.game/shell.json", "http://127.0.0.1:8080/config",
                          "http://localhost/c", "HTTPS://x.y/"})
    EXPECT_TRUE(ShellSettings::usableUrl(url)) << url;
  for (const char* url : {"http://config.rollquest.game/", "ftp://x/", "https://", "https:///x", "https://a b/",
                          "https://user@x/", "file:///etc/passwd", "", "javascript:alert(1)"})
    EXPECT_FALSE(ShellSettings::usableUrl(url)) << url;

  ShellSettings s;
  EXPECT_EQ(s.storePage("com.rollquest.next"), "https://store.rollquest.game/store/apps/details?id=com.rollquest.next");
  EXPECT_FALSE(s.storePage(""));
  // An ampersand would end the id and begin another query parameter, so the id check applies here
  // as well.
  EXPECT_FALSE(s.storePage("com.x&id=evil"));
  // The base ends in a slash and the store path begins with one, yet the page address must hold
  // just one between them.
  s.storeUrl = "https://store.example/";
  EXPECT_EQ(s.storePage("a.b"), "https://store.example/store/apps/details?id=a.b");
  // The store base is held to stricter rules than a configuration address: loopback http is
  // refused too. A base with a query is refused because the path added to it would land inside
  // that query.
  for (const char* base : {"http://store.example", "http://127.0.0.1:9", "https://store.example/?q=1", "javascript:x"}) {
    s.storeUrl = base;
    EXPECT_FALSE(s.storePage("a.b")) << base;
  }
}

// The variable is read anew on each defaults() call, so the test can change it between checks. It
// wins over the platform's own address, and also gives a desktop an address where it has none.
TEST(ShellSettingsAddresses, TheEnvironmentPointsBothDocumentsAtAServer) {
  harlo::os::useVersionText("LNX 1.0");
  ::unsetenv("ROLLQUEST_SHELL_CONFIG_URL");
  EXPECT_EQ(ShellSettings::defaults().configUrl(), "");  // a desktop reads no document by default
  harlo::os::useVersionText("AND 1.0");
  EXPECT_EQ(ShellSettings::defaults().configUrl(), ShellSettings::kAndroidConfigUrl);
  harlo::os::useVersionText("IOS 1.0");
  EXPECT_EQ(ShellSettings::defaults().configUrl(), ShellSettings::kIosConfigUrl);
  ::setenv("ROLLQUEST_SHELL_CONFIG_URL", "http://127.0.0.1:4567/shell.json", 1);
  EXPECT_EQ(ShellSettings::defaults().configUrl(), "http://127.0.0.1:4567/shell.json");
  harlo::os::useVersionText("LNX 1.0");
  EXPECT_EQ(ShellSettings::defaults().configUrl(), "http://127.0.0.1:4567/shell.json");
  ::setenv("ROLLQUEST_SHELL_CONFIG_URL", "http://config.example/shell.json", 1);  // plain http off loopback
  EXPECT_EQ(ShellSettings::defaults().configUrl(), "");
  ::unsetenv("ROLLQUEST_SHELL_CONFIG_URL");
  // The version text and the environment belong to the whole process, so both are put back for the
  // tests that run after this one.
  harlo::os::useVersionText("");
}

// The platform is told by the first three letters, in capitals: "AND 33,0,0" counts as Android,
// while "AN" is too short and "and 1" has the wrong case. Mobile means either of the two
// platforms.
TEST(ShellPlatform, TheFlagsComeFromTheVersionText) {
  struct Case {
    const char* text;
    bool android, ios;
  };
  for (const Case& c : {Case{"AND 33,0,0", true, false}, Case{"IOS 17,1", false, true}, Case{"LNX 1.0", false, false},
                        Case{"AN", false, false}, Case{"and 1", false, false}}) {
    harlo::os::useVersionText(c.text);
    EXPECT_EQ(harlo::os::isAndroid(), c.android) << c.text;
    EXPECT_EQ(harlo::os::isIos(), c.ios) << c.text;
    EXPECT_EQ(harlo::os::isMobile(), c.android || c.ios) << c.text;
  }
  // An empty text lifts the override, after which the runtime's own version text shows through.
  harlo::os::useVersionText("");
  EXPECT_EQ(harlo::os::versionText().substr(0, 3), "LNX");  // this runtime on a desktop
}
