/*
 * Runs the chest from the hero's landing to the treasure's end as a chain of timers and tween
 * callbacks. heroLandsOn() calls open(), which schedules showTreasure(); when the rise ends,
 * onCollect is raised, and the chain pauses until someone calls collectToGUI(). That leads through
 * burst() to disposeTreasure(). While opened is true, update() runs the sparkles and turns the
 * light.
 */
#include "script/objects/gear/Chest.h"

#include "physics/Material.h"
#include "physics/PreListener.h"
#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/SortingPriority.h"
#include "script/gameplay/Game.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/tweener/TK_Easing.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace script {

// clang-format off
const std::array<runtime::Point, Chest::LIGHTS_COUNT> Chest::LIGHTS = {{
    {-28, -32}, {16, 6}, {-21, 28}, {38, -1}, {-40, 0}, {24, -29}, {19, 27},
    {-25, -3}, {33, 17}, {-34, -17}, {-34, 20}, {21, -13}, {-20, 8},
}};
// clang-format on

void Chest::resetFields() {
  Super::resetFields();
  enableTweener = true;
  enableUpdate = true;
  sortingPriority = SortingPriority::BACK_MONSTERS;
  onCollect_ = nullptr;
  bays = nullptr;
  top = nullptr;
  chestSprite_ = baysSprite_ = chestLight = effect = nullptr;
  lights.fill(nullptr);
  timer = 0;
  lightIndex = 0;
  opened = false;
  wasOpened_ = false;
}

void Chest::onLifeStart() {
  Super::onLifeStart();
  // onCollect() dereferences this pointer, which resetFields() clears, so it may be used only
  // after this point in a life.
  onCollect_ = lifeSignal<tavik::TK_Signal<tavik::TK_GameObject*>>();
}

void Chest::enteredGame(Game& game) {
  Super::enteredGame(game);
  game.chestEntered(*this);
}

bool Chest::heroLandsOn(Hero& hero, const physics::PreReport& report) {
  // Measured from the top of the hero's ball: with the chest at y 500, a top at 436 gives 64 and
  // passes, while 437 gives 63 and fails.
  bool above = static_cast<std::int32_t>(y() - (hero.y() - Hero::BODY_RADIUS)) > 63;
  // The normal's sign depends on the order of the pair, so swapped reverses the test: y 1
  // unswapped and y -1 swapped both count as downward. A level normal (y 0) also passes when
  // unswapped, which leaves the height test to reject it.
  bool downward = (report.normal.y < 0) == report.swapped;
  if (!above || !downward) return false;
  // The treasure counts from the landing on, not from its arrival in the HUD.
  if (Game* g = game()) g->baysCollected = true;
  hero.smallJump();
  open();
  return true;
}

void Chest::createView() {
  top = createClipView(art("ChestTopSprite"), false, 30, 0, -22);
  top->gotoAndStop(1);
  // Stops the lid on its last frame, so that it stays open instead of playing round again.
  top->addFrameAction(top->totalFrames(), tavik::FrameAction::bind<&Chest::stopTop>(this));
  chestSprite_ = createSpriteView(art("ChestSprite"), false, 0, 8);
  // Built now but not attached; showTreasure() adds it to the chest when the rise begins.
  bays = keep(tavik::TK_ViewContainer::create());
  baysSprite_ = keep(bays->createSpriteView(art("BaysSprite"), true));
  for (int i = 0; i < LIGHTS_COUNT; ++i) {
    lights[i] = keep(bays->createSpriteView(art("TreasureEffect"), true, static_cast<int>(LIGHTS[i].x),
                                            static_cast<int>(LIGHTS[i].y)));
    // Invisible until update() gives this sparkle its first twinkle.
    lights[i]->setScale(0);
  }
  bays->setScale(0.8);
}

void Chest::stopTop() {
  if (top) top->stop();
}

void Chest::createPhysic(const physics::BodyPtr&) {
  physics::BodyPtr body = physics::Body::create(physics::BodyType::Static);
  body->setPosition({x(), y()});
  body->addBox(80, 70, {}, physics::Material::sand());
  tagBody(*body, {CallbackTypes::CHEST});
  addBody(body, this);
}

const runtime::ClassInfo* Chest::getEditorPreview() const { return &art("ChestPreview"); }

