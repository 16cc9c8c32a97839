/*
 * Turns parsed animation documents into a contact sheet of posed frames. The steps have to run in
 * order: readDocuments fills the animation factory, renderBoneArt looks there for the pictures
 * each animation needs and rasterises those not yet stored, and writeSheet then builds clips from
 * both. writeSheet makes two passes over the names, first measuring each animation to size its
 * cells and the whole sheet, then posing a Figure for each frame and painting it into place. Both
 * passes choose frames with sampleFrames, so the measured cells fit the frames that are drawn.
 */
#include "BoneSheet.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "runtime/Clock.h"
#include "runtime/Errors.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Stage.h"
#include "runtime/VectorClip.h"
#include "runtime/Xml.h"
#include "script/Settings.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/render/TK_AssetLoader.h"
#include "tavik/platform/render/TK_RenderEvent.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace bone_sheet {
namespace {

// The start-up rasteriser's settings: the game's colour filter on every picture.
class BoneArtLoader : public tavik::TK_AssetLoader {
 public:
  BoneArtLoader() {
    render->setColorFilter(script::Settings::BRIGHTNESS, script::Settings::CONTRAST, script::Settings::SATURATION);
  }
};

// Takes over the caller's reference to a cairo surface and drops it on scope exit, early returns
// and exceptions included. Copying is deleted because two owners would drop the same reference
// twice.
struct Surface {
  explicit Surface(cairo_surface_t* s) : s(s) {}
  ~Surface() { cairo_surface_destroy(s); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  cairo_surface_t* s;
};

struct Context {
  explicit Context(cairo_surface_t* s) : cr(cairo_create(s)) {}
  ~Context() { cairo_destroy(cr); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  cairo_t* cr;
};

void label(cairo_t* cr, double x, double y, double size, const std::string& text, bool bold = false) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

// One document's row layout: the cell that holds every sampled frame, and the origin in it.
struct Layout {
  int width = 0, height = 0;
  double originX = 0, originY = 0;
};

constexpr int kMargin = 14;
constexpr int kLabelWidth = 170;
constexpr std::uint32_t kCellColour = 0xEEF1F5;

Layout layoutOf(const std::string& name, const tavik::TK_AnimationData& data, const SheetOptions& options) {
  // Measured on a stage large enough for any figure of the game, origin in the middle.
  constexpr int kProbe = 1200;
  // The probe uses the same scale as the final drawing, because the bounds are in stage pixels and
  // would not fit the cells otherwise.
  Figure probe(name, kProbe, kProbe, kProbe / 2.0, kProbe / 2.0, options.scale);
  runtime::Rectangle all;
  for (std::uint32_t s = 1; s <= data.states.size(); ++s)
    for (std::uint32_t f : sampleFrames(data.states[s - 1]->totalFrames(), options.framesPerState)) {
      probe.show(s, f);
      all = all.united(probe.bounds());
    }
  Layout out;
  out.width = static_cast<int>(std::ceil(all.width)) + 2 * kMargin;
  out.height = static_cast<int>(std::ceil(all.height)) + 2 * kMargin + 12;  // room for the frame number
  // Moves the leftmost measured pixel to the margin. With left 560 and width 90 the cell is 90 +
  // 28 = 118 wide and originX is 600 - 560 + 14 = 54, so the figure covers 14 to 104 and leaves 14
  // px on the right.
  out.originX = kProbe / 2.0 - all.left() + kMargin;
  out.originY = kProbe / 2.0 - all.top() + kMargin + 12;
  return out;
}

void drawOrigin(cairo_t* cr, double x, double y) {
  cairo_set_source_rgba(cr, 1, 0, 0.6, 0.85);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, x - 5, y);
  cairo_line_to(cr, x + 5, y);
  cairo_move_to(cr, x, y - 5);
  cairo_line_to(cr, x, y + 5);
  cairo_stroke(cr);
}

}  // namespace

void readDocuments(const std::filesystem::path& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    const std::filesystem::path path = folder / (name + ".xml");
    std::string text = runtime::Xml::readFile(path);
    tavik::TK_AnimationFactory::parseFromXML(name, std::string_view(text), 1, path.string());
  }
}

