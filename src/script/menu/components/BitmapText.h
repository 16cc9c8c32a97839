#pragma once
#include <cstdint>
#include <string>

#include "runtime/ClassRegistry.h"
#include "tavik/platform/display/views/TK_AlignContainer.h"
#include "tavik/platform/display/views/TK_SpriteView.h"

namespace script {

class BitmapChar;

// A short numeric text drawn as a row of glyph pictures "Digit_<style>_<glyph>" (the ten digits,
// and for styles 2, 3 and 4 also "Colon" and "Slash"): one sprite view per glyph, each glyph's
// left edge at the previous glyph's right edge plus `spacing` px, aligned as an align container.
// Characters without a glyph in the style take no room. Glyph views are pooled by glyph picture
// (the engine's NamedPools, under the one pool protocol): a row takes its glyphs from the pool of
// each picture and disposes them back into it when it is rebuilt or the text is disposed. Made
// with TK_View::construct and owned by the caller's ViewPtr; dispose() only empties the row, the
// owner's ViewPtr frees the text.
class BitmapText : public tavik::TK_AlignContainer {
 public:
  static constexpr std::uint32_t GREEN = 1;
  static constexpr std::uint32_t ORANGE_SMALL = 2;
  static constexpr std::uint32_t ORANGE_LARGE = 3;
  static constexpr std::uint32_t BLUE_SMALL = 4;
  static constexpr std::uint32_t BROWN_SMALL = 5;
  static constexpr std::uint32_t RED = 6;

  ~BitmapText() override;

  // The glyph picture of the character in the style, or null when it has none (another
  // character, a colon or slash outside styles 2-4, a style outside 1-6, or a picture that the
  // library does not hold).
  static const runtime::ClassInfo* getClassByChar(char c, std::uint32_t style);
  // A glyph view of the character (from its picture's pool, or new) showing the picture as the
  // bitmap store has it now, not placed anywhere; null when the character has no glyph. The
  // caller gives it back with dispose().
  static BitmapChar* getCharSprite(char c, std::uint32_t style);
  // Free glyph views waiting for the picture of that short name.
  static std::size_t poolLength(const std::string& className);

  const std::string& text() const { return text_; }
  // Rebuilds the row at once, also for an unchanged text.
  void setText(const std::string& text);
  // The whole number that starts the text (an optional minus and decimal digits, up to the first
  // other character; held within 32 bits), 0 when the text starts with none.
  std::int32_t value() const;
  void setValue(std::int32_t v) { setText(std::to_string(v)); }
  // Only stored: the glyphs placed by the next change of the text take it.
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) { smoothing_ = v; }
  std::uint32_t style() const { return style_; }
  std::int32_t spacing() const { return spacing_; }

  // Returns the row's glyphs to their free lists; the text shows nothing until it is set again.
  void dispose() override;

 protected:
  friend class tavik::TK_View;
  explicit BitmapText(std::string text = "", std::uint32_t style = GREEN, std::int32_t spacing = 0,
                      bool smoothing = false);
  void constructor() override;

 private:
  void clearRow();

  std::uint32_t style_;
  std::int32_t spacing_;
  std::string text_;
  bool smoothing_;
};

// One glyph view: the character it shows and its picture's short name (its pool's key). Made
// and taken only through BitmapText::getCharSprite; dispose() files it in its pool (a second
// dispose does nothing), and every hand-out shows its picture afresh.
class BitmapChar : public tavik::TK_SpriteView {
 public:
  void dispose() override;

  std::string className;
  char character = 0;

 private:
  friend class BitmapText;
  BitmapChar() = default;
  // The fields of a life, then the view's constructor() hook.
  void takeUp(char c, const runtime::ClassInfo& glyphClass);
};

}  // namespace script
