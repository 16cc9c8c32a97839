// The more-games strip: slots and their places, captions, pictures from a loopback server, and
// clicks that open store pages.

#include "Harlo/MoreGame.h"
#include "ShellFixture.h"
#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"
#include "support/PngBytes.h"

using namespace shelltest;
using harlo::MoreGame;

namespace {

using fixtures::pngOf;

// Each test sets the draws it needs, hands make() a JSON document, then reads the slots out of the
// container or clicks on them. The strip is built on a container already on the stage, so clicks
// travel through the stage's own pointer handling and end in the opened list. Draws come from the
// inherited settings(), which reads draws at call time, so a test must fill that list before
// make().
class MoreGameTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Only this path is served, so a request for any other picture, such as /missing.png, ends as
    // a failed load.
    server.loopback().server().Get("/icon.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(pngOf(40, 20, 0xFF00CC00), "image/png");
    });
    container = std::make_shared<runtime::Sprite>();
    stage->addChild(container);
  }
  void TearDown() override {
    // The strip takes its slots out of the container when it is destroyed, so it goes before the
    // base class lets go of the stage.
    strip.reset();
    ShellTest::TearDown();
  }
  MoreGame& make(const std::string& json) {
    auto doc = harlo::ShellConfig::read(json);
    EXPECT_TRUE(doc);
    strip = std::make_unique<MoreGame>(container, *doc, settings());
    return *strip;
  }
  // Builds a JSON list whose index shows in each entry: games(2) holds Game 0 with id
  // com.rollquest.g0 and Game 1 with com.rollquest.g1, while games(0) is an empty list.
  std::string games(int n) {
    std::string out = "[";
    for (int i = 0; i < n; ++i)
      out += std::string(i ? "," : "") + R"({"icon": "", "name": "Game )" + std::to_string(i) +
             R"(", "bundleID": "com.rollquest.g)" + std::to_string(i) + "\"}";
    return out + "]";
  }
  // Aims 12 below the icon square, where the caption lies, so a slot without a picture can be
  // clicked too. With an icon side of 80 the point is (40, 92) inside the slot, turned into stage
  // coordinates because the stage takes the press and the release.
  void click(const runtime::Sprite& slot) {
    runtime::Point p = slot.localToGlobal({static_cast<double>(strip->iconWidth) / 2, strip->iconWidth + 12.0});
    stage->pointerButton(true, p.x, p.y);
    stage->pointerButton(false, p.x, p.y);
  }

  std::shared_ptr<runtime::Sprite> container;
  std::unique_ptr<MoreGame> strip;
};

}  // namespace

TEST_F(MoreGameTest, TheFeaturedGameComesFirstAndTheOthersAreDrawn) {
  // Both draws pick index 2, which shows that a game may be drawn twice: drawn games are not taken
  // out of the list.
  draws = {2, 2};
  MoreGame& m = make(R"({"iconConfig": {"iconCount": 3, "iconWidth": 80, "startX": 10, "startY": 20,
                          "iconOffesetX": 100, "iconOffesetY": 5},
                          "featured": {"icon": "", "name": "Featured", "bundleID": "com.rollquest.featured"},
                          "moreGames": )" + games(5) + "}");
  ASSERT_EQ(container->numChildren(), 3);
  struct Want {
    const char* name;
    double x, y;
    const char* caption;
  };
  // Each slot moves by the two offsets: x runs 10, 110, 210 and y runs 20, 25, 30. A slot is named
  // after its index in moreGames, and the featured game gets -1.
  const Want want[] = {{"-1", 10, 20, "Featured"}, {"2", 110, 25, "Game 2"}, {"2", 210, 30, "Game 2"}};
  for (int i = 0; i < 3; ++i) {
    auto slot = std::dynamic_pointer_cast<runtime::Sprite>(container->getChildAt(i));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->name(), want[i].name);
    EXPECT_DOUBLE_EQ(slot->x(), want[i].x);
    EXPECT_DOUBLE_EQ(slot->y(), want[i].y);
    ASSERT_EQ(slot->numChildren(), 2);
    auto caption = std::dynamic_pointer_cast<runtime::TextField>(slot->getChildAt(0));
    ASSERT_TRUE(caption);  // the caption lies beneath the picture
    EXPECT_EQ(caption->text(), want[i].caption);
    // For a side of 80 the caption reaches 20 past the icon on both sides (80 + 2 x 20 = 120) and
    // starts 5 below it.
    EXPECT_DOUBLE_EQ(caption->x(), -20);
    EXPECT_DOUBLE_EQ(caption->y(), 85);
    EXPECT_DOUBLE_EQ(caption->width(), 120);
    EXPECT_EQ(caption->defaultTextFormat().size, 12);
    EXPECT_EQ(caption->textColor(), 0xFFFFFFu);
    EXPECT_EQ(caption->defaultTextFormat().align, runtime::TextAlign::Center);
  }
  EXPECT_EQ(m.iconCount, 3);
  // The featured slot costs no draw, so three slots use two.
  EXPECT_EQ(drawn, 2u);
}

