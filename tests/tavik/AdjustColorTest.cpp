#include "tavik/platform/utils/colorFilter/TK_AdjustColor.h"

#include <gtest/gtest.h>

using tavik::TK_AdjustColor;

TEST(AdjustColor, NeutralValuesGiveTheIdentity) {
  runtime::ColorMatrixFilter f = TK_AdjustColor::getFilter();
  std::array<double, 20> identity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(f.matrix[i], identity[i], 1e-12) << i;
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0xFF336699), 0x336699u);
  // A contrast below 1 cuts to index 0, which is neutral too.
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0x336699, 0, 0.5), 0x336699u);
}

TEST(AdjustColor, ExtremesClampAndFlatten) {
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0x000000, 300), 0xFFFFFFu);
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0x123456, 300), 0xFFFFFFu);
  // Contrast -100 maps every colour to one level.
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0x000000, 0, -100), TK_AdjustColor::getFilteredColor(0xFFFFFF, 0, -100));
  // Saturation -100 is grey: the three channels meet.
  std::uint32_t grey = TK_AdjustColor::getFilteredColor(0xFF0000, 0, 0, -100);
  EXPECT_EQ(grey >> 16, grey & 0xFF);
  // Indexes beyond the table stay at its end.
  EXPECT_EQ(TK_AdjustColor::getFilteredColor(0x406080, 0, 250), TK_AdjustColor::getFilteredColor(0x406080, 0, 100));
}

TEST(AdjustColor, GameSettingBrightensAndLeavesAlphaAlone) {
  std::array<double, 20> m = TK_AdjustColor::getFilter(4, 5, 8).matrix;
  EXPECT_EQ(m[15], 0);
  EXPECT_EQ(m[18], 1);
  EXPECT_EQ(m[19], 0);
  std::uint32_t grey = TK_AdjustColor::getFilteredColor(0x808080, 4, 5, 8);
  EXPECT_GT(grey & 0xFF, 0x80u);
  TK_AdjustColor a;
  EXPECT_TRUE(a.AllValuesAreSet());
  a.setHue(180);
  EXPECT_NE(a.getArray(), TK_AdjustColor().getArray());
}
