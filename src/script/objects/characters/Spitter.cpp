/*
 * Runs an enemy that alternates between waiting and firing bursts, with the bone clip as its state
 * machine: the state is read back from the clip, and the clip's frames decide when a bullet leaves
 * and when a pass ends. update counts idle time in timer and finished passes in counter, and
 * fired_ limits each pass to one bullet. Orientation selects a parallel set of clip states, so
 * states are translated through clipState and state() instead of being compared directly. After
 * death the clip pointer goes null, which the methods using it check for.
 */
#include "script/objects/characters/Spitter.h"

#include "physics/Material.h"
#include "physics/Shape.h"
#include "script/assets/Animations.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/media/Sounds.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {
namespace {

// The spawn point's offsets from the spitter's origin.
constexpr double SPAWN_SIDE = 50;      // along a horizontal spitter's axis
constexpr double SPAWN_DROP = 7;       // below a horizontal spitter's origin
constexpr double SPAWN_UP = 38;        // along a vertical spitter's axis
constexpr double SPAWN_ASIDE = 5;      // left of a vertical spitter's origin

}  // namespace

void Spitter::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  delay = 60;
  amount = 1;
  spitAtStart = false;
  timer = 0;
  counter = 0;
  clip = nullptr;
  monsterBody = nullptr;
  monsterNose = nullptr;
  _isVertical = false;
  _noseSpikes = false;
  fired_ = false;
}

void Spitter::createView() {
  clip = createTavikClip(Animations::SPITTER);
  eyeView = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("SpitterEye")));
  monsterNose = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("SpitterNose")));
  monsterBody = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("SpitterBody")));
  // These two clips hold picture variants, plain or horned and plain or spiked, so they must rest
  // on a frame instead of playing.
  if (monsterNose) monsterNose->stop();
  if (monsterBody) monsterBody->stop();
}

bool Spitter::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Spitter> table{
      {"delay", &Spitter::delay},           {"amount", &Spitter::amount},
      {"isVertical", &Spitter::setIsVertical}, {"spitAtStart", &Spitter::spitAtStart},
      {"noseSpikes", &Spitter::setNoseSpikes}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Spitter::updateHorns() {
  if (monsterBody) monsterBody->gotoAndStop(_hasHorns ? 2 : 1);
}

void Spitter::setNoseSpikes(bool v) {
  _noseSpikes = v;
  if (monsterNose) monsterNose->gotoAndStop(v ? 2 : 1);
}

void Spitter::setIsVertical(bool v) {
  // Has to be stored first, because clipState reads it to choose the idle state.
  _isVertical = v;
  if (clip) clip->fastChangeState(clipState(IDLE));
}

std::int32_t Spitter::state() const {
  if (!clip) return 0;
  // An upright clip in state 5 gives 5 - 3 = 2, which is SPIT.
  return static_cast<std::int32_t>(clip->currentState()) - (_isVertical ? VERTICAL_STATES : 0);
}

void Spitter::setState(std::int32_t s) {
  // Asking for the current state leaves a running pass and its fired_ flag untouched.
  if (!clip || s == state()) return;
  fired_ = false;
  clip->fastChangeState(clipState(s));
}

void Spitter::createPhysic(const physics::BodyPtr&) {
  // Only a vertical spitter flipped vertically has its disc above the origin, at -8; the flip does
  // not move it for a horizontal one.
  const double offset = _isVertical && flipV() ? -BODY_OFFSET : BODY_OFFSET;
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->setAllowMovement(false);
  body->setAllowRotation(false);
  body->setPosition({x(), y()});
  body->addCircle(RADIUS, {0, offset}, physics::Material::create(0.35, 1, 1, 1, 2));
  tagBody(*body, {CallbackTypes::ENEMY}, ObjectType::ENEMY);
  addBody(body, this);
}

void Spitter::onObjectCreated() {
  Super::onObjectCreated();
  if (spitAtStart) setState(SPIT);
}

void Spitter::update() {
  if (isDead || !clip) return;
  // Without a view on screen nothing else advances the clip, so it is stepped by hand to keep the
  // frame checks below working.
  if (!isAdded()) clip->nextFrame();
  if (state() == IDLE) {
    // With a delay of 60, sixty updates count up and the next one starts the burst.
    if (timer >= delay) {
      setState(SPIT);
      timer = 0;
    } else {
      ++timer;
    }
    return;
  }
  if (clip->currentFrame() == SPIT_FRAME) {
    // The clip can stay on the firing frame for more than one update; the flag, cleared on other
    // frames, lets only the first one fire.
    if (fired_) return;
    fired_ = true;
    playSoundEffect(Sounds::Spit);
    fire();
    return;
  }
  fired_ = false;
  // The counter grows only on the last frame. With amount 2 the first pass brings it to 1 and the
  // clip plays on, the second ends the burst; an amount of 0 or less still gives one pass.
  if (clip->currentFrame() == clip->totalFrames() && ++counter >= amount) {
    counter = 0;
    setState(IDLE);
  }
}

Bullet::Shot Spitter::shot() const {
  Bullet::Shot s;
  s.vertical = _isVertical;
  s.flip = _isVertical ? flipV() : flipH();
  if (_isVertical) {
    // At (200, 100) an unflipped vertical spitter fires from (195, 62), a flipped one from (195,
    // 138); an unflipped horizontal one fires from (150, 107).
    s.from = {x() - SPAWN_ASIDE, s.flip ? y() + SPAWN_UP : y() - SPAWN_UP};
  } else {
    s.from = {s.flip ? x() + SPAWN_SIDE : x() - SPAWN_SIDE, y() + SPAWN_DROP};
  }
  return s;
}

// The bullet is checked, taken from its pool, told its flight and put into the world in the
// spitter's layer at the spawn point.
void Spitter::fire() {
  const Bullet::Shot s = shot();
  tavik::TK_Core* world = core();
  // Checked before a bullet is created, so that none is taken and then left outside the world.
  if (!world || !s.valid()) return;
  Bullet* bullet = tavik::TK_GameObject::createObject<Bullet>();
  bullet->init(s.vertical, s.flip);
  world->createObject(bullet, layer, &s.from);
}

void Spitter::onDeath() { tweenPool()->addTimeout(CLIP_AFTER_DEATH, [this] { disposeClip(); }); }

void Spitter::disposeClip() {
  if (!clip) return;
  tavik::TK_TavikClip* dying = clip;
  // The pointers to the clip and its parts are cleared before it is disposed, so nothing can reach
  // the parts through this object during or after that.
  clip = nullptr;
  monsterBody = monsterNose = nullptr;
  eyeView = nullptr;
  dying->dispose();
}

const runtime::ClassInfo* Spitter::getEditorPreview() const { return &art("SpitterPreview"); }

}  // namespace script