void Chest::open() {
  // opened cannot serve as this guard, because burst() clears it again; wasOpened_ stays set until
  // resetFields().
  if (wasOpened_) return;
  wasOpened_ = true;
  chestLight = keep(tavik::TK_SpriteView::create(art("ChestLight"), true));
  addViewAt(chestLight, 1);
  playSound("Chest");
  tavik::TK_TweenPool* pool = tweenPool();
  // open() is reached from a contact report, so the body stays for that landing and goes on the
  // next tick.
  pool->addTimeout(1, [this] { removeAllBodies(); });
  pool->addTimeout(SHOW_DELAY, [this] { showTreasure(); });
  top->play();
  opened = true;
}

void Chest::update() {
  if (!opened) return;
  // Updates 0, 8 and 16 start sparkles 0, 1 and 2; after sparkle 12 the index wraps, so each one
  // comes round again after 13 x 8 = 104 updates.
  if (timer % TWINKLE_PERIOD == 0) {
    tavik::TimeOptions twinkle;
    twinkle.time = TWINKLE_TIME;
    twinkle.reverse = true;
    tweenPool()->addTween(lights[static_cast<std::size_t>(lightIndex)], {{"init_scale", 0}, {"scale", 1}}, twinkle);
    lightIndex = (lightIndex + 1) % LIGHTS_COUNT;
  }
  ++timer;
  if (chestLight) chestLight->setRotation(chestLight->rotation() + 0.1);
}

void Chest::showTreasure() {
  setEnableHotUpdate(true);
  playSound("Bays");
  addViewAt(bays, 1);
  tavik::TimeOptions rise;
  rise.time = RISE_TIME;
  rise.ease = tavik::TK_Easing::backOut;
  rise.onComplete = [this] { onCollect_->dispatch(this); };
  tweenPool()->addTween(bays, {{"y", RISE_Y}}, rise);
}

void Chest::collectToGUI(runtime::Point startPos, runtime::Point endPos) {
  if (!bays) return;
  // bays->y() is still the height relative to the chest, -150 after the rise, so a startPos.y of
  // 300 places the treasure at 300 - 150 + 18 = 168.
  bays->setPosition(startPos.x, startPos.y + bays->y() + 18);
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions flight;
  flight.time = FLIGHT_TIME;
  flight.ease = tavik::TK_Easing::quadInOut;
  pool->addTween(bays, {{"x", endPos.x}, {"y", endPos.y}}, flight);
  tavik::TimeOptions shrink;
  shrink.time = SHRINK_TIME;
  // Waits out the flight: the treasure shrinks from tick 45 to 65, then burst() runs.
  shrink.delay = FLIGHT_TIME;
  shrink.ease = tavik::TK_Easing::slowBackIn;
  shrink.onComplete = [this] { burst(); };
  pool->addTween(bays, {{"scale", 0}}, shrink);
  if (chestLight) {
    tavik::TimeOptions fade;
    fade.time = 40;
    fade.delay = FLIGHT_TIME;
    pool->addTween(chestLight, {{"scale", 0}}, fade);
  }
}

void Chest::burst() {
  effect = keep(tavik::TK_SpriteView::create(art("CatchStarShine"), true));
  effect->setPosition(bays->x(), bays->y());
  effect->setScale(0.2);
  // The shine joins the treasure's current parent, so bays must still exist here; it is disposed
  // only when the shine has shrunk away.
  if (tavik::TK_ViewContainer* gui = bays->parent()) gui->addView(effect);
  tavik::TK_TweenPool* pool = tweenPool();
  tavik::TimeOptions turn;
  turn.time = 39;
  pool->addTween(effect, {{"rotation", 35}}, turn);
  tavik::TimeOptions grow;
  grow.time = BURST_TIME;
  pool->addTween(effect, {{"scale", 1}}, grow);
  tavik::TimeOptions shrink;
  shrink.time = BURST_TIME;
  shrink.delay = BURST_TIME;
  shrink.onComplete = [this] {
    disposeTreasure();
    if (effect) effect->dispose();
    effect = nullptr;
  };
  pool->addTween(effect, {{"scale", 0}}, shrink);
  playSound("PortalSparkle");
  // Stops update() from starting twinkles on sparkles that disposeTreasure() is about to clear.
  opened = false;
}

void Chest::disposeTreasure() {
  // Makes a repeated call harmless. Below, the sparkles and the picture are disposed before the
  // container that holds them, and every pointer is nulled.
  if (!bays) return;
  for (tavik::TK_SpriteView*& light : lights) {
    if (light) light->dispose();
    light = nullptr;
  }
  if (baysSprite_) baysSprite_->dispose();
  baysSprite_ = nullptr;
  bays->dispose();
  bays = nullptr;
}

}  // namespace script