TEST_F(MoreGameTest, PicturesLoadScaledToTheIconSideAndAFailureKeepsTheCaption) {
  std::string icon = server.loopback().url("/icon.png");
  make(R"({"iconConfig": {"iconCount": 2, "iconWidth": 80},
           "featured": {"icon": ")" + icon + R"(", "name": "Featured", "bundleID": "com.f"},
           "moreGames": [{"icon": ")" + server.loopback().url("/missing.png") + R"(", "name": "Gone", "bundleID": "com.g"}]})");
  auto picture = [&](int slot) {
    return std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
        std::static_pointer_cast<runtime::Sprite>(container->getChildAt(slot))->getChildAt(1));
  };
  // The two loads may end in either order, so the wait covers both the picture's arrival and the
  // trace of the failure.
  ASSERT_TRUE(pumpUntil([&] { return picture(0)->numChildren() == 1 && logged("did not load"); }));
  // Measured in the holder's own coordinates, so the 80 x 80 must come from scaling what lies
  // inside the holder, not the holder itself.
  runtime::Rectangle b = picture(0)->getBounds(picture(0).get());
  EXPECT_DOUBLE_EQ(b.width, 80);  // 40 x 20 stretched to the square
  EXPECT_DOUBLE_EQ(b.height, 80);
  EXPECT_EQ(picture(1)->numChildren(), 0);
  click(*std::static_pointer_cast<runtime::Sprite>(container->getChildAt(1)));
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.rollquest.game/store/apps/details?id=com.g"});
}

TEST_F(MoreGameTest, AClickOpensTheStorePageOfItsGame) {
  // The second slot gets moreGames[3] and the third moreGames[1], the entry whose id holds a
  // slash.
  draws = {3, 1};
  make(R"({"iconConfig": {"iconCount": 3, "iconWidth": 60, "iconOffesetX": 100},
           "featured": {"name": "Featured", "bundleID": "com.rollquest.featured"},
           "moreGames": [{"bundleID": "com.rollquest.g0"}, {"bundleID": "com.rollquest/evil"},
                         {"bundleID": "com.rollquest.g2"}, {"bundleID": "com.rollquest.g3"}]})");
  ASSERT_EQ(container->numChildren(), 3);
  for (int i = 0; i < 3; ++i) click(*std::static_pointer_cast<runtime::Sprite>(container->getChildAt(i)));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.rollquest.game/store/apps/details?id=com.rollquest.featured",
                                              "https://store.rollquest.game/store/apps/details?id=com.rollquest.g3"}));
  EXPECT_EQ(container->getChildAt(2)->name(), "1");  // its id was refused: nothing opens
}

TEST_F(MoreGameTest, CountsDecideTheSlots) {
  struct Case {
    const char* name;
    std::string json;
    int slots;
  };
  const std::vector<Case> cases = {
      {"no other games", R"({"iconConfig": {"iconCount": 2}, "featured": {"name": "F"}, "moreGames": []})", 1},
      {"no iconCount", R"({"iconConfig": {"iconWidth": 80}, "moreGames": )" + games(3) + "}", 0},
      {"no iconConfig", R"({"moreGames": )" + games(3) + "}", 0},
      {"a negative count", R"({"iconConfig": {"iconCount": "-4"}, "moreGames": )" + games(3) + "}", 0},
      {"a huge count", R"({"iconConfig": {"iconCount": "100000"}, "moreGames": )" + games(3) + "}", 50},
      {"moreGames not a list", R"({"iconConfig": {"iconCount": 4}, "moreGames": {"a": 1}})", 1},
  };
  // No draws are set, so each draw gives 0 and the first game fills the drawn slots; that is how
  // three games can fill 50 slots.
  for (const Case& c : cases) {
    container->removeChildren();
    make(c.json);
    EXPECT_EQ(container->numChildren(), c.slots) << c.name;
    // Must precede the next make(), which builds the new strip before the old one is released and
    // would leave two strips sharing the container.
    strip.reset();
    EXPECT_EQ(container->numChildren(), 0) << c.name;
  }
}
