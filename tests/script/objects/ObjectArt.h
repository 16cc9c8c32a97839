#pragma once
#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "script/assets/Animations.h"
#include "script/main/GameClasses.h"
#include "tavik/display/BitmapFixtures.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

// The library pictures that the level objects show, filed straight into the asset store as solid
// frames of their art's size and frame count (read from assets/art), so that tests need no
// rasterising.
namespace objects_test {

using namespace tavik;

// Frame count, rectangle (viewBox) of a symbol of assets/art.
struct ArtShape {
  int frames = 1;
  double x = 0, y = 0, w = 10, h = 10;
};

inline ArtShape artShape(const std::string& name) {
  std::ifstream in(std::string(RQ_SOURCE_DIR) + "/assets/art/" + name + ".svg");
  std::stringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  ArtShape shape;
  std::smatch m;
  if (std::regex_search(text, m, std::regex("viewBox=\"([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+)\""))) {
    shape.x = std::stod(m[1]);
    shape.y = std::stod(m[2]);
    shape.w = std::ceil(std::stod(m[3]));
    shape.h = std::ceil(std::stod(m[4]));
  }
  int frames = 0;
  const std::regex frame("<g id=\"f[0-9]+\"");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), frame); it != std::sregex_iterator(); ++it) ++frames;
  shape.frames = std::max(frames, 1);
  return shape;
}

// The names filed here and not yet taken back.
inline std::vector<std::string>& filedArt() {
  static std::vector<std::string> names;
  return names;
}

inline void fileArt(const std::string& name) {
  if (TK_BmdAssets::content().count(name)) return;
  filedArt().push_back(name);
  ArtShape a = artShape(name);
  // The library's own class of the symbol where the art resolver finds it, so that the class
  // stays as the rasteriser expects it after these tests.
  script::GameClasses::install();
  auto& registry = runtime::ClassRegistry::instance();
  if (!registry.findQualified(name)) fixtures::addArtClass(name);
  auto asset = std::make_shared<tavik::TK_Asset>(
      name, a.frames > 1 ? tavik::TK_SpriteType::BITMAP_CLIP : tavik::TK_SpriteType::BITMAP_SPRITE);
  for (int i = 1; i <= a.frames; ++i)
    asset->frames->push_back(fixtures::solidFrame(fixtures::frameColour(i), {a.x, a.y, a.w, a.h}));
  TK_BmdAssets::addAsset(asset);
}

inline void fileObjectArt() {
  for (const char* name :
       {"HeroBody",         "HeroFace",          "HeroFaceHurt",   "HeroFaceHappy",    "HurtEffect",
        "GN_Explode",       "PortalShine",       "HeroSprite",     "StarItem",         "StarSprite",
        "StarShine",        "CatchStarShine",    "CheckPointFlag", "CheckPointColumn", "CheckPointSprite",
        "ExitDoorLeft",     "ExitDoorRight",     "ExitArc",        "ExitPortalColor",  "ExitPortalSpiral",
        "ExitPortalSparks", "DoorCounterEffect", "ExitSprite",     "ChestTopSprite",   "ChestSprite",
        "BaysSprite",       "TreasureEffect",    "ChestLight",     "ChestPreview",     "SawOuterSprite",
        "SawInnerSprite",   "SawPreview",        "IslandSprite",   "HeartSprite",      "SpringBase",
        "SpringTop",        "SpringPusher",      "SpringSprite",   "BoxSprite",        "Tutorial_1",
        "LeftKeySprite",    "ButtonTop",         "ButtonBase",     "ButtonSprite",     "KeySprite",
        "GuiKey",           "DoorWoodUpper",     "DoorWoodLower",  "DoorLockUpper",    "DoorLockLower",
        "DoorEndUpper",     "DoorEndLower",      "DoorSprite",     "LeverStick",       "LeverBase",
        "LeverSprite",      "ElevatorGear",      "ElevatorPlatform", "ElevatorRail",   "ElevatorRailEdge",
        "ElevatorSprite",   "PlatformSprite",    "CloudPart_1",    "CloudPart_2",      "CloudPart_3",
        "CloudPreview",     "GreenExplode",
        "MonsterEaves",     "MonsterMounth",     "SpikeThornR",    "SpikeThornL",      "SpikeUpperBody",
        "SpikeLowerBody",   "SpikeSprite",       "SpikeBallBody",  "SpikeBallPreview", "BatBody",
        "BatWingAnimation", "BatSprite",         "BatWingLower",   "BatWingUpper",     "BatWingFinger",
        "BatWingMembrane"})
    fileArt(name);
  for (const char* name :
       {"SpiderBody",       "SpiderLowerLegL",   "SpiderLowerLegR",  "SpiderLowerLegL_S", "SpiderLowerLegR_S",
        "SpiderUpperLegL",  "SpiderUpperLegR",   "SpiderSprite",     "SpiderOnWebPreview", "SpiderWeb",
        "SpiderWebRoot",    "SpitterBody",       "SpitterEye",       "SpitterLowerLegL",  "SpitterLowerLegR",
        "SpitterLegUpperL", "SpitterNoozle",     "SpitterNose",      "SpitterUpperLegR",  "SpitterBullet",
        "SpitterPreview"})
    fileArt(name);
  for (int style = 1; style <= 6; ++style)
    for (int d = 0; d <= 9; ++d) fileArt("Digit_" + std::to_string(style) + "_" + std::to_string(d));
  for (int style = 2; style <= 4; ++style)
    for (const char* g : {"Colon", "Slash"}) fileArt("Digit_" + std::to_string(style) + "_" + g);
  if (!TK_BmdAssets::content().count("Ground_a")) fixtures::addPicture("Ground_a", 1, 70, 70);
  // The bone animations (the spring's among them) over the pictures just filed.
  script::Animations::init();
}

// Takes the filed pictures out of the asset store again, so that later tests of the same run
// (the start-up's rasteriser) find the store as the art library leaves it.
inline void unfileObjectArt() {
  for (const std::string& name : filedArt()) TK_BmdAssets::content().erase(name);
  filedArt().clear();
}

}  // namespace objects_test
