// Start-up: preloader, game root, launch screen, asset loader, first screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/ArtSymbol.h"
#include "runtime/VectorClip.h"
#include "script/assets/Animations.h"
#include "script/assets/Assets.h"
#include "script/assets/BmdAssetLoader.h"
#include "script/gameplay/GameManager.h"
#include "script/menu/ScreenManager.h"
#include "script/main/DovraPreloader.h"
#include "script/main/GameRoot.h"
#include "script/main/LaunchScreen.h"
#include "RecordingSendra.h"
#include "StartupFixture.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/TK_Definitions.h"

using script::GameRoot;
using tavik::TK_BmdAssets;
using tavik::TK_RenderEvent;

namespace {

// The rendered lists in the order they are queued, with the transparency they are drawn with.
std::vector<std::pair<std::string, bool>> renderedNames() {
  // The backgrounds and borderless pictures come last and are opaque; the four lists before them
  // are drawn with transparency.
  std::vector<std::pair<std::string, bool>> names;
  auto add = [&](const auto& list, bool alpha) {
    for (std::string_view n : list) names.emplace_back(n, alpha);
  };
  add(script::Assets::BMD_ASSETS, true);
  add(script::Assets::GAME_ASSETS, true);
  add(script::Assets::MENU_ASSETS, true);
  add(script::Assets::GUI_ASSETS, true);
  add(script::Assets::BACKGROUNDS, false);
  add(script::Assets::NO_BORDER_ASSETS, false);
  return names;
}

// A copy of the store as it is now. Its shared pointers keep the old assets alive, so an asset
// made later cannot reuse an old address and pass for the same one.
std::map<std::string, std::shared_ptr<tavik::TK_Asset>> storeNow() {
  return {TK_BmdAssets::content().begin(), TK_BmdAssets::content().end()};
}

class Startup : public fixtures::StartupStage {
 protected:
  // Adds the preloader and runs the first frame, which makes the game root.
  GameRoot& start() {
    preloader = std::make_shared<script::DovraPreloader>();
    stage->addChild(preloader);
    frames(1);
    EXPECT_EQ(preloader->numChildren(), 1);
    auto* root = dynamic_cast<GameRoot*>(preloader->getChildAt(0).get());
    EXPECT_NE(root, nullptr);
    return *root;
  }
  void TearDown() override {
    // The preloader is taken off while the stage still exists, since the base TearDown lets the
    // stage go. Tests that never call start() have no preloader here.
    if (preloader && preloader->parent()) stage->removeChild(preloader.get());
    preloader.reset();
    fixtures::StartupStage::TearDown();
  }
  std::shared_ptr<script::DovraPreloader> preloader;
};

}  // namespace

