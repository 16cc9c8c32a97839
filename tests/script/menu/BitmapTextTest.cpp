/*
 * Tests how a bitmap text turns a string into a row of glyph views and how those views are
 * recycled. Setting a text looks up a picture class for each character in the chosen style, skips
 * characters that have none, and takes a view from the pool kept under that class name. Changing
 * or disposing the text gives the views back. The pools are static and shared between texts, so
 * the tests compare pool lengths with a count taken beforehand, not with fixed numbers.
 */
#include "script/menu/components/BitmapText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/objects/ObjectsFixture.h"

namespace {

using script::BitmapChar;
using script::BitmapText;
using tavik::TK_View;
using tavik::ViewPtr;

class BitmapTextTest : public ::testing::Test {
 protected:
  void SetUp() override { objects_test::fileObjectArt(); }
  void TearDown() override { objects_test::unfileObjectArt(); }
  static ViewPtr<BitmapText> make(const std::string& text, std::uint32_t style = BitmapText::GREEN, int spacing = 0) {
    return TK_View::construct<BitmapText>(text, style, spacing);
  }
  // The cast is unchecked, so this may be called only on texts whose children are all BitmapChar
  // views. Names come out in child order, which is the order of the characters.
  static std::vector<std::string> glyphs(BitmapText& t) {
    std::vector<std::string> out;
    for (TK_View* v : t.children()) out.push_back(static_cast<BitmapChar*>(v)->className);
    return out;
  }
};

TEST_F(BitmapTextTest, ShowsOneGlyphPerCharacterThatHasOne) {
  struct Case {
    std::string text;
    std::uint32_t style;
    std::vector<std::string> glyphs;
  };
  // The expected rows show that glyph sets differ by style: style 1 has no colon, so "1:00" gives
  // three glyphs, while style 4 draws one for "2:05". Styles 0 and 7 lie outside the range that
  // has art and give an empty row, not an error.
  const std::vector<Case> cases = {
      {"", 1, {}},
      {"12a", 5, {"Digit_5_1", "Digit_5_2"}},
      {"1:00", 1, {"Digit_1_1", "Digit_1_0", "Digit_1_0"}},
      {"3/10", 2, {"Digit_2_3", "Digit_2_Slash", "Digit_2_1", "Digit_2_0"}},
      {"2:05", 4, {"Digit_4_2", "Digit_4_Colon", "Digit_4_0", "Digit_4_5"}},
      {"9/9", 6, {"Digit_6_9", "Digit_6_9"}},
      {"42", 7, {}},
      {"42", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " style " + std::to_string(c.style));
    auto text = make(c.text, c.style);
    EXPECT_EQ(glyphs(*text), c.glyphs);
  }
}

TEST_F(BitmapTextTest, GlyphsFollowEachOtherByTheirWidthAndTheSpacing) {
  auto text = make("2:05", BitmapText::BLUE_SMALL, -1);
  ASSERT_EQ(text->numChildren(), 4u);
  double expected = 0;
  for (TK_View* glyph : text->children()) {
    EXPECT_DOUBLE_EQ(glyph->x(), expected);
    EXPECT_DOUBLE_EQ(glyph->y(), 0);
    // The spacing of -1 is added after each glyph, so neighbours overlap by one pixel: a glyph 10
    // wide at x 0 would put the next at 9.
    expected += glyph->width() - 1;
  }
}

TEST_F(BitmapTextTest, CentredTextPutsTheMiddleOfTheRowOnItsOrigin) {
  auto text = make("10", BitmapText::BROWN_SMALL);
  text->setAlign("center", "center");
  // Bounds are taken in the text's own space, so a centred row runs from minus half its width to
  // plus half. Half a pixel of tolerance leaves room for rounding an odd size.
  runtime::Rectangle r = text->getBounds(text.get());
  EXPECT_NEAR(r.x + r.width / 2, 0, 0.5);
  EXPECT_NEAR(r.y + r.height / 2, 0, 0.5);
}

TEST_F(BitmapTextTest, ValueReadsTheLeadingWholeNumber) {
  struct Case {
    std::string text;
    std::int32_t value;
  };
  // Reading stops at the first character that cannot continue the number, and text without leading
  // digits gives 0. Numbers too large for 32 bits stop at the nearest limit instead of wrapping.
  for (const Case& c : std::vector<Case>{{"", 0},
                                         {"3/10", 3},
                                         {"1:05", 1},
                                         {"abc", 0},
                                         {"-", 0},
                                         {"-12x", -12},
                                         {"99999999999", 2147483647},
                                         {"-99999999999", -2147483647 - 1}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(make(c.text)->value(), c.value);
  }
}

TEST_F(BitmapTextTest, ANegativeValueShowsOnlyItsDigitsAndReadsBack) {
  auto text = make("");
  text->setValue(-3);
  EXPECT_EQ(text->text(), "-3");
  // The minus sign has no glyph, yet the value survives because it is read from the stored string
  // and not from the row.
  EXPECT_EQ(glyphs(*text), (std::vector<std::string>{"Digit_1_3"}));
  EXPECT_EQ(text->value(), -3);
}

TEST_F(BitmapTextTest, SmoothingReachesOnlyTheGlyphsOfTheNextText) {
  auto text = make("5");
  text->setSmoothing(true);
  auto* glyph = static_cast<BitmapChar*>(text->getViewAt(0));
  EXPECT_FALSE(glyph->smoothing());
  // Setting the same string again still rebuilds the row, which is how the new smoothing reaches a
  // glyph.
  text->setText("5");
  EXPECT_TRUE(static_cast<BitmapChar*>(text->getViewAt(0))->smoothing());
}

TEST_F(BitmapTextTest, GlyphViewsGoBackToTheirPoolAndAreReused) {
  auto a = make("7", BitmapText::ORANGE_SMALL);
  auto b = make("7", BitmapText::ORANGE_SMALL);
  const std::size_t before = BitmapText::poolLength("Digit_2_7");  // what earlier texts gave back
  TK_View* first = a->getViewAt(0);
  TK_View* second = b->getViewAt(0);
  EXPECT_NE(first, second);
  a->setText("");
  b->setText("");
  EXPECT_EQ(BitmapText::poolLength("Digit_2_7"), before + 2);
  // The pool works last in, first out: a's view was filed first and b's second, so a now receives
  // the view that b held.
  a->setText("7");
  EXPECT_EQ(BitmapText::poolLength("Digit_2_7"), before + 1);
  EXPECT_EQ(a->getViewAt(0), second);  // the view filed last
  a->setText("77");                    // a second glyph from the pool, no new view
  EXPECT_EQ(BitmapText::poolLength("Digit_2_7"), before);
}

TEST_F(BitmapTextTest, AGlyphGivenBackEndsItsLifeOnceAndComesBackAsANewView) {
  BitmapChar* glyph = BitmapText::getCharSprite('3', BitmapText::ORANGE_SMALL);
  ASSERT_NE(glyph, nullptr);
  const std::uint32_t life = glyph->generation();
  const std::size_t pooled = BitmapText::poolLength("Digit_2_3");
  glyph->dispose();
  EXPECT_TRUE(glyph->isPooled());
  EXPECT_EQ(glyph->generation(), life + 1);
  // Were the view filed twice, two texts could later be handed the same glyph, so a repeated
  // dispose must change neither the generation nor the pool.
  glyph->dispose();  // no second holder
  EXPECT_EQ(glyph->generation(), life + 1);
  EXPECT_EQ(BitmapText::poolLength("Digit_2_3"), pooled + 1);
  BitmapChar* again = BitmapText::getCharSprite('3', BitmapText::ORANGE_SMALL);
  EXPECT_EQ(again, glyph);
  EXPECT_FALSE(again->isPooled());
  EXPECT_FALSE(again->disposed);
  EXPECT_GT(again->width(), 0);  // its picture drawn afresh
  again->dispose();
}

TEST_F(BitmapTextTest, DisposeReturnsEveryGlyphAndTheTextCanBeFilledAgain) {
  auto text = make("1:2", BitmapText::ORANGE_LARGE);
  const std::size_t ones = BitmapText::poolLength("Digit_3_1");
  const std::size_t colons = BitmapText::poolLength("Digit_3_Colon");
  text->dispose();
  EXPECT_EQ(text->numChildren(), 0u);
  EXPECT_EQ(BitmapText::poolLength("Digit_3_1"), ones + 1);
  EXPECT_EQ(BitmapText::poolLength("Digit_3_Colon"), colons + 1);
  text->setText("11");
  EXPECT_EQ(text->numChildren(), 2u);
}

TEST_F(BitmapTextTest, ClassesAndSpritesByCharacter) {
  EXPECT_EQ(BitmapText::getClassByChar('4', 3)->shortName, "Digit_3_4");
  EXPECT_EQ(BitmapText::getClassByChar(':', 2)->shortName, "Digit_2_Colon");
  EXPECT_EQ(BitmapText::getClassByChar('/', 5), nullptr);
  EXPECT_EQ(BitmapText::getClassByChar('x', 1), nullptr);
  EXPECT_EQ(BitmapText::getCharSprite('x', 1), nullptr);
  BitmapChar* c = BitmapText::getCharSprite('8', 6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->className, "Digit_6_8");
  EXPECT_EQ(c->character, '8');
  // Back to its pool for the next text.
  auto text = make("");
  text->addView(c);
  // Emptying the text also gives back a glyph that was added by hand.
  text->setText("");
  EXPECT_GE(BitmapText::poolLength("Digit_6_8"), 1u);
}

}  // namespace
