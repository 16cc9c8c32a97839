/*
 * Shows desktop alerts as a box drawn on the stage, over a dimmed background. install() registers
 * a presenter that makes one overlay on first use and hands it each alert; present() attaches to
 * the alert and layout() fills the box from its current request. A click or Enter goes through
 * pressButton() to the alert, whose BUTTON_PRESSED event leads back to layout(), which shows the
 * next request or hides the overlay.
 */
#include "runtime/extensions/AlertOverlay.h"

#include <algorithm>

#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/extensions/DesktopAlert.h"

namespace runtime {
namespace {
constexpr int kEnterKey = 13;
constexpr double kBoxW = 420, kBoxH = 200, kButtonW = 140, kButtonH = 40;

// Weak, so the overlay does not keep the stage alive. The holder is allocated once and never
// deleted, so no destructor runs for it at program exit; overlay() below does the same.
std::weak_ptr<Stage>& installedStage() {
  static auto* s = new std::weak_ptr<Stage>();
  return *s;
}
std::shared_ptr<AlertOverlay>& overlay() {
  static auto* o = new std::shared_ptr<AlertOverlay>();
  return *o;
}

// A framed rectangle at the origin of `g`.
void drawPanel(Graphics& g, double w, double h, double line, std::uint32_t lineRgb, std::uint32_t fillRgb) {
  g.lineStyle(line, lineRgb);
  g.beginFill(fillRgb);
  g.drawRect(0, 0, w, h);
  g.endFill();
}

void placeText(TextField& t, const std::string& text, double x, double y, double w, double h) {
  t.setText(text);
  t.setX(x);
  t.setY(y);
  t.setWidth(w);
  t.setHeight(h);
}

std::shared_ptr<TextField> makeText(double size, bool bold, std::uint32_t color, bool wrap) {
  auto t = std::make_shared<TextField>();
  TextFormat f;
  f.size = size;
  f.bold = bold;
  f.color = color;
  f.align = TextAlign::Center;
  t->setDefaultTextFormat(f);
  t->setMultiline(wrap);
  t->setWordWrap(wrap);
  t->setSelectable(false);
  return t;
}
}  // namespace

void AlertOverlay::install(const std::shared_ptr<Stage>& stage) {
  installedStage() = stage;
  overlay().reset();
  DesktopAlert::setPresenter([](DesktopAlert& alert) {
    auto s = installedStage().lock();
    // With the stage gone there is nowhere to show the alert, so nothing is made.
    if (!s) return;
    if (!overlay()) overlay() = std::make_shared<AlertOverlay>();
    overlay()->present(alert);
    s->addChild(overlay());  // on top of everything, also of what was added since
  });
}

AlertOverlay* AlertOverlay::current() { return overlay().get(); }

AlertOverlay::AlertOverlay() {
  box_ = std::make_shared<Sprite>();
  button_ = std::make_shared<Sprite>();
  // Clicks on the label count as clicks on the button, which has the listener.
  button_->setMouseChildren(false);
  title_ = makeText(22, true, 0x3B2A1A, false);
  message_ = makeText(16, false, 0x3B2A1A, true);
  label_ = makeText(18, true, 0xFFFFFF, false);
  addChild(box_);
  box_->addChild(title_);
  box_->addChild(message_);
  box_->addChild(button_);
  button_->addChild(label_);
  drawPanel(box_->graphics(), kBoxW, kBoxH, 3, 0x5A3A1E, 0xFFF4D6);
  drawPanel(button_->graphics(), kButtonW, kButtonH, 2, 0x2F6B1F, 0x5DBB3A);
  // Centred across the box, (420 - 140) / 2 = 140, and 16 above its lower edge: 200 - 40 - 16 =
  // 144.
  button_->setX((kBoxW - kButtonW) / 2);
  button_->setY(kBoxH - kButtonH - 16);
  button_->addEventListener(MouseEvent::CLICK, delegate<&AlertOverlay::onClick>(this));
}

AlertOverlay::~AlertOverlay() {
  detachAlert();
  if (listeningKeys_) {
    if (auto s = installedStage().lock()) s->removeEventListener(KeyboardEvent::KEY_DOWN, delegate<&AlertOverlay::onKey>(this));
  }
}

// alert_ is a plain pointer to an alert owned elsewhere. The life token tells whether it still
// exists and must be tested before the pointer is used; both are cleared together.
void AlertOverlay::detachAlert() {
  if (alert_ && alertAlive_ && *alertAlive_)
    alert_->removeEventListener(NativeAlert::BUTTON_PRESSED, delegate<&AlertOverlay::onPressed>(this));
  alert_ = nullptr;
  alertAlive_.reset();
}

void AlertOverlay::present(DesktopAlert& alert) {
  // The same alert presented again keeps its listener and is just laid out anew; a different one
  // replaces it.
  if (alert_ != &alert) {
    detachAlert();
    alert_ = &alert;
    alertAlive_ = alert.lifeToken();
    alert.addEventListener(NativeAlert::BUTTON_PRESSED, delegate<&AlertOverlay::onPressed>(this));
  }
  // Added once and kept while the overlay is hidden; pressButton() ignores keys then.
  if (!listeningKeys_) {
    if (auto s = installedStage().lock()) {
      s->addEventListener(KeyboardEvent::KEY_DOWN, delegate<&AlertOverlay::onKey>(this));
      listeningKeys_ = true;
    }
  }
  layout();
}

void AlertOverlay::layout() {
  // The order matters: alert_ is set together with its token, and showing() may be called only
  // when the token says the alert is alive.
  if (!alert_ || !*alertAlive_ || !alert_->showing()) {
    setVisible(false);
    return;
  }
  const auto& req = alert_->current();
  auto s = installedStage().lock();
  double sw = s ? s->stageWidth() : Stage::kWidth, sh = s ? s->stageHeight() : Stage::kHeight;
  setVisible(true);

  graphics().clear();
  graphics().beginFill(0x000000, 0.55);
  graphics().drawRect(0, 0, sw, sh);
  graphics().endFill();

  box_->setX((sw - kBoxW) / 2);
  box_->setY((sh - kBoxH) / 2);
  placeText(*title_, req.title, 10, 14, kBoxW - 20, 32);
  // Fills the space between the title and the button: 200 - 50 - 40 - 20 = 90 high.
  placeText(*message_, req.message, 20, 50, kBoxW - 40, kBoxH - 50 - kButtonH - 20);
  placeText(*label_, req.button.empty() ? "OK" : req.button, 0, 0, kButtonW, kButtonH);
  // Centres the label by its measured height: a text height of 18 gives (40 - 22) / 2 = 9. The
  // min() keeps taller text from getting a negative y.
  label_->setY((kButtonH - std::min(kButtonH, label_->textHeight() + 4)) / 2);
}

Point AlertOverlay::buttonCentre() const {
  // Given in global coordinates, from the button's own middle at (70, 20).
  return button_->localToGlobal(Point{kButtonW / 2, kButtonH / 2});
}

void AlertOverlay::pressButton() {
  // Hiding the overlay after a press makes this test turn away a second click or Enter until
  // layout() shows it again.
  if (!visible() || !alert_ || !*alertAlive_ || !alert_->showing()) return;
  alert_->press();
  setVisible(false);  // until the press is reported and the next alert, if any, shows
}

void AlertOverlay::onClick(Event&) { pressButton(); }

void AlertOverlay::onKey(Event& e) {
  auto* k = dynamic_cast<KeyboardEvent*>(&e);
  if (k && (k->keyCode == kEnterKey)) pressButton();
}

// Reads the alert's state afresh, so a further request replaces the text in the same box.
void AlertOverlay::onPressed(Event&) { layout(); }

}  // namespace runtime