TEST_F(Startup, TheBarFillsAsTheArtRendersAndTheFirstScreenComesAfterTheLastPicture) {
  // The store is static and may hold pictures from earlier tests, so a picture counts as rendered
  // only if its asset differs from the one noted here.
  auto before = storeNow();
  fixtures::TraceLog log;
  // Connected before start(), because the SDK's init call happens during start-up and would
  // otherwise be missed.
  fixtures::RecordingSendra sdk;
  GameRoot& root = start();
  EXPECT_EQ(tavik::TK_GlobalConstants::STAGE, stage.get());
  ASSERT_NE(root.launchScreen(), nullptr);
  ASSERT_NE(root.assetLoader(), nullptr);
  EXPECT_EQ(root.launchScreen()->fill(), 0);
  EXPECT_EQ(root.gameManager(), nullptr);

  // Seen before the game root's own listeners (higher priority).
  std::vector<double> fills;
  // Stays true once a manager has been seen during any progress or completion event, so one look
  // after the run is enough.
  bool managerBefore = false;
  int completions = 0;
  double fillAtCompletion = -1;
  std::vector<std::string> unrendered;
  auto& loader = *root.assetLoader();
  // Priority 10 puts this ahead of the root's own listener, so the manager is looked for before
  // the root has reacted to the event.
  loader.addEventListener(TK_RenderEvent::RENDER_PROGRESS, runtime::EventListener::closure([&](runtime::Event& e) {
                            managerBefore = managerBefore || root.gameManager();
                            fills.push_back(static_cast<TK_RenderEvent&>(e).value);
                          }), 10);
  loader.addEventListener(TK_RenderEvent::RENDER_COMPLETE, runtime::EventListener::closure([&](runtime::Event&) {
                            ++completions;
                            managerBefore = managerBefore || root.gameManager();
                            // Has to be read here: once the run is over, root.launchScreen() is
                            // null.
                            fillAtCompletion = root.launchScreen()->fill();
                            // Every picture of the lists that the library holds is filed, as its
                            // own new asset under its qualified class name.
                            for (const auto& [name, alpha] : renderedNames()) {
                              // Listed pictures without art cannot be rendered; they are checked
                              // further down through the trace log.
                              if (!runtime::ArtSymbol::exists(name)) continue;
                              auto it = TK_BmdAssets::content().find(name);
                              // For a name that was not stored before, before[name] adds and gives
                              // a null pointer, which no new asset equals, so such names pass this
                              // part.
                              if (it == TK_BmdAssets::content().end() || it->second == before[name] ||
                                  it->second->frames->empty() || it->second->alpha != alpha)
                                unrendered.push_back(name);
                            }
                          }), 10);
  // The loader reference and the launch screen are gone after these frames, so from here on only
  // the values gathered by the listeners can be used.
  frames(3);

  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(managerBefore);
  EXPECT_EQ(fillAtCompletion, 1);
  ASSERT_FALSE(fills.empty());
  // Equal neighbours are allowed; the bar may stand still but must not go back.
  for (std::size_t i = 1; i < fills.size(); ++i) EXPECT_LE(fills[i - 1], fills[i]);
  // The message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(unrendered.empty()) << unrendered.front();

  // The bitmap path leaves the GPU pictures alone.
  for (std::string_view name : script::Assets::GPU_ASSETS) {
    auto it = TK_BmdAssets::content().find(std::string(name));
    EXPECT_TRUE(it == TK_BmdAssets::content().end() || it->second == before[std::string(name)]) << name;
  }
  // A listed picture that the library lacks is named once; the others were drawn all the same.
  for (const auto& [name, alpha] : renderedNames()) {
    if (runtime::ArtSymbol::exists(name)) continue;
    // The quotes are part of the search, so a name that is the beginning of a longer one is not
    // counted with it.
    EXPECT_EQ(log.mentioning("\"" + name + "\""), 1) << name;
  }

  // The first screen: launch screen and loader gone, the manager's view on the root.
  EXPECT_EQ(root.launchScreen(), nullptr);
  EXPECT_EQ(root.assetLoader(), nullptr);
  ASSERT_NE(root.gameManager(), nullptr);
  EXPECT_EQ(root.numChildren(), 1);
  EXPECT_EQ(root.getChildAt(0), root.gameManager()->bmdView);
  ASSERT_NE(root.gameManager()->screenManager->currentScreen(), nullptr);
  EXPECT_EQ(root.gameManager()->screenManager->currentScreen()->name(), "Main");
  EXPECT_GT(root.gameManager()->numChildren(), 0u);
  EXPECT_EQ(tavik::TK_Definitions::getDefinition("GameManager").qualifiedName, "script.gameplay.GameManager");
  EXPECT_EQ(tavik::TK_Definitions::getDefinition("MapOptions").qualifiedName, "script.gameplay.MapOptions");
  ASSERT_FALSE(sdk.calls.empty());
  EXPECT_EQ(sdk.calls.front().operation, "init");  // the level flow starts the SDK first
}

TEST_F(Startup, TheLaunchScreenFillsTheViewportWidthUnderTheGamesColourFilter) {
  script::LaunchScreen screen({0, -18, 700, 525});
  EXPECT_NEAR(screen.container()->width(), 700, 1e-9);
  // The picture is centred over the viewport's height, with the overhang split evenly: a container
  // 565 high would sit at -20. The viewport's own y of -18 does not enter into it.
  EXPECT_NEAR(screen.container()->y(), -(screen.container()->height() - 525) / 2, 1e-9);
  EXPECT_EQ(screen.container()->filters().size(), 1u);
  EXPECT_EQ(screen.container()->numChildren(), 4);
  EXPECT_EQ(screen.logoHolder()->numChildren(), 0);  // the sponsor logo adds nothing
  EXPECT_EQ(screen.fill(), 0);
  screen.renderProgress(TK_RenderEvent(TK_RenderEvent::RENDER_PROGRESS, 0.25));
  EXPECT_EQ(screen.fill(), 0.25);
  screen.destroy();
  EXPECT_EQ(screen.container()->numChildren(), 1);  // the logo holder stays
  EXPECT_EQ(screen.fill(), 0);
}

