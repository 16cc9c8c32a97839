/*
 * Fixes the defaults and conversions of the option objects, and the exact values of the string
 * constants. The map options derive the room size in pixels from cells when init is called, so
 * init has to follow the field assignments. The lookup tests cover the accepted alignments and the
 * texture type chosen for a profile, including profiles without an entry of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "tavik/platform/constatns/TK_Align.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/constatns/TK_LayerType.h"
#include "tavik/platform/constatns/TK_NavigationSide.h"
#include "tavik/platform/constatns/TK_ObjectType.h"
#include "tavik/platform/constatns/TK_SpriteType.h"
#include "tavik/platform/constatns/TK_TextureType.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"

using namespace tavik;

TEST(MapOptions, InitCutsTheRoomSize) {
  TK_MapOptions o;
  o.roomCols = 10;
  o.roomRows = 7;
  o.init();  // cellSize not set yet
  EXPECT_EQ(o.roomWidth, 0u);
  EXPECT_EQ(o.roomHeight, 0u);
  o.cellSize = 70.3;
  // The derived sizes do not follow later assignments, so init runs again. The fraction is cut: 7
  // * 70.3 = 492.1 gives 492.
  o.init();
  EXPECT_EQ(o.roomHeight, 492u);
  EXPECT_EQ(o.roomWidth, 703u);
  EXPECT_EQ(o.backgroundColor, 0x666666u);
  EXPECT_EQ(o.cameraMode, 1);
  EXPECT_EQ(o.tilesComposing, 0);
  EXPECT_EQ(o.scaleCoeff, 1);
  EXPECT_FALSE(o.viewPort.has_value());
}

TEST(PhysicOptions, DefaultsAndCutGravity) {
  TK_PhysicOptions d;
  EXPECT_EQ(d.gravityX, 0);
  EXPECT_EQ(d.gravityY, 980);
  EXPECT_EQ(d.positionIterations, 10u);
  EXPECT_EQ(d.velocityIterations, 10u);
  EXPECT_DOUBLE_EQ(d.deltaTime, 0.016666666666666666);
  EXPECT_EQ(TK_PhysicOptions(0, 9.5).gravityY, 9);
  // Gravity is cut toward zero, so -9.5 becomes -9, where rounding down would give -10.
  EXPECT_EQ(TK_PhysicOptions(0, -9.5).gravityY, -9);
  // Asking twice would expose a first call that changed the stored gravity.
  physics::Vec2 g1 = d.gravity(), g2 = d.gravity();
  EXPECT_EQ(g1.y, g2.y);
  EXPECT_EQ(g1.y, 980);
}

TEST(Constants, ValuesAsDocumentsUseThem) {
  // The expected texts are spelled out, so a changed constant fails here. A value need not
  // resemble its constant's name, as "tavikSprite" shows.
  std::pair<std::string, std::string> cases[] = {
      {TK_GlobalConstants::NONE, "None"},
      {TK_SpriteType::BITMAP_SPRITE, "bitmapSprite"},
      {TK_SpriteType::BITMAP_CLIP, "bitmapClip"},
      {TK_SpriteType::SCALABLE_SPRITE, "tavikSprite"},
      {TK_ObjectType::SIMPLE_OBJECT, "simple_object"},
      {TK_ObjectType::PHYSIC_OBJECT, "physic_object"},
      {TK_ObjectType::SPRITE_OBJECT, "sprite_object"},
      {TK_LayerType::BACKGROUND, "background"},
      {TK_LayerType::MATERIAL, "material"},
      {TK_LayerType::SPRITES, "sprites"},
      {TK_LayerType::OBJECTS, "objects"},
      {TK_LayerType::PHYSIC, "physic"},
      {TK_NavigationSide::DOWN, "DOWN"},
  };
  for (auto& [value, want] : cases) EXPECT_EQ(value, want);
  EXPECT_EQ(TK_GlobalConstants::STAGE, nullptr);
}

TEST(Constants, AlignValidatorsAndTextureProfiles) {
  EXPECT_FALSE(TK_Align::isValidHorisontal("top"));
  EXPECT_TRUE(TK_Align::isValidHorisontal("right"));
  EXPECT_FALSE(TK_Align::isValidVertical("left"));
  EXPECT_TRUE(TK_Align::isValidVertical("top"));
  // Matching is by exact text, and the capitalised "Center" is refused on both axes.
  EXPECT_FALSE(TK_Align::isValidVertical("Center"));
  EXPECT_FALSE(TK_Align::isValidHorisontal("Center"));
  EXPECT_TRUE(TK_Align::isValidHorisontal("zero"));
  EXPECT_STREQ(TK_TextureType::getTypeByProfile("baseline"), "ld");
  EXPECT_STREQ(TK_TextureType::getTypeByProfile("baselineConstrained"), "sd");
  EXPECT_STREQ(TK_TextureType::getTypeByProfile("baselineExtended"), "hd");
  // An unlisted profile and an empty one both fall back to "ld", the same answer as for
  // "baseline".
  EXPECT_STREQ(TK_TextureType::getTypeByProfile("standard"), "ld");
  EXPECT_STREQ(TK_TextureType::getTypeByProfile({}), "ld");
}
