#pragma once
#include <memory>

#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"

namespace runtime {

// Shows a BitmapData (shared, may be null or disposed: then nothing shows) with its top-left
// pixel at the origin. Smoothing filters it when scaled or rotated.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smoothing = false);

  const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
  void setBitmapData(std::shared_ptr<BitmapData> data) { data_ = std::move(data); }
  bool smoothing() const { return smoothing_; }
  void setSmoothing(bool v) { smoothing_ = v; }

  bool contentBounds(bool withStrokes, Rectangle& out) const override;
  bool hitContent(double lx, double ly) const override;
  void drawContent(RenderContext& ctx, const Matrix& m, double alpha) const override;

 private:
  std::shared_ptr<BitmapData> data_;
  bool smoothing_;
};

}  // namespace runtime
