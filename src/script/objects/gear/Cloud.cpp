/*
 * Runs a platform that dissolves some time after the hero lands on it and later grows back.
 * detonate() starts the cycle, and update() counts one timer through two phases, lifeTime until
 * dissolve() and pauseTime until grow(). isDetonated says that the count is running and hidden
 * says which phase it is in. The views are scaled through tweens on the parts, while the collision
 * shape only switches between solid and sensor.
 */
#include "script/objects/gear/Cloud.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/constants/SortingPriority.h"
#include "script/media/Sounds.h"
#include "script/objects/characters/Hero.h"
#include "tavik/platform/objects/BodyUserData.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

// The order of the rows matters beyond drawing: tweenParts() uses a part's index as its place in
// the staggered start.
const std::array<CloudPart::Entry, Cloud::PART_COUNT> Cloud::PARTS = {{
    {2, -55, -6, 1.03, 0.94},
    {1, -36, -12, 1.03, 1.03},
    {1, -14, -13, 0.88, 0.88},
    {1, 12, -13, 1.06, 1},
    {1, 37, -15, 0.88, 0.88},
    {2, 56, -7, 1.02, 0.94},
    {2, -30, 1, 1.17, 1.02},
    {2, 0, 6, 1.2, 1.12},
    {2, 29, 3, 1.15, 1},
}};

void Cloud::resetFields() {
  Super::resetFields();
  enableUpdate = true;
  enableTweener = true;
  sortingPriority = SortingPriority::BACK_GEAR;
  lifeTime = DEFAULT_LIFE_TIME;
  pauseTime = DEFAULT_PAUSE_TIME;
  isDetonated = false;
  timer = 0;
  hidden = false;
  body.reset();
  shape = nullptr;
  for (CloudPart& part : parts) part.reset();
}

void Cloud::createView() {
  for (std::size_t i = 0; i < PART_COUNT; ++i) {
    const CloudPart::Entry& entry = PARTS[i];
    tavik::TK_SpriteView* front = createSpriteView(art(entry.type == 1 ? "CloudPart_1" : "CloudPart_2"), true);
    tavik::TK_SpriteView* back = createSpriteView(art("CloudPart_3"), true);
    // Moves each back picture to the bottom, so that no back covers the front of a neighbouring
    // part.
    setChildIndex(back, 0);
    parts[i].init(entry, front, back);
  }
}

void Cloud::onLifeEnd() {
  for (CloudPart& part : parts) part.dispose();
  Super::onLifeEnd();
}

bool Cloud::setProperty(std::string_view name, const tavik::PropertyValue& value) {
  static const tavik::PropertyTable<Cloud> table{{"lifeTime", &Cloud::lifeTime}, {"pauseTime", &Cloud::pauseTime}};
  if (auto stored = table.set(*this, name, value)) return *stored;
  return Super::setProperty(name, value);
}

void Cloud::createPhysic(const physics::BodyPtr&) {
  body = physics::Body::create(physics::BodyType::Static);
  body->setPosition({x(), y()});
  shape = &body->addBox(140, 10, {0, -29}, Friction::GROUND());
  tavik::body_data::set(*body, tavik::body_data::IS_CLOUD, true);
  tagBody(*body, {CallbackTypes::CLOUD, CallbackTypes::ONE_WAY_PLATFORM});
  addBody(body);
}

// Applied once per life; resetFields() restores the default, so the addition does not pile up when
// the object is used again.
void Cloud::onObjectCreated() { pauseTime += PAUSE_ADDED; }

const runtime::ClassInfo* Cloud::getEditorPreview() const { return &art("CloudPreview"); }

void Cloud::heroOnCloud(Hero& hero) {
  // y grows downward, so the hero must be more than LANDING_HEIGHT above the cloud's origin. A
  // cloud already counting does not start over.
  if (y() - hero.y() > LANDING_HEIGHT && !isDetonated) detonate();
}

void Cloud::detonate() {
  isDetonated = true;
  setEnableHotUpdate(true);
  tavik::TimeOptions pulse;
  pulse.time = PULSE_TICKS;
  pulse.reverse = true;
  for (CloudPart& part : parts)
    tweenPool()->addTween(&part, {{"scaleX", part.fullScaleX - PULSE_SCALE}, {"scaleY", part.fullScaleY - PULSE_SCALE}},
                          pulse);
}

void Cloud::update() {
  // Done before the test below, because grow() clears isDetonated while the parts are still
  // growing.
  for (CloudPart& part : parts) part.update();
  if (!isDetonated) return;
  // A phase ends on the update that finds its time reached; that update starts the next count at 0.
  if (!hidden && timer >= lifeTime) {
    dissolve();
  } else if (hidden && timer >= pauseTime) {
    grow();
  } else {
    // With a lifeTime of 3, three updates raise the timer from 0 to 3 and the fourth one dissolves
    // the cloud.
    ++timer;
  }
}

void Cloud::tweenParts(double scale, tavik::EaseFunction ease) {
  for (std::size_t i = 0; i < PART_COUNT; ++i) {
    CloudPart& part = parts[i];
    tavik::TimeOptions timing;
    timing.time = GROW_TICKS;
    // Part 0 starts at once and part 8 after eight PART_DELAYs, so the change sweeps through the
    // table.
    timing.delay = PART_DELAY * static_cast<double>(i);
    timing.ease = ease;
    tweenPool()->addTween(&part, {{"scaleX", part.fullScaleX * scale}, {"scaleY", part.fullScaleY * scale}}, timing);
  }
}

void Cloud::dissolve() {
  tweenParts(0, &tavik::TK_Easing::backIn);
  // The cloud stops carrying the hero as soon as dissolving starts, not when the parts have
  // vanished.
  if (shape) shape->setSensor(true);
  hidden = true;
  timer = 0;
  playSound(Sounds::CloudHide);
}

void Cloud::grow() {
  tweenParts(1, &tavik::TK_Easing::backOut);
  hidden = false;
  isDetonated = false;
  timer = 0;
  // The cloud stays a sensor during regrowth; it turns solid and leaves hot updating only in this
  // callback, which is added after the tweens it waits for.
  tweenPool()->addCompleteCallback(guarded([this] {
    if (shape) shape->setSensor(false);
    setEnableHotUpdate(false);
  }));
  playSound(Sounds::CloudShow);
}

}  // namespace script
