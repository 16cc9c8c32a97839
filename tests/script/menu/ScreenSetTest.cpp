// The screen set: the fader of the changes into, out of and within the game screen, the dim layer
// under windows, the placement of screens and windows and the menu background.
#include <vector>

#include "MenuFixture.h"
#include "script/gameplay/GameBackground.h"
#include "script/menu/components/BlackScreen.h"
#include "script/menu/components/Fader.h"
#include "script/menu/components/buttons/LevelButton.h"
#include "script/menu/components/buttons/WindowCloseButton.h"
#include "script/menu/screens/GameScreen.h"
#include "script/menu/screens/LevelsScreen.h"
#include "script/menu/screens/MainScreen.h"
#include "script/menu/windows/GameMenuWindow.h"
#include "script/menu/windows/SettingsWindow.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "runtime/gpu/GpuTexture.h"
#include "script/assets/GpuAssetLoader.h"
#include "script/Settings.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/textures/TK_DynamicAtlas.h"
#include "tavik/platform/textures/TK_GpuAssets.h"

namespace menus {
namespace {

using tavik::FaderRecord;

// Checks how the screen manager layers and times its changes: the fader between screens, the dim
// layer under windows, the place of each screen and window, and the drifting background. SetUp
// adds a level with an exit and waits for the main screen to settle. The tests then click or press
// keys and step single frames, so that alphas and positions can be compared with exact values.
// watchFades writes the manager's fade notices into a FadeLog, using frame numbers relative to
// from_.
class ScreenSet : public MenuRun {
 protected:
  void SetUp() override {
    MenuRun::SetUp();
    options.levelDocuments[1] = fixtureLevel("flow_exit.xml");
    start();
    ASSERT_GT(framesUntil([&] { return settled(); }), 0);
  }
  // The frames (counted from now) of each notice of the manager's fades.
  struct FadeLog {
    std::vector<int> starts, middles, stops;
    // Records at each middle notice whether the fade carried a fader.
    std::vector<bool> middleHadFader;
  };
  // The closures keep a reference to the log, so it must live as long as fades can still be
  // reported. They read from_ when a notice comes, so a second call would also shift the later
  // numbers of an earlier log.
  void watchFades(FadeLog& log) {
    sm()->onStartFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
        [this, &log](const FaderRecord&) { log.starts.push_back(frame_ - from_); }));
    sm()->onMiddleFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
        [this, &log](const FaderRecord& r) {
          log.middles.push_back(frame_ - from_);
          log.middleHadFader.push_back(r.fader != nullptr);
        }));
    sm()->onStopFade().add(tavik::TK_Signal<const FaderRecord&>::Callback::closure(
        [this, &log](const FaderRecord&) { log.stops.push_back(frame_ - from_); }));
    from_ = frame_;
  }
  // This is the layer under windows. The fader has a black screen of its own, reached through
  // fader()->blackScreen(), and the two fade independently.
  script::BlackScreen* dim() const { return sm()->blackScreen(); }
  int from_ = 0;
};

TEST_F(ScreenSet, AChangeIntoTheGameDarkensForTwentyFramesPassesItsMiddleAndClearsForTwenty) {
  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  EXPECT_EQ(sm()->currentFader(), nullptr) << "Main to Levels has no fader";

  FadeLog log;
  watchFades(log);
  script::BlackScreen* black = sm()->fader()->blackScreen();
  std::vector<double> alpha;
  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
  // The condition also does the recording: it stores one alpha per check while a fader is active.
  // At the stop there is no current fader any more, which leaves 40 values, for frames 0 to 39.
  ASSERT_GT(framesUntil([&] {
              if (sm()->currentFader()) alpha.push_back(black->alpha());
              return !log.stops.empty();
            }),
            0);
  // These are ASSERTs because the first entries are read right after, and an empty list has none.
  ASSERT_EQ(log.starts.size(), 1u);
  ASSERT_EQ(log.middles.size(), 1u);
  EXPECT_TRUE(log.middleHadFader[0]);
  EXPECT_EQ(log.middles[0] - log.starts[0], 20) << "the middle at frame 20 of the fade";
  EXPECT_EQ(log.stops[0] - log.starts[0], 40) << "the stop at frame 40";
  // alpha[k]: k frames after the start.
  ASSERT_EQ(alpha.size(), 40u);
  EXPECT_NEAR(alpha[0], 0, 1e-9);
  EXPECT_NEAR(alpha[10], 0.5, 1e-9);
  EXPECT_NEAR(alpha[20], 1, 1e-9);
  EXPECT_NEAR(alpha[30], 0.5, 1e-9);
  // The alpha rises by 1/20 a frame up to frame 20 and then falls at the same rate: (40 - 30) / 20
  // = 0.5 and (40 - 39) / 20 = 0.05.
  EXPECT_NEAR(alpha[39], 0.05, 1e-9);
  EXPECT_EQ(sm()->fader()->parent(), nullptr) << "the fader leaves at the stop";
  EXPECT_EQ(screen(), "Game");
  EXPECT_TRUE(game()->levelOpen());

  // Placement: the game screen keeps the manager's origin, the menu screens the viewport centre.
  EXPECT_EQ(sm()->gameScreen->x(), 0);
  EXPECT_EQ(sm()->gameScreen->y(), 0);
  // The centre (350, 260) is half of a viewport of 700 by 520.
  EXPECT_EQ(sm()->levelsScreen->x(), 350);
  EXPECT_EQ(sm()->levelsScreen->y(), 260);
}

