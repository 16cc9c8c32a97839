/*
 * Turns physics contacts into game effects. The first init binds one handler to each pair of
 * callback types; from then on the space calls a handler per contact, which resolves the touching
 * bodies to their owners, checks its conditions and calls the hero, the level object or the game.
 * Handlers read hero_ and exit_ at the moment of the call, so a new level only swaps those two
 * pointers. Rules that fire on every step of a touch rely on state such as isDead or isOpened to
 * act once. The destructor takes the listeners back out of the space.
 */
#include "script/gameplay/Collider.h"

#include <vector>

#include "physics/Space.h"
#include "runtime/Stage.h"
#include "script/constants/CallbackTypes.h"
#include "script/gameplay/Game.h"
#include "script/media/Sounds.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/base/ICollectable.h"
#include "script/objects/gear/base/PushedObject.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/map/TK_Tile.h"
#include "tavik/platform/map/TK_TileBody.h"
#include "tavik/platform/display/interfaces/TK_ITileView.h"
#include "tavik/platform/media/TK_SoundPlayer.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {
namespace {

using physics::InteractionEvent;
using physics::InteractionKind;
using physics::InteractionReport;
using physics::PreAnswer;
using physics::PreReport;

// Ticks of a secret wall's fade.
constexpr double SECRET_FADE_TICKS = 15;

}  // namespace

Collider::Collider(Game& game, physics::Space& physicSpace) : game_(game), space_(physicSpace) {}

// The handlers are delegates bound to this collider, so the space must drop them before it goes.
// Removal passes the copies kept by addListener and addPreListener.
Collider::~Collider() {
  for (const physics::InteractionListener& l : listeners_) space_.removeListener(l);
  for (const physics::PreListener& l : preListeners_) space_.removePreListener(l);
}

void Collider::addListener(InteractionEvent event, InteractionKind kind, physics::CallbackType typeA,
                           physics::CallbackType typeB, physics::InteractionHandler handler) {
  physics::InteractionListener listener{event, kind, typeA, typeB, handler};
  space_.addListener(listener);
  listeners_.push_back(listener);
}

void Collider::addPreListener(InteractionKind kind, physics::CallbackType typeA, physics::CallbackType typeB,
                              physics::PreHandler handler) {
  physics::PreListener listener{kind, typeA, typeB, handler};
  space_.addPreListener(listener);
  preListeners_.push_back(listener);
}

