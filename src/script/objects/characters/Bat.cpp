/*
 * Flies an enemy back and forth between two edges and draws its patrol range in the editor. Level
 * variables are stored first as distances; onObjectCreated turns them into absolute edges and
 * starts the bob, after which update steers by writing the body's velocity. The pool reaches that
 * velocity and the wing frames through tweened_, which serves both the bob and the folding of the
 * wings on death. Turning sideways is a flip of the picture, so flipH is also the horizontal
 * flight direction.
 */
#include "script/objects/characters/Bat.h"

#include <algorithm>
#include <cmath>

#include "physics/Shape.h"
#include "runtime/Numbers.h"
#include "runtime/Sprite.h"
#include "script/assets/Animations.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

constexpr std::string_view VELOCITY_Y = "velocityY";
constexpr std::string_view WINGS_FRAME = "wingsFrame";

}  // namespace

bool Bat::Tweened::hasTweenProperty(std::string_view name) const { return name == VELOCITY_Y || name == WINGS_FRAME; }

double Bat::Tweened::getTweenProperty(std::string_view name) const {
  if (!bat) return 0;
  if (name == WINGS_FRAME) return bat->wingsFrame();
  return bat->body ? bat->body->velocity().y : 0;
}

void Bat::Tweened::setTweenProperty(std::string_view name, double value) {
  if (!bat) return;
  if (name == WINGS_FRAME) {
    bat->setWingsFrame(runtime::toUint32(value));
  } else if (bat->body && !bat->isDead) {
    // Only the vertical part is written, so the bob leaves the patrol speed from update alone. A
    // dead bat's velocity is left as it is, while wing frames still pass, as the fold runs after
    // death.
    bat->body->setVelocity({bat->body->velocity().x, value});
  }
}

void Bat::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  invertDirection = false;
  flyingSpeed = 100;
  edgeDelay = 10;
  delay = 0;
  currentFlyingSpeed = 0;
  maxFlyingSpeed = 0;
  yReverse = false;
  leftWing = rightWing = nullptr;
  monsterBody = nullptr;
  container = nullptr;
  _enableFlying = true;
  _verticalMode = false;
  _leftEdge = 100;
  _rightEdge = 100;
  // The tween target reads 0 and ignores writes until it has this link.
  tweened_.bat = this;
}

tavik::TK_IMovieClip* Bat::makeWing(int x) {
  if (tavik::TK_View::gpuMode) return keep(container->createTavikClip(Animations::MONSTER_WING, true, x));
  return keep(container->createClipView(art("BatWingAnimation"), true, 60, x));
}

void Bat::createView() {
  container = createViewContainer();
  rightWing = makeWing(18);
  // The wing art is mirrored by the negative scale, so one picture serves both sides.
  rightWing->setScaleX(-1);
  monsterBody = keep(container->createClipView(art("BatBody"), true, 60));
  monsterBody->stop();
  auto* eyes = keep(container->createClipView(art("MonsterEaves"), true, 60));
  eyes->setX(6.5);
  eyes->setY(-4);
  eyes->stop();
  eyeView = eyes;
  leftWing = makeWing(-19);
}

const runtime::ClassInfo* Bat::getEditorPreview() const { return &art("BatSprite"); }

bool Bat::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Bat> table{
      {"enableFlying", &Bat::setEnableFlying}, {"verticalMode", &Bat::setVerticalMode},
      {"invertDirection", &Bat::invertDirection}, {"flyingSpeed", &Bat::flyingSpeed},
      {"edgeDelay", &Bat::edgeDelay},           {"leftEdge", &Bat::setLeftEdge},
      {"rightEdge", &Bat::setRightEdge}};
  // A name found in the table returns its own result, even false; only unknown names go on to the
  // base class.
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Bat::setEnableFlying(bool v) {
  _enableFlying = v;
  redrawPreview();
}

void Bat::setVerticalMode(bool v) {
  _verticalMode = v;
  redrawPreview();
}

void Bat::setLeftEdge(std::int32_t v) {
  _leftEdge = v;
  redrawPreview();
}

void Bat::setRightEdge(std::int32_t v) {
  _rightEdge = v;
  redrawPreview();
}

void Bat::setFlipH(bool v) {
  Super::setFlipH(v);
  redrawPreview();
}

std::uint32_t Bat::wingsFrame() const { return leftWing ? leftWing->currentFrame() : 0; }

void Bat::setWingsFrame(std::uint32_t frame) {
  if (leftWing) leftWing->setCurrentFrame(frame);
  if (rightWing) rightWing->setCurrentFrame(frame);
}

void Bat::updateHorns() {
  // Frame 2 of the body picture has the horns, frame 1 has none. Before createView there is no
  // picture to set.
  if (monsterBody) monsterBody->gotoAndStop(_hasHorns ? 2 : 1);
}

void Bat::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->addCircle(RADIUS);
  // With movement and rotation disallowed the body answers to no force, so the velocities written
  // by update and the bob are what carry it.
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  tagBody(*body, {CallbackTypes::ENEMY}, ObjectType::ENEMY);
  addBody(body, this);
}