TEST_F(ScreenSet, TheDimLayerFadesInUnderTheFirstWindowAndOutWhenTheLastOneHides) {
  ASSERT_TRUE(click(sm()->mainScreen->btnSettings));
  // The wait ends as soon as the window is the current one, not when it is fully shown, so the
  // frames of the dim layer can be counted from its first step.
  ASSERT_GT(framesUntil([&] { return window() == "settings"; }), 0);
  EXPECT_EQ(dim()->parent(), sm()->screenContainer);
  EXPECT_EQ(sm()->screenContainer->getChildIndex(dim()), 1) << "above the screen, below the windows";
  EXPECT_NEAR(dim()->alpha(), 1.0 / 12, 1e-9) << "the manager's tweener steps in the frame the window opens";
  frames(5);
  // The fade takes 12 frames: one step is done at the opening, five more make 6/12 = 0.5, and
  // another six make 12/12 = 1.
  EXPECT_NEAR(dim()->alpha(), 0.5, 1e-9);
  frames(6);
  EXPECT_NEAR(dim()->alpha(), 1, 1e-9);
  EXPECT_EQ(sm()->settingsWindow->x(), 350);
  EXPECT_EQ(sm()->settingsWindow->scale(), 1);
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  // A closing window stays the current one while it hides, so its flag marks the start of the fade
  // out.
  ASSERT_GT(framesUntil([&] { return sm()->currentWindow() && sm()->currentWindow()->isHiding; }), 0);
  frames(6);
  // The tolerance of 0.1 is wider than one step of 1/12, about 0.083, so the fade may be one frame
  // off the count.
  EXPECT_NEAR(dim()->alpha(), 0.5, 0.1);
  EXPECT_EQ(dim()->parent(), sm()->screenContainer);
  ASSERT_GT(framesUntil([&] { return dim()->parent() == nullptr; }), 0) << "taken out at the end of its fade";
  EXPECT_NEAR(dim()->alpha(), 0, 1e-9);
}

TEST_F(ScreenSet, SettingsOverThePauseWindowBringItBackAtItsOwnPlace) {
  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
  ASSERT_GT(framesUntil([&] { return screen() == "Game" && settled(); }), 0);
  // Key code 27 is Escape, which opens the pause window during a level.
  key(27);
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu" && windowShown(); }), 0);
  EXPECT_EQ(dim()->parent(), sm()->screenContainer);

  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[4]));
  // The three waits follow the order of the change: the pause window starts to hide, the dim layer
  // goes while that window is still the current one, and only then do the settings open.
  ASSERT_GT(framesUntil([&] { return sm()->gameMenuWindow->isHiding; }), 0);
  // Nothing waits yet: the dim layer fades out, and it is gone before the settings show.
  ASSERT_GT(framesUntil([&] { return dim()->parent() == nullptr; }), 0);
  EXPECT_EQ(window(), "gameMenu");
  ASSERT_GT(framesUntil([&] { return window() == "settings"; }), 0);
  EXPECT_EQ(dim()->parent(), sm()->screenContainer) << "laid again under the settings";
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);

  ASSERT_TRUE(click(sm()->settingsWindow->btnClose));
  ASSERT_GT(framesUntil([&] { return window() == "gameMenu"; }), 0);
  EXPECT_EQ(dim()->parent(), sm()->screenContainer) << "the dim layer stays while the pause window returns";
  // This is read in the frame the pause window returns. A layer laid anew would stand near 1/12
  // here, so a full 1 shows that it never left.
  EXPECT_NEAR(dim()->alpha(), 1, 1e-9);
  // The pause window belongs at the origin while the settings sit at the viewport centre, so a
  // window brought back must not take over the place of the one before it.
  EXPECT_EQ(sm()->gameMenuWindow->x(), 0);
  EXPECT_EQ(sm()->gameMenuWindow->y(), 0);
  EXPECT_EQ(sm()->gameMenuWindow->scale(), 1);
  EXPECT_FALSE(game()->running()) << "still paused";

  // A restart's fade cuts the windows and the dim layer at its middle.
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  // Key code 82 is the R key, which restarts the level.
  key(82);
  ASSERT_GT(framesUntil([&] { return !sm()->currentWindow(); }), 0);
  EXPECT_EQ(dim()->parent(), nullptr);
  // The fader is still active when the window is gone, which shows that the cut comes during the
  // fade and not at its end.
  EXPECT_NE(sm()->currentFader(), nullptr);
}