void Collider::init(Hero* hero, Exit* exit) {
  // Both pointers are replaced before the early return, because a later level needs its own hero
  // and exit, while a second registration would run each rule twice per contact.
  hero_ = hero;
  exit_ = exit;
  if (registered_) return;
  registered_ = true;
  using CT = CallbackTypes;
  const auto begin = InteractionEvent::Begin, ongoing = InteractionEvent::Ongoing, end = InteractionEvent::End;
  const auto sensor = InteractionKind::Sensor, collision = InteractionKind::Collision;
  const auto any = physics::CallbackType::any();
  // The first type of a pair is the body its handler reads as report.first. Swapping the two would
  // make heroReport and owner<T> look at the wrong side.
  addListener(begin, sensor, CT::HERO, CT::CHECK_POINT, runtime::delegate<&Collider::checkPoint>(this));
  addListener(begin, sensor, CT::HERO, CT::COLLECTABLE, runtime::delegate<&Collider::collect>(this));
  addListener(begin, sensor, CT::HERO, CT::SECRET, runtime::delegate<&Collider::secret>(this));
  // Ongoing rather than Begin: the exit may open, or a key may be picked up for the lock below,
  // while the hero is already touching it.
  addListener(ongoing, sensor, CT::HERO, CT::EXIT, runtime::delegate<&Collider::exitReached>(this));
  addListener(ongoing, sensor, CT::HERO, CT::LOCK, runtime::delegate<&Collider::lock>(this));
  addListener(begin, collision, CT::HERO, CT::SPIKES, runtime::delegate<&Collider::spikes>(this));
  addListener(begin, collision, CT::HERO, CT::CLOUD, runtime::delegate<&Collider::cloud>(this));
  addListener(ongoing, collision, CT::HERO, CT::ENEMY, runtime::delegate<&Collider::enemy>(this));
  // Rule 8 acts on every step of the contact, its first included: the hero's own jump off an
  // enemy it lands on with the jump key held would otherwise come before the stomp.
  addListener(begin, collision, CT::HERO, CT::ENEMY, runtime::delegate<&Collider::enemy>(this));
  addListener(ongoing, collision, CT::HERO, CT::ELEVATOR, runtime::delegate<&Collider::elevator>(this));
  addListener(ongoing, collision, CT::HERO, CT::DOOR, runtime::delegate<&Collider::door>(this));
  addListener(ongoing, collision, CT::HERO, CT::SAW, runtime::delegate<&Collider::saw>(this));
  addListener(ongoing, sensor, CT::HERO_SENSOR, CT::BOX, runtime::delegate<&Collider::pushBox>(this));
  addListener(end, sensor, CT::HERO_SENSOR, CT::BOX, runtime::delegate<&Collider::leaveBox>(this));
  addListener(begin, collision, CT::ENEMY, CT::SPIKES, runtime::delegate<&Collider::enemyHazard>(this));
  addListener(begin, collision, CT::ENEMY, CT::SAW, runtime::delegate<&Collider::enemyHazard>(this));
  addListener(ongoing, collision, CT::ENEMY, CT::BOX, runtime::delegate<&Collider::enemyBox>(this));
  addListener(begin, collision, CT::BULLET, any, runtime::delegate<&Collider::bullet>(this));
  addListener(ongoing, collision, CT::SPRING, any, runtime::delegate<&Collider::spring>(this));
  // The lever rule holds from the step a touch begins: a hero rolling at full speed passes the
  // knob's push distance (24 to 34 px) within one or two steps.
  addListener(begin, sensor, CT::LEVER, CT::CAN_SWITCH, runtime::delegate<&Collider::lever>(this));
  addListener(ongoing, sensor, CT::LEVER, CT::CAN_SWITCH, runtime::delegate<&Collider::lever>(this));
  addPreListener(collision, CT::HERO, CT::CHEST, runtime::delegate<&Collider::chest>(this));
  addPreListener(collision, any, CT::ONE_WAY_PLATFORM, runtime::delegate<&Collider::oneWayPlatform>(this));
}

// Only the first contact of the report counts, however many there are. An empty list gives none,
// which the enemy rule treats as nothing to do.
ContactPoint Collider::getCollidePoint(const InteractionReport& report) {
  if (report.contacts.empty()) return std::nullopt;
  return report.contacts.front().point;
}

// Compares the owner of the first body with the current hero. A true answer also means hero_ is
// not null, so handlers use it without another check.
bool Collider::heroReport(const InteractionReport& report) const {
  return hero_ && tavik::body_data::object(report.first) == hero_;
}

// 1
void Collider::checkPoint(const InteractionReport& report) {
  if (auto* o = owner<LevelObject>(report.second)) o->heroAtCheckPoint();
}

// 2
void Collider::collect(const InteractionReport& report) {
  auto* collectable = owner<ICollectable>(report.second);
  if (!collectable || !heroReport(report)) return;
  hero_->collectReaction();
  game_.collectObject(collectable);
}

