#pragma once
#include <string>
#include <vector>

#include "runtime/CHandles.h"
#include "runtime/DisplayObject.h"
#include "runtime/TextFormat.h"

namespace runtime {

enum class TextAutoSize { None, Left, Center, Right };

// A box of text in one format, drawn with SDL2_ttf. The box (default 100 x 100 px) clips the
// text, which sits 2 px inside it. With autoSize the box follows the text: Left keeps x,
// Center keeps the middle, Right keeps the right edge. Takes no pointer input itself.
class TextField : public DisplayObject {
 public:
  TextField();
  ~TextField() override;

  const std::string& text() const { return text_; }
  void setText(const std::string& utf8);
  // The format of the whole text.
  const TextFormat& defaultTextFormat() const { return format_; }
  void setDefaultTextFormat(const TextFormat& f);
  std::uint32_t textColor() const { return format_.color; }
  void setTextColor(std::uint32_t rgb);
  TextAutoSize autoSize() const { return autoSize_; }
  void setAutoSize(TextAutoSize a);
  // Multiline: line breaks in the text start new lines; wordWrap: long lines wrap at the box width.
  bool multiline() const { return multiline_; }
  void setMultiline(bool v);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }
  // Size of the laid-out text without the 2 px margins.
  double textWidth() const;
  double textHeight() const;

  // Width and height set the box (the text is not scaled).
  void setWidth(double v) override;
  void setHeight(double v) override;

  bool contentBounds(bool withStrokes, Rectangle& out) const override;
  bool hitContent(double lx, double ly) const override;
  void drawContent(RenderContext& ctx, const Matrix& m, double alpha) const override;

 private:
  void changed();
  void layout() const;
  std::string text_;
  TextFormat format_;
  double boxW_ = 100, boxH_ = 100;
  TextAutoSize autoSize_ = TextAutoSize::None;
  bool multiline_ = false, wordWrap_ = false, selectable_ = true;
  mutable bool dirty_ = true;
  mutable double textW_ = 0, textH_ = 0;
  mutable CairoSurface pixels_;  // the laid-out text, textW_ x textH_ (rounded up)
};

}  // namespace runtime
