#include "script/gameplay/Collider.h"

#include <vector>

#include "physics/Space.h"
#include "runtime/Stage.h"
#include "script/constants/CallbackTypes.h"
#include "script/media/Sounds.h"
#include "script/gameplay/Game.h"
#include "script/gameplay/GameGUI.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/Monster.h"
#include "script/objects/characters/SpiderOnWeb.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/Box.h"
#include "script/objects/gear/Bullet.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Cloud.h"
#include "script/objects/gear/Door.h"
#include "script/objects/gear/Elevator.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Lever.h"
#include "script/objects/gear/Spring.h"
#include "script/objects/gear/base/ICollectable.h"
#include "script/objects/gear/base/PushedObject.h"
#include "script/objects/gear/base/SwitchableObject.h"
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

// The game object behind a body as T, or null.
template <class T>
T* objectOf(const physics::Body& body) {
  return dynamic_cast<T*>(tavik::body_data::object(body));
}

// Ticks of a secret wall's fade and of a used key's flight to its door.
constexpr double SECRET_FADE_TICKS = 15;
constexpr double DOOR_OPEN_DELAY = 60;

}  // namespace

Collider::Collider(Game& game, physics::Space& physicSpace) : game_(game), space_(physicSpace) {}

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
  hero_ = hero;
  exit_ = exit;
  if (registered_) return;
  registered_ = true;
  using CT = CallbackTypes;
  const auto begin = InteractionEvent::Begin, ongoing = InteractionEvent::Ongoing, end = InteractionEvent::End;
  const auto sensor = InteractionKind::Sensor, collision = InteractionKind::Collision;
  const auto any = physics::CallbackType::any();
  addListener(begin, sensor, CT::HERO, CT::CHECK_POINT, runtime::delegate<&Collider::checkPoint>(this));
  addListener(begin, sensor, CT::HERO, CT::COLLECTABLE, runtime::delegate<&Collider::collect>(this));
  addListener(begin, sensor, CT::HERO, CT::SECRET, runtime::delegate<&Collider::secret>(this));
  addListener(ongoing, sensor, CT::HERO, CT::EXIT, runtime::delegate<&Collider::exitReached>(this));
  addListener(ongoing, sensor, CT::HERO, CT::LOCK, runtime::delegate<&Collider::lock>(this));
  addListener(begin, collision, CT::HERO, CT::SPIKES, runtime::delegate<&Collider::spikes>(this));
  addListener(begin, collision, CT::HERO, CT::CLOUD, runtime::delegate<&Collider::cloud>(this));
  addListener(ongoing, collision, CT::HERO, CT::ENEMY, runtime::delegate<&Collider::enemy>(this));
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
  addListener(ongoing, sensor, CT::LEVER, CT::CAN_SWITCH, runtime::delegate<&Collider::lever>(this));
  addPreListener(collision, CT::HERO, CT::CHEST, runtime::delegate<&Collider::chest>(this));
  addPreListener(collision, any, CT::ONE_WAY_PLATFORM, runtime::delegate<&Collider::oneWayPlatform>(this));
}

ContactPoint Collider::getCollidePoint(const InteractionReport& report) {
  if (report.contacts.empty()) return std::nullopt;
  return report.contacts.front().point;
}

bool Collider::heroReport(const InteractionReport& report) const {
  return hero_ && tavik::body_data::object(report.first) == hero_;
}

// 1
void Collider::checkPoint(const InteractionReport& report) {
  auto* cp = objectOf<CheckPoint>(report.second);
  if (cp && !cp->active()) game_.setCheckPoint(cp);
}

// 2
void Collider::collect(const InteractionReport& report) {
  auto* collectable = dynamic_cast<ICollectable*>(tavik::body_data::object(report.second));
  if (!collectable || !heroReport(report)) return;
  hero_->collectReaction();
  game_.collectObject(collectable);
}