// 3: the tiles that a composed secret body covers fade out and go; the body goes at once.
void Collider::secret(const InteractionReport& report) {
  const std::vector<tavik::TK_Tile*>* covered = tavik::body_data::tiles(report.second);
  if (!covered) return;
  // Copied first, because the body through which the list was reached is cleared and taken out of
  // the space before the tiles fade.
  std::vector<tavik::TK_Tile*> tiles = *covered;
  report.second.userData().extra = nullptr;
  tavik::TK_TileBody* wrapper = nullptr;
  // Looks for the tile that owns this very body, so that the body can go through its wrapper's
  // dispose. With no such tile it is removed from the space directly.
  for (tavik::TK_Tile* tile : tiles)
    if (tile->body && tile->body->body.get() == &report.second) wrapper = tile->body;
  if (wrapper) {
    wrapper->dispose();
  } else if (physics::Space* space = report.second.space()) {
    space->remove(report.second);
  }
  for (tavik::TK_Tile* tile : tiles) {
    // Each tile has its own counter, held by the callback. The first call sets alpha to 1 - 1/15,
    // about 0.93, and the fifteenth to 0; the timeout of the same length then removes the tile.
    auto step = std::make_shared<int>(0);
    game_.tweener.addEnterFrame(SECRET_FADE_TICKS, [tile, step] {
      ++*step;
      if (tile->view) tile->view->setAlpha(1 - *step / SECRET_FADE_TICKS);
    });
    game_.tweener.addTimeout(SECRET_FADE_TICKS, [tile] { tile->remove(); });
  }
}

// 4
void Collider::exitReached(const InteractionReport& report) {
  if (!exit_ || !heroReport(report) || !exit_->isOpened || !hero_->enableExit) return;
  // The casts drop the fraction, so an exit at x 100.7 sends the hero to 100.
  hero_->gotoExit(static_cast<std::int32_t>(exit_->x()), static_cast<std::int32_t>(exit_->y()));
  // Closed here because the rule fires on each step of the touch: the next step stops at the
  // isOpened check instead of sending the hero and the stage event again.
  exit_->isOpened = false;
  game_.completeLevel();
  if (runtime::Stage* stage = tavik::TK_GlobalConstants::STAGE) stage->dispatchEvent(runtime::Event("Hide_Control"));
}

// 5
void Collider::lock(const InteractionReport& report) {
  auto* o = owner<LevelObject>(report.second);
  Key* key = game_.collectedKey;
  if (!o || !key) return;
  // A false answer leaves the key with the hero. After a true one keyUsed moves the next carried
  // key up, and that key can be tried on a later step of the same touch.
  if (o->heroAtLock(*key)) game_.keyUsed();
}

// 6
void Collider::spikes(const InteractionReport& report) {
  // The hero is hurt and killed here, then the game counts the death. killHero would not do for
  // that last step, as it returns at once for a hero already dead.
  if (!heroReport(report) || hero_->isDead) return;
  hero_->hurt(getCollidePoint(report));
  hero_->dead();
  game_.spikesCollide();
}

// 7
void Collider::cloud(const InteractionReport& report) {
  auto* o = owner<LevelObject>(report.second);
  if (!o || !heroReport(report)) return;
  o->heroOnCloud(*hero_);
}

// 8
void Collider::enemy(const InteractionReport& report) {
  ContactPoint point = getCollidePoint(report);
  auto* monster = owner<Monster>(report.second);
  if (!point || !monster || !heroReport(report)) return;
  // collideWithMonster decides whether this contact costs health; the monster is told of the
  // contact either way. Both happen on each step of the touch.
  if (hero_->collideWithMonster(monster, *point)) game_.reduceHealth(point);
  monster->heroContact(*hero_);
}

// 9: an elevator coming down on the hero crushes it.
void Collider::elevator(const InteractionReport& report) {
  auto* o = owner<LevelObject>(report.second);
  if (!o || report.contacts.empty() || !heroReport(report)) return;
  // Crushing needs a penetration of at least 8 and the elevator above the hero, which is the
  // smaller y. An elevator at y 100 over a hero at 130 kills at depth 8 but not at 7.9; one at 160
  // only carries the hero.
  if (report.contacts.front().penetration < ELEVATOR_KILL_COEFF || !(o->gameObject().y() < hero_->y()) || hero_->isDead)
    return;
  game_.killHero(getCollidePoint(report), true);
  o->heroCrushed();
}

