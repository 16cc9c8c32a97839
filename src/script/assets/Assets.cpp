/*
 * Holds the name lists that drive picture rendering and class registration. The entries are views
 * over string literals, so a name copied out of a list stays valid for the whole run.
 * BmdAssetLoader and GpuAssetLoader resolve the picture names one by one, and
 * ObjectClasses::gameObjects() walks the level-object names. Each list's size must agree with its
 * number of names: one name too many doesn't compile, while one too few leaves an empty view at
 * the end, which the loops would take for a name.
 */
#include "script/assets/Assets.h"

namespace script {

// BmdAssetLoader puts these 21 names in front of the 174 of GAME_ASSETS and renders both as one
// transparent batch, 195 pictures when none is missing. GpuAssetLoader measures them first as
// well, so a name missing here leads its missing() list.
const std::array<std::string_view, 21> Assets::BMD_ASSETS = {
    "Tutorial_1", "Tutorial_1_Flash", "BatWingAnimation", "StarItem", "HeroSprite", "LeverSprite", "DoorSprite",
    "CheckPointSprite", "ExitSprite", "SpitterPreview", "BatSprite", "SpiderSprite", "SpikeSprite", "ButtonSprite",
    "SpringSprite", "SpikeBallPreview", "SpiderOnWebPreview", "SawPreview", "CloudPreview", "ChestPreview",
    "TransitionZonePreview",
};

// A name the art library lacks is traced and left out, and start-up goes on without that picture,
// so a misspelling shows only in the trace and in missing(). Both loaders read this list, the GPU
// one through gpuGameAssets(), so a part added here reaches both display paths.
const std::array<std::string_view, 174> Assets::GAME_ASSETS = {
    "BcgTreesBack", "BcgTreesFront", "BcgCloud_1", "BcgCloud_2", "BcgCloud_3", "BcgCloud_4", "BcgSun",
    "BcgTreesBack_2", "BcgTreesBack_3", "BcgTreesFront_2", "BcgCloud_5", "BcgCloud_6", "BcgCloud_7", "BcgCloud_8",
    "Tree_1", "Tree_2", "Tree_3", "Tree_4", "Bush_1", "Bush_2", "Bush_3", "Bush_4", "Bush_5", "Bush_6", "Palm_1",
    "Palm_2", "Palm_3", "Palm_4", "WoodenArrow", "WoodenArrow_2", "WoodenArrow_3", "WoodenArrow_4",
    "GroundBack_RC1_1", "GroundBack_RC1_2", "GroundBack_RV1_1", "GroundBack_RV1_2", "GroundBack_RV1_3",
    "GroundBack_RV2_1", "GroundBack_RV2_2", "GroundBack_RV2_3", "GroundBack_RH1_1", "GroundBack_RH1_2",
    "GroundBack_RH1_3", "GroundBack_RH2_1", "GroundBack_RH2_2", "GroundBack_RH2_3", "Ground_RC1_1", "Ground_RC1_2",
    "Ground_RC1_3", "Ground_RV1_1", "Ground_RV2_1", "Ground_RH1_1", "Ground_RH2_1", "Ground_TH1_1", "Ground_TH2_1",
    "Ground_TP1_1", "Ground_TP2_1", "Ground_TP3_1", "Ground_TP4_1", "Ground_TR1_1", "Ground_TR2_1", "Ground_TR3_1",
    "Ground_TR4_1", "Grass_RC1_1", "Grass_RC1_2", "Grass_RC1_3", "Grass_RC1_4", "Grass_RC1_5", "Grass_RC5_1",
    "Grass_RC5_2", "Grass_RC5_3", "Grass_RC5_4", "Grass_RC5_5", "Grass_TH1_1", "Grass_TH1_2", "Grass_TH2_1",
    "Grass_TH2_2", "Grass_TR1_1", "Grass_TR1_2", "Grass_TR2_1", "Grass_TR2_2", "Grass_TP1_1", "Grass_TP1_2",
    "Grass_TP1_3", "Grass_TP2_1", "Grass_TP2_2", "Grass_TP2_3", "Grass_RV1_1", "Grass_RV2_1", "Spikes_RH1",
    "Spikes_RH2", "Spikes_RV1", "Spikes_RV2", "Spikes_RH1_2", "CatchStarShine", "GreenExplode", "PortalShine",
    "DoorCounterEffect", "GN_Explode", "HurtEffect", "CloudPart_1", "CloudPart_2", "CloudPart_3", "IslandSprite",
    "PlatformSprite", "ExitArc", "ExitDoorLeft", "ExitDoorRight", "ExitPortalColor", "ExitPortalSpiral",
    "ExitPortalSparks", "StarSprite", "BoxSprite", "LeverStick", "LeverBase", "KeySprite", "StarShine",
    "DoorWoodLower", "DoorWoodUpper", "DoorEndLower", "DoorEndUpper", "DoorLockUpper", "DoorLockLower",
    "CheckPointColumn", "CheckPointFlag", "ButtonBase", "ButtonTop", "HeartSprite", "ElevatorSprite",
    "ElevatorPlatform", "ElevatorRailEdge", "ElevatorGear", "ElevatorRail", "SpringBase", "SpringPusher", "SpringTop",
    "SawInnerSprite", "SawOuterSprite", "ChestSprite", "ChestTopSprite", "BaysSprite", "TreasureEffect", "ChestLight",
    "SpikeBallBody", "BatBody", "MonsterEaves", "MonsterMounth", "SpiderBody", "SpiderLowerLegL", "SpiderLowerLegR",
    "SpiderLowerLegL_S", "SpiderLowerLegR_S", "SpiderUpperLegL", "SpiderUpperLegR", "SpikeUpperBody",
    "SpikeLowerBody", "SpikeThornL", "SpikeThornR", "SpitterBody", "SpitterEye", "SpitterLowerLegL",
    "SpitterLowerLegR", "SpitterLegUpperL", "SpitterNoozle", "SpitterNose", "SpitterUpperLegR", "SpitterBullet",
    "SpiderWeb", "SpiderWebRoot", "HeroBody", "HeroFace", "HeroFaceHurt", "HeroFaceHappy", "LeftKeySprite",
};

// The digit sets are scattered through the list, and the slash and colon of set 3 come only after
// set 6. Find a digit by its name, not by an offset from the list's start.
const std::array<std::string_view, 107> Assets::MENU_ASSETS = {
    "Digit_5_0", "Digit_5_1", "Digit_5_2", "Digit_5_3", "Digit_5_4", "Digit_5_5", "Digit_5_6", "Digit_5_7",
    "Digit_5_8", "Digit_5_9", "GreenButtonTop", "GreenButtonBack", "ArrowButtonBack", "ArrowButtonTop",
    "CloseButtonSprite", "DisableLine", "LevelButtonBack", "LevelButtonSlots", "LevelButtonStarBig",
    "LevelButtonStarSmall", "LevelButtonBays", "BcgGameMenu", "BcgSettings", "BcgLevelsTable", "BcgWindow",
    "WindowRibbon", "WindowBays", "TextLevel", "TextGameOver", "TextComplete", "WindowStarBig", "WindowStarSmall",
    "StarSlotBig", "StarSlotSmall", "Digit_1_0", "Digit_1_1", "Digit_1_2", "Digit_1_3", "Digit_1_4", "Digit_1_5",
    "Digit_1_6", "Digit_1_7", "Digit_1_8", "Digit_1_9", "Digit_3_0", "Digit_3_1", "Digit_3_2", "Digit_3_3",
    "Digit_3_4", "Digit_3_5", "Digit_3_6", "Digit_3_7", "Digit_3_8", "Digit_3_9", "Digit_6_0", "Digit_6_1",
    "Digit_6_2", "Digit_6_3", "Digit_6_4", "Digit_6_5", "Digit_6_6", "Digit_6_7", "Digit_6_8", "Digit_6_9",
    "Digit_3_Slash", "Digit_3_Colon", "WindowClockIcon", "WindowHeartIcon", "WindowStarIcon", "WalkthroughButton",
    "IconArrowLeft", "IconArrowRight", "IconAward", "IconCloud", "IconCredits", "IconFacebook", "IconGamepad",
    "IconHelpVideo", "IconHelp", "IconHome", "IconInfo", "IconLock", "IconMenu", "IconMusic", "IconNext", "IconPause",
    "IconPlay", "IconPlayBig", "IconPrev", "IconRestart", "IconScores", "IconSettings", "IconShirt", "IconShop",
    "IconSound", "IconTrash", "IconTwitter", "GN_TitleLeftWord", "GN_TitleRightWord", "GN_Body", "GN_HappyFace",
    "GN_Rays", "GN_SadEyes", "GN_SadMounth", "GN_LeftEyelid", "GN_RightEyelid", "GN_EyeLight",
};

// In both digit sets the colon stands between 4 and 5: "Digit_2_4" has index 4, "Digit_2_Colon" 5
// and "Digit_2_5" 6. From 5 on, an index is therefore not the digit's value.
const std::array<std::string_view, 40> Assets::GUI_ASSETS = {
    "Digit_2_0", "Digit_2_1", "Digit_2_2", "Digit_2_3", "Digit_2_4", "Digit_2_Colon", "Digit_2_5", "Digit_2_6",
    "Digit_2_7", "Digit_2_8", "Digit_2_9", "Digit_2_Slash", "Digit_4_0", "Digit_4_1", "Digit_4_2", "Digit_4_3",
    "Digit_4_4", "Digit_4_Colon", "Digit_4_5", "Digit_4_6", "Digit_4_7", "Digit_4_8", "Digit_4_9", "Digit_4_Slash",
    "TimeBarBack", "TimeBarFront", "TimeBarMiddle", "ButtonMove", "ButtonJump", "PauseButtonBack", "PauseButtonTop",
    "GuiStar", "GuiHeart", "GuiClock", "GuiBays", "GuiKey", "StarsBarLock", "StarsBarBack", "StarsBarFront",
    "StarsBarMiddle",
};

// Both loaders pass these with the transparent flag off, which in GpuAssetLoader also means
// measured without strokes. The same two names stand in GAME_OBJECTS, where they are registered as
// classes rather than drawn.
const std::array<std::string_view, 2> Assets::BACKGROUNDS = {
    "Background_1", "Background_2",
};

// Handled with the same flag as BACKGROUNDS, and the last list in both loaders, so a name missing
// here closes the missing() list.
const std::array<std::string_view, 4> Assets::NO_BORDER_ASSETS = {
    "BcgSky", "BcgSky_2", "BlackTexture", "GroundTexture",
};

// Kept apart from GAME_ASSETS because BmdAssetLoader renders that whole list; moving these names
// there would make it draw them too. gpuGameAssets() adds them for the atlas.
const std::array<std::string_view, 4> Assets::GPU_ASSETS = {
    "BatWingFinger", "BatWingLower", "BatWingMembrane", "BatWingUpper",
};

// Names stand without their namespace: the class whose CLASS_NAME is "script.Core" is listed as
// "Core". Neither picture loader reads this list.
const std::array<std::string_view, 7> Assets::CLASSES = {
    "GameManager", "ScreenManager", "Core", "Game", "PhysicOptions", "MapOptions", "GameController",
};

// ObjectClasses::gameObjects() returns its records in this order, matching each name exactly
// against its class table. A name without a row there is skipped with no trace, and so is a
// background picture the art library lacks. A new level class therefore needs both a row in the
// table and an entry here.
const std::array<std::string_view, 31> Assets::GAME_OBJECTS = {
    "Background_1", "Background_2", "GameBackground", "GameBackground_2", "Tutorial", "Hero", "Bat", "Spider",
    "SpiderOnWeb", "Spike", "SpikeBall", "Spitter", "CheckPoint", "Box", "Star", "Lever", "Button", "Key", "Door",
    "Elevator", "Spring", "Exit", "Heart", "Platform", "Island", "Cloud", "Saw", "Brick", "SpringOnWheels", "Chest",
    "LeftKeyTutorial",
};

// Gives 174 + 4 = 178 names in a new vector on each call. The views point at literals, so a caller
// may keep the names after the vector is gone.
std::vector<std::string_view> Assets::gpuGameAssets() {
  std::vector<std::string_view> names(GAME_ASSETS.begin(), GAME_ASSETS.end());
  names.insert(names.end(), GPU_ASSETS.begin(), GPU_ASSETS.end());
  return names;
}

}  // namespace script