// 3: the tiles that a composed secret body covers fade out and go; the body goes at once.
void Collider::secret(const InteractionReport& report) {
  const std::vector<tavik::TK_Tile*>* covered = tavik::body_data::tiles(report.second);
  if (!covered) return;
  std::vector<tavik::TK_Tile*> tiles = *covered;
  report.second.userData().extra = nullptr;
  tavik::TK_TileBody* wrapper = nullptr;
  for (tavik::TK_Tile* tile : tiles)
    if (tile->body && tile->body->body.get() == &report.second) wrapper = tile->body;
  if (wrapper) {
    wrapper->dispose();
  } else if (physics::Space* space = report.second.space()) {
    space->remove(report.second);
  }
  for (tavik::TK_Tile* tile : tiles) {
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
  hero_->gotoExit(static_cast<std::int32_t>(exit_->x()), static_cast<std::int32_t>(exit_->y()));
  exit_->isOpened = false;
  game_.completeLevel();
  if (runtime::Stage* stage = tavik::TK_GlobalConstants::STAGE) stage->dispatchEvent(runtime::Event("Hide_Control"));
}

// 5
void Collider::lock(const InteractionReport& report) {
  auto* door = objectOf<Door>(report.second);
  Key* key = game_.collectedKey;
  if (!door || !door->hasLock || !key) return;
  tavik::TK_SoundPlayer::play(Sounds::KeyUse);
  door->openLock();
  if (game_.gui) game_.gui->useKey(key, door);
  game_.tweener.addTimeout(DOOR_OPEN_DELAY, [door] { door->activate(); });
  game_.collectedKey = nullptr;
}

// 6
void Collider::spikes(const InteractionReport& report) {
  if (!heroReport(report) || hero_->isDead) return;
  hero_->hurt(getCollidePoint(report));
  hero_->dead();
  game_.spikesCollide();
}

// 7
void Collider::cloud(const InteractionReport& report) {
  auto* c = objectOf<Cloud>(report.second);
  if (!c || !heroReport(report)) return;
  if (c->y() - hero_->y() > 60 && !c->isDetonated) c->detonate();
}

// 8
void Collider::enemy(const InteractionReport& report) {
  ContactPoint point = getCollidePoint(report);
  auto* monster = objectOf<Monster>(report.second);
  if (!point || !monster || !heroReport(report)) return;
  if (hero_->collideWithMonster(monster, *point)) game_.reduceHealth(point);
  if (auto* ball = dynamic_cast<SpikeBall*>(monster)) {
    if (ball->isSleeping) ball->wakeUp();
  } else if (auto* spider = dynamic_cast<SpiderOnWeb*>(monster)) {
    spider->collide();
  }
}

// 9: an elevator coming down on the hero crushes it.
void Collider::elevator(const InteractionReport& report) {
  auto* e = objectOf<Elevator>(report.second);
  if (!e || report.contacts.empty() || !heroReport(report)) return;
  if (report.contacts.front().penetration < ELEVATOR_KILL_COEFF || !(e->y() < hero_->y()) || hero_->isDead) return;
  game_.killHero(getCollidePoint(report), true);
  e->activate();
}

// 10
void Collider::door(const InteractionReport& report) {
  if (report.contacts.empty() || !heroReport(report)) return;
  if (report.contacts.front().penetration < DOOR_KILL_COEFF || hero_->isDead) return;
  game_.killHero(getCollidePoint(report), true);
}

// 11
void Collider::saw(const InteractionReport& report) {
  if (!heroReport(report) || hero_->isDead) return;
  hero_->hurt(getCollidePoint(report));
  hero_->dead();
  game_.spikesCollide();
  tavik::TK_SoundPlayer::play(Sounds::SawHard);
}

// 12
void Collider::pushBox(const InteractionReport& report) {
  auto* box = objectOf<PushedObject>(report.second);
  if (!box || !hero_) return;
  hero_->pushBody(box);
  game_.tweener.remove(box);
}

// 13
void Collider::leaveBox(const InteractionReport& report) {
  if (auto* box = objectOf<PushedObject>(report.second)) {
    box->setLockFriction(false);
    box->setLockRollingFriction(false);
  }
  if (hero_) hero_->pushedObject = nullptr;
}

// 14, 15
void Collider::enemyHazard(const InteractionReport& report) {
  if (auto* monster = objectOf<Monster>(report.first)) monster->dead();
}

// 16
void Collider::enemyBox(const InteractionReport& report) {
  if (auto* spider = objectOf<SpiderOnWeb>(report.first)) spider->collide();
}

// 17
void Collider::bullet(const InteractionReport& report) {
  auto* own = objectOf<Bullet>(report.first);
  if (!own) return;
  tavik::TK_GameObject* other = tavik::body_data::object(report.second);
  if (dynamic_cast<Hero*>(other)) {
    game_.reduceHealth(getCollidePoint(report));
  } else if (auto* monster = dynamic_cast<Monster*>(other)) {
    monster->dead();
  } else if (auto* shot = dynamic_cast<Bullet*>(other)) {
    shot->onCollide();
  }
  own->onCollide();
}

// 18
void Collider::spring(const InteractionReport& report) {
  if (auto* s = objectOf<Spring>(report.first)) s->collide(report.second, getCollidePoint(report));
}

// 19
void Collider::lever(const InteractionReport& report) {
  auto* switchable = objectOf<SwitchableObject>(report.first);
  if (!switchable) return;
  switchable->collideCallback(report.second);
  if (dynamic_cast<Lever*>(switchable) && hero_) hero_->onTheLever = true;
}

// 20: the hero lands on the chest from above (29 px: the hero's radius).
PreAnswer Collider::chest(const PreReport& report) {
  auto* c = objectOf<Chest>(report.second);
  if (!c || !hero_) return PreAnswer::Ignore;
  bool above = static_cast<std::int32_t>(c->y() - (hero_->y() - Hero::BODY_RADIUS)) > 63;
  bool downward = (report.normal.y < 0) == report.swapped;
  if (!above || !downward) return PreAnswer::Ignore;
  game_.baysCollected = true;
  hero_->smallJump();
  c->open();
  return PreAnswer::Accept;
}

// 21: bodies pass up through one-way platforms and land on them; boxes meet them from every side.
PreAnswer Collider::oneWayPlatform(const PreReport& report) {
  if (objectOf<Box>(report.first)) return PreAnswer::Accept;
  return (report.normal.y < 0) != report.swapped ? PreAnswer::Ignore : PreAnswer::Accept;
}

}  // namespace script
