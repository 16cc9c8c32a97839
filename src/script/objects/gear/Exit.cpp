/*
 * Counts down the stars an exit still needs and then opens it. A count of 0 raises allStarsEarned,
 * which onViewAdded consumes, either at once when the exit is on the stage or when its view is
 * next added. From there a timeout leads to openDoors, whose tweens move the leaves, while update
 * reads the right leaf's position back to decide when the exit is open.
 */
#include "script/objects/gear/Exit.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/gameplay/Game.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/constatns/TK_Align.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {
constexpr int kCounterX = 14;
constexpr int kCounterY = -102;
}  // namespace

// Super goes first so that the values set here win over the base's.
void Exit::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  fldStars.reset();
  doorLeft = doorRight = nullptr;
  arc_ = portalColor = portalSpiral = portalSparks = nullptr;
  effects_.clear();
  _stars = 5;
  isOpened = false;
  allStarsEarned = false;
}

void Exit::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.exitEntered(*this);
}

// The counter text is built from _stars, so a count set before the view existed still shows.
void Exit::createView() {
  doorLeft = createClipView(art("ExitDoorLeft"), false, static_cast<int>(DOORS_FPS));
  doorLeft->gotoAndStop(1);
  doorRight = createClipView(art("ExitDoorRight"), false, static_cast<int>(DOORS_FPS));
  doorRight->gotoAndStop(1);
  arc_ = createSpriteView(art("ExitArc"));
  fldStars = tavik::TK_View::construct<BitmapText>(std::to_string(_stars), BitmapText::BROWN_SMALL);
  fldStars->setAlign(tavik::TK_Align::CENTER, tavik::TK_Align::CENTER);
  addView(fldStars.get());
  fldStars->setPosition(kCounterX, kCounterY);
}

void Exit::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr body = physics::Body::create(physics::BodyType::Static);
  body->setPosition({x(), y()});
  // From (-33, -50) to (33, 70) around the position.
  body->addBox(SENSOR_WIDTH, 120, {0, 10}).setSensor(true);
  tagBody(*body, {CallbackTypes::EXIT});
  addBody(body);
}

const runtime::ClassInfo* Exit::getEditorPreview() const { return &art("ExitSprite"); }

// A result from the table is returned even if it holds false; Super is asked only when the table
// gives none.
bool Exit::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Exit> table{{"stars", &Exit::setStars}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Exit::setStars(std::uint32_t v) {
  // Zero is final: going from 1 to 0 passes this test, and later calls stop here, so the opening
  // can't be requested again.
  if (_stars == 0) return;
  _stars = v;
  if (fldStars) fldStars->setText(std::to_string(v));
  if (v == 0) {
    allStarsEarned = true;
    // No view-added event is due while the exit is already on the stage, so the handler is called
    // directly.
    if (onTheStage()) onViewAdded();
  }
  if (onTheStage()) playCounterEffect();
}

void Exit::onViewAdded() {
  if (!allStarsEarned) return;
  setEnableHotUpdate(true);
  // Cleared before the timeout runs, so that adding the view again doesn't schedule a second
  // opening.
  allStarsEarned = false;
  tweenPool()->addTimeout(10, [this] { openDoors(); });
}

// Inserting at indices 0, 1 and 2 pushes the existing views up, which leaves the portal behind the
// door leaves.
void Exit::openDoors() {
  portalColor = keep(tavik::TK_SpriteView::create(art("ExitPortalColor"), false));
  addViewAt(portalColor, 0);
  portalSpiral = keep(tavik::TK_SpriteView::create(art("ExitPortalSpiral"), true));
  addViewAt(portalSpiral, 1);
  portalSpiral->setPosition(0, -5);
  portalSparks = keep(tavik::TK_SpriteView::create(art("ExitPortalSparks"), true));
  addViewAt(portalSparks, 2);
  portalSparks->setPosition(0, -5);
  tavik::TimeOptions slide;
  slide.time = DOORS_TIME;
  slide.removeChild = true;
  tweenPool()->addTween(doorLeft, {{"x", -50}}, slide);
  tweenPool()->addTween(doorRight, {{"x", 50}}, slide);
  playSound("ExitDoor");
}

void Exit::update() {
  if (portalSpiral) portalSpiral->setRotation(portalSpiral->rotation() + SPIRAL_SPEED);
  if (portalSparks) portalSparks->setRotation(portalSparks->rotation() + SPARKS_SPEED);
  // The leaf's slide ends at 50, so 25 is half the distance.
  if (!isOpened && doorRight && doorRight->x() >= 25) {
    isOpened = true;
    doorLeft->gotoAndStop(2);
    doorRight->gotoAndStop(2);
  }
}

void Exit::playCounterEffect() {
  tavik::TK_SpriteView* effect = nullptr;
  // A sprite still playing is not in effects_, so a second count within 41 ticks gets a sprite of
  // its own.
  if (!effects_.empty()) {
    effect = effects_.back();
    effects_.pop_back();
  } else {
    effect = keep(tavik::TK_SpriteView::create(art("DoorCounterEffect"), true));
    effect->setPosition(kCounterX, kCounterY);
  }
  addView(effect);
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions grow;
  grow.time = 41;
  grow.onComplete = [this, effect] {
    // The parent test skips the removal if the sprite has already left this view; it goes back to
    // the free list either way.
    if (effect->parent() == this) removeView(effect);
    effects_.push_back(effect);
  };
  pool->addTween(effect, {{"init_scale", 0}, {"scale", 1}}, grow);
  tavik::TimeOptions fadeIn;
  fadeIn.time = 15;
  pool->addTween(effect, {{"init_alpha", 0}, {"alpha", 0.99}}, fadeIn);
  // The fades share the alpha property and must not overlap: in from 0 to 15, out from 25 to 40,
  // one tick before the growth ends at 41 and the sprite is removed.
  tavik::TimeOptions fadeOut;
  fadeOut.time = 15;
  fadeOut.delay = 25;
  pool->addTween(effect, {{"alpha", 0}}, fadeOut);
  tavik::TimeOptions pulse;
  pulse.time = 6;
  pulse.reverse = true;
  pool->addTween(fldStars.get(), {{"init_scale", 1}, {"scale", 1.25}}, pulse);
}

}  // namespace script
