/*
 * Throws bodies that touch the top of its plate, using the clip both as picture and as timer
 * between throws. setAngle chooses the tilt, the clip's offset and the power, and createPhysic
 * then turns these into a body, so the angle has to be set first. springContact checks each
 * contact and sets the other body's velocity; ready() reads the clip's progress and endThrow puts
 * the spring to rest on the last frame.
 */
#include "script/objects/gear/Spring.h"

#include <array>
#include <cmath>
#include <numbers>

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/media/Sounds.h"

namespace script {
namespace {

// The body's rotation and the sine and cosine take radians, while _angle and the view's rotation
// are in degrees.
constexpr double DEGREES = std::numbers::pi / 180;

// Rounds halves toward +infinity.
double nearestWhole(double v) { return std::floor(v + 0.5); }

}  // namespace

void Spring::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  power = POWER;
  clip = nullptr;
  body.reset();
  _angle = 0;
}

void Spring::createView() {
  clip = createTavikClip("spring");
  clip->addFrameAction(clip->totalFrames(), tavik::FrameAction::bind<&Spring::endThrow>(this));
  clip->stop();
}

void Spring::endThrow() {
  setEnableHotUpdate(false);
  if (clip) clip->stop();
}

void Spring::setAngle(double degrees) {
  _angle = degrees;
  setRotation(degrees);
  if (clip) clip->setY(std::fabs(degrees) == 22.5 ? TILTED_CLIP_Y : 0);
  power = std::fabs(degrees) == 45 ? TILTED_POWER : POWER;
}

// A stopped clip counts as ready whatever its frame, which covers a new spring and one that
// endThrow has stopped.
bool Spring::ready() const { return !clip || clip->stopped || clip->currentFrame() > READY_FRAME; }

void Spring::createPhysic(const physics::BodyPtr&) {
  // The clip's offset moves to the whole object: a spring at y 300 tilted by 22.5 degrees gets its
  // body and its own position at y 320, and the clip returns to 0 so that the 20 px do not count
  // twice.
  const double offset = clip ? clip->y() : 0;
  const std::array<physics::Vec2, 4> plate = {{{-32, -33}, {32, -33}, {32, -23}, {-32, -23}}};
  const std::array<physics::Vec2, 4> base = {{{-26, -23}, {26, -23}, {26, 0}, {-26, 0}}};
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->addPolygon(plate);
  body->addPolygon(base);
  body->setPosition({x(), y() + offset});
  body->setRotation(_angle * DEGREES);
  tagBody(*body, {CallbackTypes::SPRING});
  setPosition(x(), y() + offset);
  if (clip) clip->setY(0);
  addBody(body, this);
}

const runtime::ClassInfo* Spring::getEditorPreview() const { return &art("SpringSprite"); }

void Spring::springContact(physics::Body& other, const ContactPoint& point) {
  if (!point || !body || !ready() || !other.isSimulated()) return;
  const physics::Vec2 local = body->worldToLocal(*point);
  // Testing in the spring's own frame makes one check fit every tilt. Rounding accepts a local y
  // from -33.5 up to, but not including, -32.5, so touches on the base or the plate's underside do
  // nothing.
  if (nearestWhole(local.y) != TOP_Y || std::fabs(local.x) > PLATE_HALF_WIDTH) return;
  const double turn = _angle * DEGREES;
  physics::Vec2 v = other.velocity();
  // An upright spring leaves the horizontal speed as it was. At 45 degrees and power 875 the throw
  // is about 619 px/s to the right and 619 up.
  if (_angle != 0) v.x = power * std::sin(turn);
  v.y = -power * std::cos(turn);
  other.setVelocity(v);
  // From here ready() is false until the clip passes frame 20, so the following steps of the same
  // contact do not throw again.
  if (clip) clip->gotoAndPlay(2);
  playSound(Sounds::Spring);
  setEnableHotUpdate(true);
}

bool Spring::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Spring> table{{"angle", &Spring::setAngle}, {"power", &Spring::power}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

}  // namespace script
