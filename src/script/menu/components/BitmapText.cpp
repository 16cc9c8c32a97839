/*
 * Draws a text as a row of glyph pictures. setText looks up a picture class for each character by
 * style, takes a glyph from the pool filed under that class name or makes a new one, and lays the
 * glyphs side by side. Clearing the row disposes the glyphs, which returns them to their pools for
 * the next text.
 */
#include "script/menu/components/BitmapText.h"

#include <limits>

#include "tavik/platform/pools/NamedPools.h"
#include "tavik/platform/textures/TK_BmdAssets.h"
#include "tavik/platform/utils/global/getClassName.h"

namespace script {

using GlyphPools = tavik::NamedPools<BitmapChar>;

// Runs for new and pooled glyphs alike. The class name is kept because dispose files the glyph
// under it.
void BitmapChar::takeUp(char c, const runtime::ClassInfo& glyphClass) {
  character = c;
  className = tavik::getClassName(glyphClass);
  setSpriteClass(glyphClass, false);
  runConstructorHook();
}

void BitmapChar::dispose() {
  if (isPooled()) return;
  TK_SpriteView::dispose();  // a glyph is not exactly a TK_SpriteView: its own pool files it
  GlyphPools::put(className, this);
}

BitmapText::BitmapText(std::string text, std::uint32_t style, std::int32_t spacing, bool smoothing)
    : TK_AlignContainer("none", "none"),
      style_(style),
      spacing_(spacing),
      text_(std::move(text)),
      smoothing_(smoothing) {}

BitmapText::~BitmapText() {
  clearRow();
  if (!disposed) TK_AlignContainer::dispose();
}

void BitmapText::constructor() {
  TK_AlignContainer::constructor();
  setText(text_);
}

const runtime::ClassInfo* BitmapText::getClassByChar(char c, std::uint32_t style) {
  if (style < 1 || style > 6) return nullptr;
  std::string glyph;
  if (c >= '0' && c <= '9') {
    glyph = std::string(1, c);
  } else if ((c == ':' || c == '/') && style >= 2 && style <= 4) {
    glyph = c == ':' ? "Colon" : "Slash";
  } else {
    return nullptr;
  }
  // For example, '7' in style 3 gives Digit_3_7 and ':' in style 2 gives Digit_2_Colon.
  const std::string name = "Digit_" + std::to_string(style) + "_" + glyph;
  // On the bitmap path a glyph is a picture of the bitmap store (one that was not rendered has none).
  if (!tavik::TK_View::gpuMode && !tavik::TK_BmdAssets::content().count(name)) return nullptr;
  return runtime::ClassRegistry::instance().findQualified(name);
}

BitmapChar* BitmapText::getCharSprite(char c, std::uint32_t style) {
  const runtime::ClassInfo* glyphClass = getClassByChar(c, style);
  if (!glyphClass) return nullptr;
  BitmapChar* view = GlyphPools::take(tavik::getClassName(*glyphClass));
  if (!view) view = new BitmapChar();
  view->takeUp(c, *glyphClass);
  return view;
}

std::size_t BitmapText::poolLength(const std::string& className) { return GlyphPools::length(className); }

void BitmapText::clearRow() {
  if (!container) return;
  while (container->numChildren() > 0) {
    // The glyph leaves the row before its dispose makes it available for reuse.
    container->removeViewAt(0)->dispose();
  }
}

void BitmapText::setText(const std::string& text) {
  text_ = text;
  // Without a container only the text is stored; constructor() lays it out later.
  if (!container) return;
  clearRow();
  double x = 0;
  for (char c : text_) {
    BitmapChar* glyph = getCharSprite(c, style_);
    // A character without a glyph takes no space, so "1-2" is drawn as 12.
    if (!glyph) continue;
    glyph->setSmoothing(smoothing_);
    container->addView(glyph);
    glyph->setX(x);
    x += glyph->width() + spacing_;
  }
  update();
}

// Reads a leading integer and stops at the first other character: "12:30" gives 12, and an empty
// text gives 0.
std::int32_t BitmapText::value() const {
  std::size_t i = 0;
  bool negative = false;
  if (i < text_.size() && text_[i] == '-') {
    negative = true;
    ++i;
  }
  std::int64_t v = 0;
  for (; i < text_.size() && text_[i] >= '0' && text_[i] <= '9'; ++i) {
    v = v * 10 + (text_[i] - '0');
    // The cap is 2147483648, one above the maximum, so that -2147483648 can still be reached; a
    // positive value is lowered below. Capping after each digit also keeps the 64-bit product from
    // overflowing.
    if (v > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
      v = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) v = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// Empties the row but keeps text_, so value() still gives the old number. The base dispose is left
// to the destructor.
void BitmapText::dispose() {
  clearRow();
  update();
}

}  // namespace script