void renderBoneArt(const std::vector<std::string>& names) {
  runtime::VectorClip::installClassResolver();
  // A set, so a picture shared by several bones or animations is requested once.
  std::set<std::string> wanted;
  for (const std::string& name : names) {
    auto data = tavik::TK_AnimationFactory::getAnimation(name);
    if (!data) throw runtime::Error("bone_sheet: animation \"" + name + "\" has not been read");
    for (const auto& bone : data->bones) wanted.insert(bone.name);
  }
  std::vector<const runtime::ClassInfo*> classes;
  for (const std::string& picture : wanted) {
    if (tavik::TK_BmdAssets::content().count(picture)) continue;
    classes.push_back(&tavik::TK_BmdAssets::getDefinition(picture));
  }
  // Leaves before the clock is touched when every picture is already stored.
  if (classes.empty()) return;
  const bool virtualTime = runtime::Clock::isVirtual();
  const double startMs = runtime::Clock::millis();
  runtime::Clock::useVirtualTime();
  bool complete = false;
  BoneArtLoader loader;
  // Registered before load() so that a completion raised during that call is seen too. The closure
  // writes to a local by reference, so the loader must not outlive this function.
  loader.addEventListener(tavik::TK_RenderEvent::RENDER_COMPLETE,
                          runtime::EventListener::closure([&](runtime::Event&) { complete = true; }));
  loader.renderFromArray(classes, true);
  loader.load();
  // The rasteriser works in slices of a frame; a frame of virtual time each.
  for (int frame = 1; !complete && frame < 100000; ++frame) {
    // Counted from startMs rather than added up, so rounding does not build up: frame 60 stands at
    // startMs + 1000 ms. The loop bound stops a rasteriser that never completes from hanging the
    // tool.
    runtime::Clock::setVirtualMillis(startMs + frame * 1000.0 / 60.0);
    runtime::EventDispatcher::broadcastEnterFrame();
  }
  loader.destroy();
  // Puts the clock back in the mode it was found in. The completion check comes after this, so a
  // failed run also leaves the clock restored and the loader destroyed.
  if (virtualTime) {
    runtime::Clock::setVirtualMillis(startMs);
  } else {
    runtime::Clock::useRealTime();
  }
  if (!complete) throw runtime::Error("bone_sheet: the pictures were not rasterised");
}

Figure::Figure(const std::string& animation, int width, int height, double originX, double originY, double scale,
               std::uint32_t background)
    : stage_(std::make_shared<runtime::Stage>(width, height)), originX_(originX), originY_(originY), scale_(scale) {
  stage_->setColor(background);
  root_ = tavik::TK_ViewContainer::create();
  stage_->addChild(root_->bmdContainer);
  try {
    clip_ = root_->createTavikClip(animation, true, 0, 0);
  } catch (...) {
    // A constructor that throws never reaches the destructor, and root_ is a plain pointer, so it
    // has to be disposed of here.
    root_->dispose();
    throw;
  }
  clip_->setPosition(originX, originY);
  clip_->setScale(scale);
  clip_->stop();
}

Figure::~Figure() {
  clip_->dispose();
  root_->removeAll(true);
  root_->dispose();
}

std::size_t Figure::boneCount() const { return clip_->numChildren(); }

// Needs index < boneCount(), since the subtraction is unsigned and would wrap. With 5 children,
// bone 0 is child 4 and bone 4 is child 0.
tavik::TK_View& Figure::bone(std::size_t index) {
  // Each bone is put below those made before it: the first bone is the top child.
  return *clip_->getViewAt(static_cast<std::uint32_t>(clip_->numChildren() - 1 - index));
}

void Figure::show(std::uint32_t state, std::uint32_t frame) {
  // The state is changed only when it differs, while the frame is set on every call. The state
  // goes first because the frame number counts within it.
  if (clip_->currentState() != state) clip_->fastChangeState(static_cast<std::int32_t>(state));
  clip_->gotoAndStop(frame);
}