TEST_F(Startup, AMissingOrBrokenPictureIsNamedAndStartUpGoesOn) {
  // A library of the launch pictures, two listed pictures and a broken third.
  auto root = std::filesystem::path(::testing::TempDir()) / "startup_small_library";
  // Leftovers of an earlier run must go first, because copy_file fails when the target already
  // exists.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "art");
  for (const char* name : {"LaunchBackground", "GN_GameTitle", "GN_PreloadBar", "HeroSprite", "BcgSky"})
    std::filesystem::copy_file(std::filesystem::path(RQ_SOURCE_DIR "/assets/art") / (std::string(name) + ".svg"),
                               root / "art" / (std::string(name) + ".svg"));
  // The markup breaks off inside a tag, so the file is found but cannot be parsed. The stream is a
  // temporary and closes at the end of this statement, so the text is on disk before the library
  // is read.
  std::ofstream(root / "art" / "StarItem.svg") << "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect";
  useAssets(root);
  auto before = storeNow();
  fixtures::TraceLog log;
  GameRoot& game = start();
  frames(3);
  ASSERT_NE(game.gameManager(), nullptr);
  EXPECT_EQ(log.mentioning("StarItem"), 1);
  // BoxSprite is a listed picture that was not copied, so this is the missing case beside the
  // broken one.
  EXPECT_EQ(log.mentioning("\"BoxSprite\""), 1);
  for (const char* name : {"HeroSprite", "BcgSky"}) {
    auto asset = TK_BmdAssets::getAssetByName(name);
    // A new pointer shows that this run rendered the picture, rather than an earlier test having
    // left it in the store.
    EXPECT_NE(asset, before[name]);
    EXPECT_FALSE(asset->frames->empty()) << name;
  }
  std::filesystem::remove_all(root);
}

TEST_F(Startup, AnEmptyArtLibraryStillReachesTheFirstScreen) {
  auto root = std::filesystem::path(::testing::TempDir()) / "startup_no_art";
  std::filesystem::create_directories(root / "art");
  useAssets(root);
  fixtures::TraceLog log;
  GameRoot& game = start();
  // No launch pictures and nothing to render: the run completes inside the loader's constructor.
  EXPECT_EQ(game.launchScreen(), nullptr);
  // Only the single frame of start() has run by now, so no further frames are needed when there is
  // nothing to draw.
  ASSERT_NE(game.gameManager(), nullptr);
  EXPECT_EQ(log.mentioning("LaunchBackground"), 1);
  std::filesystem::remove_all(root);
}

TEST_F(Startup, TheAnimationDocumentsOfTheBuildAreReadAndAMissingOneIsNamed) {
  // Made before init(), which is when a missing document is reported.
  fixtures::TraceLog log;
  script::Animations::init();
  for (const char* name : script::Animations::NAMES) {
    // An empty document means that the build has none under this name; then one trace line must
    // name it. Otherwise the document must have given the factory an animation.
    if (script::Animations::document(name).empty()) {
      EXPECT_EQ(log.mentioning(std::string("\"") + name + "\""), 1) << name;
    } else {
      EXPECT_NE(tavik::TK_AnimationFactory::getAnimation(name), nullptr) << name;
    }
  }
}

TEST_F(Startup, ThePicturesAreDrawnOnWorkersAsOnTheMainThread) {
  // The same start-up rendering with and without workers: pictures and frames alike.
  fixtures::TraceLog quiet;
  std::map<std::string, std::vector<std::shared_ptr<tavik::TK_BmdTexture>>> drawn[2];
  for (unsigned workers : {0u, 4u}) {
    // Without this the second pass could take symbols cached by the first instead of loading its
    // own.
    runtime::ArtSymbol::clearCache();
    script::BmdAssetLoader loader(workers);
    // The limit turns a run that never completes into a failure at the next line instead of an
    // endless loop.
    for (int i = 0; i < 1000 && !loader.complete(); ++i) frames(1);  // a clip a frame on the main thread
    ASSERT_TRUE(loader.complete());
    // The list of frames is copied, so the first pass's textures stay at hand after the second
    // pass has filed its own assets under the same names.
    for (const auto& [name, alpha] : renderedNames())
      if (runtime::ArtSymbol::exists(name)) drawn[workers ? 1 : 0][name] = *TK_BmdAssets::getAssetByName(name)->frames;
  }
  ASSERT_EQ(drawn[0].size(), drawn[1].size());
  for (const auto& [name, frames] : drawn[0]) {
    // A name missing from the second pass gives an empty list here and then fails the size check.
    const auto& other = drawn[1][name];
    ASSERT_EQ(frames.size(), other.size()) << name;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i]->rect, other[i]->rect) << name;
      const auto& a = *frames[i]->bitmapData;
      const auto& b = *other[i]->bitmapData;
      ASSERT_EQ(a.width(), b.width()) << name;
      ASSERT_EQ(a.height(), b.height()) << name;
      // Both loops stop at the first differing pixel, so a bad frame is reported once and not once
      // for each pixel.
      bool same = true;
      for (int y = 0; y < a.height() && same; ++y)
        for (int x = 0; x < a.width() && same; ++x) same = a.getPixel32(x, y) == b.getPixel32(x, y);
      EXPECT_TRUE(same) << name << " frame " << i + 1;
    }
  }
}