TEST_F(ScreenSet, TheMenuBackgroundDriftsBehindTheMenusAndRestsWhileTheGameShows) {
  script::GameBackground* bg = sm()->background();
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(sm()->getChildIndex(bg), 0);
  double cloud = bg->clouds[0]->x(), back = bg->treesBack->x(), front = bg->treesFront->x();
  frames(20);
  // In 20 frames the clouds move 2, the back trees 5 and the front trees 10, which is 0.1, 0.25
  // and 0.5 a frame: nearer layers drift faster.
  EXPECT_NEAR(bg->clouds[0]->x(), cloud - 2, 0.06);
  EXPECT_NEAR(bg->treesBack->x(), back - 5, 0.06);
  EXPECT_NEAR(bg->treesFront->x(), front - 10, 0.06);

  ASSERT_TRUE(click(sm()->mainScreen->btnStartGame));
  ASSERT_GT(framesUntil([&] { return screen() == "Levels" && settled(); }), 0);
  ASSERT_TRUE(click(sm()->levelsScreen->levelButton(1)));
  ASSERT_GT(framesUntil([&] { return screen() == "Game"; }), 0);
  EXPECT_EQ(bg->parent(), nullptr);
  // The background has left the manager here, so its position must stay exactly equal, with no
  // tolerance.
  double rested = bg->treesBack->x();
  frames(30);
  EXPECT_EQ(bg->treesBack->x(), rested);

  key(27);
  ASSERT_GT(framesUntil([&] { return windowShown(); }), 0);
  ASSERT_TRUE(click(sm()->gameMenuWindow->buttons[3]));  // levels
  ASSERT_GT(framesUntil([&] { return screen() == "Levels"; }), 0);
  // When it comes back it must go in at index 0 again, or it would cover the screens.
  EXPECT_EQ(sm()->getChildIndex(bg), 0);
  frames(4);
  EXPECT_LT(bg->treesBack->x(), rested - 0.9) << "it goes on from where it stopped";
  // Four frames at 0.25 move the trees by 1. The upper limit of 1.3 leaves room for a fifth step,
  // 1.25, taken in the frame the levels screen came back.
  EXPECT_GT(bg->treesBack->x(), rested - 1.3);
}

// On the GPU path the dim layer's half-transparent quad gives way, once faded in, to the picture
// BlackTexture as the GPU path draws it: that picture is as dark as the quad, so the level stays
// in view behind a window instead of turning black.
TEST_F(ScreenSet, TheGpuPathsDimPictureIsAsDarkAsTheDimLayer) {
  // Drawn as the GPU asset loader draws its pictures: into a runtime atlas, with the colour filter.
  tavik::TK_DynamicAtlas atlas("dimTest", script::GpuAssetLoader::TEXTURE_TYPE);
  atlas.loadFromClass(tavik::TK_BmdAssets::getDefinition("BlackTexture"));
  atlas.startRendering(true);
  atlas.setColorFilter(script::Settings::BRIGHTNESS, script::Settings::CONTRAST, script::Settings::SATURATION);
  // The atlas is filled and given its colour filter before this call, and the picture is looked up
  // by name only after it.
  tavik::TK_GpuAssets::createDynamicAtlas(atlas);
  auto texture = tavik::TK_GpuAssets::getTextureByName("BlackTexture");
  ASSERT_NE(texture, nullptr);
  // The pixel is taken from the middle of the picture, away from its edges.
  const std::uint32_t argb = texture->getPixel32(static_cast<int>(texture->nativeWidth() / 2),
                                                 static_cast<int>(texture->nativeHeight() / 2));
  // The top byte is the alpha: 128 of 255 is about half, and 125 to 131 pass.
  EXPECT_NEAR(static_cast<int>(argb >> 24), 128, 3) << std::hex << argb;
  EXPECT_LE(argb & 0xFF, 8u) << std::hex << argb << ": black, or nearly, under the game's colour filter";
}

}  // namespace
}  // namespace menus
