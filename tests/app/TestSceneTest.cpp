/*
 * A fixture scene is run headless and its screenshots are checked pixel by pixel at places worked
 * out from the scene's motion, first on the ordinary drawing path and then against the GPU path.
 * The rest feeds faulty scenes and walkthroughs to the readers and to the executable, and checks
 * the error texts and exit statuses. Status 2 stands for a document that cannot be read, and 1 for
 * a readable scene that cannot be built.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppRun.h"
#include "app/TestScene.h"
#include "app/WalkthroughFile.h"
#include "runtime/Errors.h"

namespace {

const std::string kScene = RQ_FIXTURES_DIR "/scene/scene.xml";

// Each channel within 2 (software blending rounds).
::testing::AssertionResult near(std::uint32_t got, std::uint32_t want) {
  // The shifts 0, 8 and 16 take blue, green and red in turn, and higher bits are ignored. Against
  // 0x2060e0, a pixel of 0x2262e2 passes with each channel off by 2, while 0x2060e3 fails on blue.
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(d) > 2) return ::testing::AssertionFailure() << std::hex << got << " is not " << want;
  }
  return ::testing::AssertionSuccess();
}

std::filesystem::path writeScene(const std::string& folder, const std::string& text) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / folder;
  std::filesystem::create_directories(dir);
  // The unnamed stream closes at the end of this statement, so the text is on disk before the path
  // is returned. A second call with the same folder replaces the scene.
  std::ofstream(dir / "scene.xml") << text;
  return dir / "scene.xml";
}

}  // namespace

TEST(TestScene, HeadlessRunShowsTheSpriteTheFrameClipAndTheBoneClip) {
  constexpr std::uint32_t kBlue = 0x2060e0, kRed = 0xe03020, kGreen = 0x20c040, kOrange = 0xf0a020,
                          kPurple = 0x8030c0, kWhite = 0xffffff, kInk = 0x101010, kBlack = 0;
  struct Case {
    int frames;
    std::uint32_t clip, eye;
  };
  // Two neighbouring frame counts are needed: the clip and the eye alternate between two pictures,
  // so 9 and 10 together show both and prove that they change on each tick.
  for (const Case& c : {Case{9, kRed, kWhite}, Case{10, kGreen, kInk}}) {
    std::string png = ::testing::TempDir() + "scene_" + std::to_string(c.frames) + ".png";
    ASSERT_EQ(fixtures::rollquest("--headless --frames " + std::to_string(c.frames) + " --screenshot '" + png + "' --scene '" +
                        kScene + "'"),
              0);
    fixtures::Picture p(png);
    ASSERT_TRUE(p.ok()) << png;
    EXPECT_TRUE(near(p.rgb(150, 260), kBlue));
    EXPECT_TRUE(near(p.rgb(350, 260), c.clip)) << c.frames;  // two frames, one per tick
    EXPECT_TRUE(near(p.rgb(540, 280), kOrange));            // the bone clip's body
    EXPECT_TRUE(near(p.rgb(550, 245), c.eye)) << c.frames;  // its clip bone plays too
    // The arm turns from -60 degrees by 4.5 degrees a tick about its joint at (570, 250).
    double turn = (-60 + 4.5 * (c.frames - 1)) * M_PI / 180;
    // This point lies 35 px from the joint along the arm. After 9 frames the arm has turned 8
    // times, to -24 degrees, which gives (602, 236), and after 10 it is at -19.5 degrees, which
    // gives (603, 238). Negative angles point up because y grows downwards.
    EXPECT_TRUE(near(p.rgb(static_cast<int>(std::lround(570 + 35 * std::cos(turn))),
                           static_cast<int>(std::lround(250 + 35 * std::sin(turn)))),
                     kPurple))
        << c.frames;
    // At -60 degrees the same 35 px reach about (587.5, 219.7). Black here shows that the arm has
    // moved on and that its old picture was cleared.
    EXPECT_TRUE(near(p.rgb(587, 220), kBlack));  // where the arm was on frame 1
    EXPECT_TRUE(near(p.rgb(40, 40), kBlack));
    std::filesystem::remove(png);
  }
}

TEST(TestScene, TheGpuPathShowsTheSamePicture) {
  for (int frames : {9, 10}) {
    std::string bitmapPng = ::testing::TempDir() + "scene_bitmap.png", gpuPng = ::testing::TempDir() + "scene_gpu.png";
    std::string common = "--headless --frames " + std::to_string(frames) + " --scene '" + kScene + "' --screenshot ";
    ASSERT_EQ(fixtures::rollquest(common + "'" + bitmapPng + "'"), 0);
    ASSERT_EQ(fixtures::rollquest(common + "'" + gpuPng + "' --gpu"), 0);
    fixtures::Picture bitmap(bitmapPng), gpu(gpuPng);
    ASSERT_TRUE(bitmap.ok() && gpu.ok());
    // The loops below take their bounds from the first picture and read both, so differing sizes
    // have to stop the test here.
    ASSERT_EQ(gpu.width(), bitmap.width());
    ASSERT_EQ(gpu.height(), bitmap.height());
    int off = 0, drawn = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        // Both counters add up booleans: drawn counts the pixels that are not black, and off those
        // where a channel differs by more than 2.
        drawn += bitmap.rgb(x, y) != 0;
        off += !near(gpu.rgb(x, y), bitmap.rgb(x, y));
      }
    }
    // Two black pictures would agree perfectly, so the comparison means something only if enough
    // was drawn.
    EXPECT_GT(drawn, 8000) << "the scene draws its four pictures";
    // Only the outline of the turned arm may differ (smoothed on the display list, sampled
    // nearest by the software renderer): well under 0.1 % of the picture.
    EXPECT_LT(off, bitmap.width() * bitmap.height() / 1000) << frames << " frames: " << off << " pixels differ";
    double turn = (-60 + 4.5 * (frames - 1)) * M_PI / 180;
    int armX = static_cast<int>(std::lround(570 + 25 * std::cos(turn)));
    int armY = static_cast<int>(std::lround(250 + 25 * std::sin(turn)));
    // The share of pixels allowed to differ could hide a small part that is wrong as a whole, such
    // as the eye, so a point on each part is compared by itself. The arm's point is 25 px from the
    // joint, at (593, 240) after 9 frames.
    for (auto [x, y] : {std::pair{150, 260}, {350, 260}, {540, 280}, {550, 245}, {armX, armY}})
      EXPECT_TRUE(near(gpu.rgb(x, y), bitmap.rgb(x, y))) << x << "," << y;
    std::filesystem::remove(bitmapPng);
    std::filesystem::remove(gpuPng);
  }
}

TEST(TestScene, BrokenScenesGiveClearErrors) {
  struct Case {
    std::string body;
    std::string want;
  };
  // The bone case shows that an animation has to be declared before the bone that uses it. Both
  // the climbing path and the absolute one must be refused, since joining an absolute path to a
  // folder with std::filesystem drops the folder.
  const std::vector<Case> cases = {
      {"<scenery/>", "the root element must be <scene>"},
      {"<scene><sprite x=\"1\"/></scene>", "<sprite> 1: attribute class is missing"},
      {"<scene><clip class=\"A\" fps=\"fast\"/></scene>", "<clip> 1: attribute fps is not a number"},
      {"<scene><bone animation=\"walk\"/></scene>", "<bone> 1: no <animation> named \"walk\" comes before it"},
      {"<scene><animation name=\"walk\" file=\"../walk.xml\"/></scene>", "file must name a file inside the scene's folder"},
      {"<scene><animation name=\"walk\" file=\"/etc/walk.xml\"/></scene>", "file must name a file inside"},
      {"<scene><bitmap/></scene>", "<bitmap> 1: unknown element"},
      {"<scene>", "XML error"},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same file, so it must be read before the next one is written.
    std::filesystem::path path = writeScene("broken_scene", c.body);
    try {
      app::TestScene::read(path);
      ADD_FAILURE() << c.body;
    } catch (const runtime::Error& e) {
      std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this demands that the
      // message begin with the scene's path.
      EXPECT_EQ(what.rfind(path.string(), 0), 0u) << what;
      EXPECT_NE(what.find(c.want), std::string::npos) << what;
    }
  }
  EXPECT_THROW(app::TestScene::read(std::filesystem::path(::testing::TempDir()) / "no_such_scene.xml"),
               runtime::Error);

  // The executable reports a scene it cannot build and fails.
  std::filesystem::path missingArt = writeScene("missing_art_scene", "<scene><sprite class=\"NoSuchArt\"/></scene>");
  // The document itself is well formed, and the fault is a class that does not exist, so the
  // status is 1 and not the 2 of an unreadable document.
  EXPECT_EQ(fixtures::rollquest("--headless --scene '" + missingArt.string() + "'"), 1);
}

TEST(CommandLine, DocumentsThatCannotBeReadAreRefusedWithStatus2) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "command_line";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "walk.xml") << "<level clicks=\"0\"><second data=\"1_2 3_4_dn-38\"/></level>";
  std::ofstream(dir / "notwalk.xml") << "<scene/>";
  std::ofstream(dir / "broken.xml") << "<level";
  // The quotes are already part of this string, so the cases append it as it is.
  const std::string folder = "'" + dir.string() + "'";
  struct Case {
    std::string args;
    int status;
  };
  // The first case is a proper recording that must give 0, which shows that the option itself
  // works. No missing.xml is written, and the folder stands for a path that exists but is not a
  // document.
  const Case cases[] = {
      {"--walkthrough '" + (dir / "walk.xml").string() + "'", 0},
      {"--walkthrough '" + (dir / "missing.xml").string() + "'", 2},
      {"--walkthrough " + folder, 2},
      {"--walkthrough '" + (dir / "notwalk.xml").string() + "'", 2},
      {"--walkthrough '" + (dir / "broken.xml").string() + "'", 2},
      {"--scene " + folder, 2},
      {"--scene '" + (dir / "missing.xml").string() + "'", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(fixtures::rollquest("--headless " + c.args), c.status) << c.args;
}

TEST(CommandLine, FileErrorsNameTheirCause) {
  std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "command_line_errors";
  std::filesystem::create_directories(dir);
  // A read that does not throw gives an empty string, in which the searches below find nothing, so
  // a missing error fails the test too.
  auto messageOf = [](const std::filesystem::path& p) {
    try {
      app::TestScene::read(p);
    } catch (const runtime::Error& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  EXPECT_NE(messageOf(dir).find("is a folder"), std::string::npos) << messageOf(dir);
  EXPECT_NE(messageOf(dir / "none.xml").find("no such file"), std::string::npos);
  // The file is named like a walkthrough but holds a scene, so the check has to judge it by its
  // contents.
  std::ofstream(dir / "walk.xml") << "<scene/>";
  try {
    app::WalkthroughFile::check(dir / "walk.xml");
    ADD_FAILURE();
  } catch (const runtime::Error& e) {
    EXPECT_NE(std::string(e.what()).find("not a walkthrough recording"), std::string::npos) << e.what();
  }
}
