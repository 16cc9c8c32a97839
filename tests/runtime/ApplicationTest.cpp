/*
 * Checks which addresses openUrl accepts, how the running system is described, and where the dev
 * file saver puts its files. The URL test swaps in an opener and a trace sink that record into
 * local vectors, so it can count both outcomes without starting a browser. Application is a shared
 * instance, so hooks set on it outlast a test unless they are taken off again.
 */
#include "runtime/Application.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "TempDataDir.h"
#include "runtime/DevFileSaver.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"

using namespace runtime;

TEST(Application, OpensOnlyHttpsAddresses) {
  Application& app = Application::instance();
  std::vector<std::string> opened;
  app.setUrlOpenerForTests([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  std::vector<std::string> traces;
  auto prev = setTraceSink([&](std::string_view l) { traces.emplace_back(l); });

  EXPECT_TRUE(app.openUrl("https://store.example/store/apps/details?id=com.rollquest.game", "_blank"));
  // The scheme is compared without regard to case.
  EXPECT_TRUE(app.openUrl("HTTPS://store.example/"));
  for (const char* bad : {"http://store.example/", "javascript:alert(1)", "file:///etc/passwd", "https://",
                          "https:///path", "https://a b/", "https://x/\n", "store.example", ""})
    EXPECT_FALSE(app.openUrl(bad)) << bad;
  EXPECT_EQ(opened.size(), 2u);
  // The nine bad addresses leave nine trace lines, while the opener saw just the two good ones.
  EXPECT_EQ(traces.size(), 9u);
  setTraceSink(prev);
  // The opener's closure refers to the local vector, so it must be gone before the test returns.
  app.setUrlOpenerForTests({});
}

TEST(Application, DescribesTheSystemItRunsOn) {
  Application& app = Application::instance();
  EXPECT_TRUE(std::regex_match(app.osName(), std::regex(R"(Linux \d+\.\d+)"))) << app.osName();
  EXPECT_EQ(app.manufacturer(), "RollQuest Linux");  // neither "Android" nor "iOS": platform "other"
  EXPECT_EQ(app.runtimeVersion().substr(0, 4), "LNX ");
  EXPECT_FALSE(app.runsInWebPage());
  EXPECT_GT(Application::memoryInUse(), 1024u * 1024u);

  EXPECT_FALSE(app.scriptBridge().available());
  EXPECT_THROW(app.scriptBridge().call("showMidRoll"), Error);
}

TEST(DevFileSaver, WritesAPlainNameUnderTheDevFolder) {
  TempDataDir dir;
  auto prev = setTraceSink([](std::string_view) {});
  auto saved = DevFileSaver::save("walk_5.xml", "<level clicks=\"0\"/>");
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, dir.path() / "dev" / "walk_5.xml");
  std::ifstream in(*saved);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<level clicks=\"0\"/>");

  auto escaped = DevFileSaver::save("../../etc/walk.xml", "x");
  ASSERT_TRUE(escaped);
  // The save succeeds, but the ../ steps must not move the file out of the dev folder.
  EXPECT_EQ(escaped->parent_path(), dir.path() / "dev");
  setTraceSink(prev);
}
