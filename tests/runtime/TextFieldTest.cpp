/*
 * Checks text fields by the pixels a Stage renders and by their measured sizes. The pixel test
 * counts near matches of a colour inside a rectangle, so it does not depend on exact glyph shapes.
 * The layout test compares sizes with each other instead of with fixed font metrics.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "PixelProbe.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

using namespace runtime;

namespace {

// Counts the pixels of the frame that are near `rgb` inside the rectangle.
int countNear(cairo_surface_t* f, const Rectangle& r, std::uint32_t rgb) {
  int n = 0;
  // The right and bottom edges are exclusive: {0, 0, 60, 40} ends at column 59 and {60, 0, 140,
  // 60} starts at 60, so no pixel counts for both.
  for (int y = static_cast<int>(r.y); y < r.bottom(); ++y)
    for (int x = static_cast<int>(r.x); x < r.right(); ++x)
      if (samePixel(pixelAt(f, x, y), 0xFF000000 | rgb, 40)) ++n;
  return n;
}

}  // namespace

TEST(TextField, DrawsItsTextInColourInsideTheBox) {
  auto stage = std::make_shared<Stage>(200, 60);
  auto tf = std::make_shared<TextField>();
  TextFormat fmt;
  fmt.size = 20;
  fmt.color = 0xFFFF00;
  fmt.bold = true;
  tf->setDefaultTextFormat(fmt);
  tf->setText("HELLO");
  tf->setWidth(60);  // clips the rest of the word
  tf->setHeight(40);
  stage->addChild(tf);
  // The text measures wider than its box, which is what makes the empty area from x = 60 on a
  // proof of clipping.
  EXPECT_GT(tf->textWidth(), 60);
  EXPECT_DOUBLE_EQ(tf->width(), 60);
  cairo_surface_t* f = stage->render();
  EXPECT_GT(countNear(f, {0, 0, 60, 40}, 0xFFFF00), 20);
  EXPECT_EQ(countNear(f, {60, 0, 140, 60}, 0xFFFF00), 0);
  tf->setTextColor(0x00FFFF);
  f = stage->render();
  // The new colour has to reach text that was set earlier, leaving no yellow behind.
  EXPECT_EQ(countNear(f, {0, 0, 60, 40}, 0xFFFF00), 0);
  EXPECT_GT(countNear(f, {0, 0, 60, 40}, 0x00FFFF), 20);
}

TEST(TextField, AutoSizeFollowsTheTextAndLinesStack) {
  TextField tf;
  tf.setX(100);
  tf.setAutoSize(TextAutoSize::Center);
  tf.setText("12 fps");
  double w = tf.width();
  EXPECT_NEAR(w, tf.textWidth() + 4, 1e-9);
  EXPECT_NEAR(tf.x() + w / 2, 150, 1e-9);  // the middle of the old 100 px box stays
  tf.setText("12 fps and more");
  EXPECT_GT(tf.width(), w);
  EXPECT_NEAR(tf.x() + tf.width() / 2, 150, 1e-9);

  double oneLine = tf.textHeight();
  tf.setMultiline(true);
  tf.setText("one\ntwo");
  EXPECT_GT(tf.textHeight(), 1.5 * oneLine);
  tf.setMultiline(false);
  EXPECT_NEAR(tf.textHeight(), oneLine, 1e-9);  // the break becomes a space

  TextField wrapped;
  wrapped.setWordWrap(true);
  wrapped.setWidth(60);
  wrapped.setText("many words that cannot fit on one line");
  EXPECT_GT(wrapped.textHeight(), 2 * oneLine);
  EXPECT_LE(wrapped.textWidth(), 60);
}