// 10
void Collider::door(const InteractionReport& report) {
  if (report.contacts.empty() || !heroReport(report)) return;
  // Unlike the elevator, a door kills from either side, so no positions are compared; a
  // penetration of 7 is enough.
  if (report.contacts.front().penetration < DOOR_KILL_COEFF || hero_->isDead) return;
  game_.killHero(getCollidePoint(report), true);
  if (auto* o = owner<LevelObject>(report.second)) o->heroCrushed();
}

// 11
void Collider::saw(const InteractionReport& report) {
  if (!heroReport(report) || hero_->isDead) return;
  hero_->hurt(getCollidePoint(report));
  hero_->dead();
  // A saw death is counted the same way as one on spikes, after the hero is already dead.
  game_.spikesCollide();
  tavik::TK_SoundPlayer::play(Sounds::SawHard);
}

// 12
void Collider::pushBox(const InteractionReport& report) {
  auto* box = owner<PushedObject>(report.second);
  if (!box || !hero_) return;
  hero_->pushBody(box);
  // Takes the box off the tweener on each step of the push, so that nothing running for it there
  // competes with the hero.
  game_.tweener.remove(box);
}

// 13
void Collider::leaveBox(const InteractionReport& report) {
  if (auto* box = owner<PushedObject>(report.second)) {
    box->setLockFriction(false);
    box->setLockRollingFriction(false);
  }
  // Outside the block above, so the hero lets go even when the body no longer leads to a box.
  if (hero_) hero_->pushedObject = nullptr;
}

// 14, 15
void Collider::enemyHazard(const InteractionReport& report) {
  // Serves spikes and saws alike: the enemy is the first body in both pairs, and the hazard itself
  // is not consulted.
  if (auto* o = owner<LevelObject>(report.first)) o->hazardHit();
}

// 16
void Collider::enemyBox(const InteractionReport& report) {
  if (auto* o = owner<LevelObject>(report.first)) o->boxContact();
}

// 17: what the bullet hit is told first (the hero loses half a heart, a monster dies, another
// bullet bursts), then the bullet itself.
void Collider::bullet(const InteractionReport& report) {
  auto* own = owner<LevelObject>(report.first);
  if (!own) return;
  ContactPoint point = getCollidePoint(report);
  // A body without a level object as owner is skipped here, and the bullet is still told of its
  // hit below.
  if (auto* other = owner<LevelObject>(report.second)) other->bulletHit(point);
  own->bulletHit(point);
}

// 18
void Collider::spring(const InteractionReport& report) {
  // The spring gets the raw body, since its listener accepts a partner of any type.
  if (auto* o = owner<LevelObject>(report.first)) o->springContact(report.second, getCollidePoint(report));
}

// 19
void Collider::lever(const InteractionReport& report) {
  if (auto* o = owner<LevelObject>(report.first)) o->switchContact(report.second, hero_);
}

// 20: the hero lands on the chest from above.
PreAnswer Collider::chest(const PreReport& report) {
  auto* o = owner<LevelObject>(report.second);
  // Ignore lets the two bodies pass through each other, which is also the answer when the owner or
  // the hero is missing.
  if (!o || !hero_) return PreAnswer::Ignore;
  return o->heroLandsOn(*hero_, report) ? PreAnswer::Accept : PreAnswer::Ignore;
}

// 21: bodies pass up through one-way platforms and land on them; boxes meet them from every side.
PreAnswer Collider::oneWayPlatform(const PreReport& report) {
  if (auto* o = owner<LevelObject>(report.first); o && o->solidOnOneWayPlatforms()) return PreAnswer::Accept;
  // The sign of normal.y tells the side, and swapped means that the bodies were reported in the
  // other order, which flips it. Unswapped, y -1 is ignored and y 1 accepted; swapped, y -1 is
  // accepted and y 1 ignored.
  return (report.normal.y < 0) != report.swapped ? PreAnswer::Ignore : PreAnswer::Accept;
}

}  // namespace script