void Bat::onObjectCreated() {
  Super::onObjectCreated();
  const double at = _verticalMode ? y() : x();
  // From here on the edges are positions: a bat starting at x 500 with reaches of 100 and 100
  // patrols from 400 to 600. This must run once per life, or the start would be added again.
  _rightEdge = runtime::toInt32(at + _rightEdge);
  _leftEdge = runtime::toInt32(at - _leftEdge);
  // A cruise speed below 1 px/s would never reach an edge.
  maxFlyingSpeed = std::max(1.0, flyingSpeed);
  currentFlyingSpeed = maxFlyingSpeed;
  if (_verticalMode) {
    yReverse = invertDirection;
  } else if (body) {
    // The bob needs this starting speed: it runs from -35 up to 35 and back, so the climb and the
    // fall cancel out and the height holds.
    body->setVelocity({body->velocity().x, -MAX_Y_VELOCITY});
    tavik::TimeOptions bob;
    bob.time = FLY_TIME;
    bob.ease = &tavik::TK_Easing::quadInOut;
    bob.reverse = true;
    bob.repeat = true;
    tweenPool()->addTween(&tweened_, {{std::string(VELOCITY_Y), MAX_Y_VELOCITY}}, bob);
  }
  putToSleep();
}

void Bat::update() {
  if (isDead || !_enableFlying || !body) return;
  if (delay > 0) {
    // The body keeps its last velocity while waiting. With an edgeDelay of 10, the update that
    // meets the edge sets the count, the tenth one after it turns, and the eleventh writes the new
    // direction.
    if (--delay == 0) turn();
    return;
  }
  const bool towardLeft = _verticalMode ? yReverse : flipH();
  const double p = _verticalMode ? y() : x();
  // Only the edge ahead counts. With the right edge at 600, a bat flying right at 575 is 25 px
  // away and slows; after its turn the far edge is measured, so it speeds up again.
  const bool nearEdge = towardLeft ? p - _leftEdge < MIN_EDGE_DISTANCE : _rightEdge - p < MIN_EDGE_DISTANCE;
  if (nearEdge) {
    currentFlyingSpeed = tavik::TK_Math::smoothMove(currentFlyingSpeed, MIN_FLYING_SPEED);
  } else if (currentFlyingSpeed != maxFlyingSpeed) {
    currentFlyingSpeed = tavik::TK_Math::smoothMove(currentFlyingSpeed, maxFlyingSpeed);
  }
  // Having drifted past an edge does no harm, since after the turn the opposite edge is tested.
  const bool before = towardLeft ? p > _leftEdge : p < _rightEdge;
  if (!before) {
    // An edge delay below 1 would never complete the turn.
    delay = std::max<std::int32_t>(1, edgeDelay);
    return;
  }
  const double speed = towardLeft ? -currentFlyingSpeed : currentFlyingSpeed;
  const physics::Vec2 v = body->velocity();
  // The other axis keeps its velocity; horizontally that is the bob's.
  body->setVelocity(_verticalMode ? physics::Vec2{v.x, speed} : physics::Vec2{speed, v.y});
}

void Bat::turn() {
  if (_verticalMode) {
    yReverse = !yReverse;
  } else {
    setFlipH(!flipH());
  }
}

void Bat::onDeath() {
  tavik::TimeOptions fold;
  fold.time = DEAD_WINGS_TIME;
  // The picture goes once the wings have folded. The eyes are part of the container, so their
  // pointer is cleared with it.
  fold.onComplete = guarded([this] {
    if (!container) return;
    container->dispose();
    container = nullptr;
    eyeView = nullptr;
  });
  tweenPool()->addTween(&tweened_, {{std::string(WINGS_FRAME), static_cast<double>(DEAD_WINGS_FRAME)}}, fold);
}

void Bat::setSelected(bool v) {
  Super::setSelected(v);
  redrawPreview();
  // The bounds are updated after the arrows have been cleared.
  if (!v) updateBounds();
}

runtime::Rectangle Bat::getEditorRect(const tavik::TK_View* target) const {
  return container ? container->getBounds(target) : Super::getEditorRect(target);
}

void Bat::redrawPreview() {
  if (!editorMode || !bmdContainer) return;
  // Clearing comes before the tests below, so that deselecting the bat or disabling flight also
  // removes old arrows.
  bmdContainer->graphics().clear();
  if (!selected() || !_enableFlying || !container) return;
  const runtime::Rectangle r = container->getBounds(this);
  const double halfW = container->width() / 2, halfH = container->height() / 2;
  auto whole = [](double v) { return runtime::toInt32(v); };
  if (_verticalMode) {
    // In the editor the edges are still distances. Half the picture's size is added so that the
    // arrow ends where the bat's outer side will reach: a reach of 100 with a picture 60 high ends
    // at -130. A reach of 0 or less draws nothing.
    if (_leftEdge > 0) drawArrow(0, whole(r.y), 0, whole(-(_leftEdge + halfH)));
    if (_rightEdge > 0) drawArrow(0, whole(r.y + r.height), 0, whole(_rightEdge + halfH));
    return;
  }
  const double m = r.y + r.height / 2;
  // A flipped bat draws in mirrored space, so the reaches trade sides to show on the true ones:
  // with left 50 and right 200, the 200 is drawn toward local left and appears on the right.
  const std::int32_t leftReach = flipH() ? _rightEdge : _leftEdge;
  const std::int32_t rightReach = flipH() ? _leftEdge : _rightEdge;
  if (leftReach > 0) drawArrow(whole(r.x), whole(m), whole(-(leftReach + halfW)), whole(m));
  if (rightReach > 0) drawArrow(whole(r.x + r.width), whole(m), whole(rightReach + halfW), whole(m));
}

}  // namespace script