cairo_surface_t* Figure::render() { return stage_->render(); }

runtime::Rectangle Figure::bounds() const { return clip_->getBounds(root_); }

std::vector<std::uint32_t> sampleFrames(std::uint32_t frames, unsigned count) {
  std::vector<std::uint32_t> out;
  if (frames == 0) return out;
  // At most one sample per frame and at least one in all, even for a count of 0.
  count = std::max(1u, std::min(count, frames));
  for (unsigned i = 0; i < count; ++i) {
    // A count of 1 is handled apart to avoid dividing by zero. For 20 frames and a count of 8 the
    // step is 19 / 7, which gives frames 1, 4, 6, 9, 12, 15, 17 and 20.
    std::uint32_t f = count == 1 ? 1 : 1 + static_cast<std::uint32_t>(std::lround(i * (frames - 1.0) / (count - 1)));
    if (out.empty() || out.back() != f) out.push_back(f);
  }
  return out;
}

bool writeSheet(const std::vector<std::string>& names, const SheetOptions& options, const std::string& path,
                std::string& error) {
  std::vector<std::pair<std::string, Layout>> layouts;
  int width = 0, height = 0;
  try {
    for (const std::string& name : names) {
      auto data = tavik::TK_AnimationFactory::getAnimation(name);
      if (!data) throw runtime::Error("animation \"" + name + "\" has not been read");
      Layout layout = layoutOf(name, *data, options);
      int cells = 0;
      for (const auto& state : data->states)
        cells = std::max<int>(cells, static_cast<int>(sampleFrames(state->totalFrames(), options.framesPerState).size()));
      // The widest animation sets the sheet's width, while heights add up. Eight cells of 118 px
      // need 170 + 8 * 122 = 1146 px.
      width = std::max(width, kLabelWidth + cells * (layout.width + 4));
      height += static_cast<int>(data->states.size()) * (layout.height + 4) + 8;
      layouts.emplace_back(name, layout);
    }
    // With no names both totals stay 0, and the sheet is then 1 x 1.
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    Context out(sheet.s);
    cairo_set_source_rgb(out.cr, 1, 1, 1);
    cairo_paint(out.cr);
    int y = 0;
    for (const auto& [name, layout] : layouts) {
      auto data = tavik::TK_AnimationFactory::getAnimation(name);
      Figure figure(name, layout.width, layout.height, layout.originX, layout.originY, options.scale, kCellColour);
      for (std::uint32_t s = 1; s <= data->states.size(); ++s) {
        const auto& state = *data->states[s - 1];
        label(out.cr, 6, y + 22, 13, name, true);
        label(out.cr, 6, y + 40, 12, std::to_string(s) + " \"" + state.name + "\"");
        label(out.cr, 6, y + 56, 11, std::to_string(state.totalFrames()) + " frames");
        int x = kLabelWidth;
        for (std::uint32_t f : sampleFrames(state.totalFrames(), options.framesPerState)) {
          figure.show(s, f);
          // The figure owns this surface and reuses it at the next render, so it is neither
          // wrapped in Surface nor kept beyond this cell.
          cairo_surface_t* frame = figure.render();
          cairo_surface_flush(frame);
          cairo_set_source_surface(out.cr, frame, x, y);
          cairo_paint(out.cr);
          // The cross and the frame number go on after the frame, whose background would cover
          // them.
          drawOrigin(out.cr, x + layout.originX, y + layout.originY);
          label(out.cr, x + 4, y + 13, 10, "frame " + std::to_string(f));
          x += layout.width + 4;
        }
        y += layout.height + 4;
      }
      y += 8;
    }
    cairo_surface_flush(sheet.s);
    if (cairo_surface_write_to_png(sheet.s, path.c_str()) != CAIRO_STATUS_SUCCESS) {
      error = "cannot write " + path;
      return false;
    }
  } catch (const runtime::Error& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace bone_sheet
