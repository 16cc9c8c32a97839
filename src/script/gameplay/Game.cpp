/*
 * Runs one level at a time on top of the engine's game base: it loads the level, resets the
 * counters, feeds input to the hero each tick and applies what the collision rules report. Objects
 * that enter during a load wait in entering_ until startLevelCounters has wiped the old state,
 * since their enteredGame hooks fill in the exit, the star count and the spike balls. A nonzero
 * levelNumber_ means that a level is open. Together with completed_ and deathCounted_ it guards
 * the rules' calls, so a contact lasting many steps ends a life or a level once.
 */
#include "script/gameplay/Game.h"

#include <algorithm>
#include <cmath>

#include "physics/Space.h"
#include "runtime/Log.h"
#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"
#include "runtime/Stage.h"
#include "runtime/Xml.h"
#include "script/controls/GameController.h"
#include "script/gameplay/Collider.h"
#include "script/gameplay/GameGUI.h"
#include "script/gameplay/IGameBackground.h"
#include "script/gameplay/WallBuilder.h"
#include "script/media/SoundEffectChannel.h"
#include "script/media/Sounds.h"
#include "script/objects/base/GameObjectWithSound.h"
#include "script/objects/characters/Hero.h"
#include "script/objects/characters/SpikeBall.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Chest.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/gear/Key.h"
#include "script/objects/gear/Star.h"
#include "script/objects/special/StarEffect.h"
#include "tavik/platform/camera/TK_Camera.h"
#include "tavik/platform/camera/TK_CameraView.h"
#include "tavik/platform/constatns/TK_GlobalConstants.h"
#include "tavik/platform/core/TK_Core.h"
#include "tavik/platform/data/TK_MapOptions.h"
#include "tavik/platform/data/TK_PhysicOptions.h"
#include "tavik/platform/events/TK_GameEvent.h"
#include "tavik/platform/map/TK_Map.h"
#include "tavik/platform/map/TK_Room.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/media/TK_SoundPlayer.h"

namespace script {

std::int32_t Game::timeStamp = 0;

namespace {
// The constant is never read: its initializer registers the reset that puts timeStamp back to 0.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Game, [] { Game::timeStamp = 0; });
}  // namespace

Game::Game() = default;

Game::~Game() {
  // The level's objects end while the game they tell of their end (a spike ball, a sound source)
  // is still whole.
  Game::clear();
  // The collider's destructor takes its listeners out of the physics space, so it must go while
  // the base class still holds that space.
  collider_.reset();
  if (guiOwner_ && guiOwner_->parent()) guiOwner_->removeFromParent();
}

void Game::create(std::unique_ptr<tavik::TK_Core> core, std::unique_ptr<tavik::TK_MapOptions> mapOptions,
                  std::unique_ptr<tavik::TK_PhysicOptions> physicOptions) {
  // The collider is made last, so its presence means that everything was set up; a second call
  // changes nothing.
  if (collider_) return;
  // The base comes first, because the collider below is built on its physics space.
  tavik::TK_Game::create(std::move(core), std::move(mapOptions), std::move(physicOptions));
  guiOwner_ = tavik::TK_View::construct<GameGUI>(this);
  gui = guiOwner_.get();
  collider_ = std::make_unique<Collider>(*this, physicSpace());
}

// ---------------------------------------------------------------------------------------------
// Opening, restarting and closing

void Game::openLevel(std::string_view document, std::uint32_t level) {
  // Every level draws the same random numbers whatever was played before it in this process, so
  // a walkthrough plays it alike after the levels before it as alone.
  tavik::TK_Math::restartRandom();
  entering_.clear();
  loading_ = true;
  try {
    openDocument(document, "Level_" + std::to_string(level));
  } catch (...) {
    // Without this, objects entering later would be queued instead of watched, and entering_ would
    // keep pointers from the failed load.
    loading_ = false;
    entering_.clear();
    throw;
  }
  loading_ = false;
  levelNumber_ = level;
  startLevelCounters();
}

void Game::restartLevel() {
  // With no level open there are no counters to start, so only the base runs.
  if (!levelOpen()) {
    tavik::TK_Game::restartLevel();
    return;
  }
  entering_.clear();
  loading_ = true;
  tavik::TK_Game::restartLevel();
  loading_ = false;
  startLevelCounters();
}

void Game::clear() {
  // The base closes the level before the lists are dropped, so a spike ball that ends meanwhile
  // still finds its entry in spikeBallLeft.
  tavik::TK_Game::clear();
  forgetLevel();
  levelNumber_ = 0;
  completed_ = false;
  deathCounted_ = false;
}

void Game::forgetLevel() {
  hero_ = nullptr;
  exit_ = nullptr;
  checkPoint_ = nullptr;
  collectedKey = nullptr;
  heldKeys_.clear();
  starsInLevel_ = 0;
  spikeBalls_.clear();
}

void Game::startLevelCounters() {
  // Must precede the loop below: the hooks it runs fill exit_, starsInLevel_ and spikeBalls_,
  // which this call empties.
  forgetLevel();
  std::vector<tavik::TK_GameObject*> entered;
  // The queue is emptied before any hook runs. An object entering from inside a hook goes straight
  // to watch, as loading_ is false by now.
  entered.swap(entering_);
  for (tavik::TK_GameObject* object : entered)
    if (!object->isDestroyed()) watch(object);
  hero_ = Hero::getInstance();
  if (!hero_) runtime::trace("Game: level " + std::to_string(levelNumber_) + " has no hero");
  // Comes after the loop, because exit_ is known only once the exit's hook has run.
  collider_->init(hero_, exit_);
  if (hero_) {
    respawnPoint_ = {hero_->x(), hero_->y()};
    if (core() && core()->camera) core()->camera->setTarget(hero_);
  }
  healthAmount = healthTotal;
  starsCollected = 0;
  starsTotal = starsInLevel_;  // a zero total stays 0 here; the HUD bars divide by at least 1
  starsForExit = exit_ ? exit_->stars() : 0;
  // The setting may be a number or text to parse. A missing or unreadable one stays NaN until
  // toUint32 converts it.
  double limit = NAN;
  if (core())
    if (const runtime::Value* v = core()->levelSettings.get("levelTime"))
      limit = v->isNumber() ? v->asNumber() : runtime::Xml::parseNumber(v->asString()).value_or(NAN);
  timeTotal = runtime::toUint32(limit);
  timeElapsed = 0;
  baysCollected = false;
  collectedKey = nullptr;
  heldKeys_.clear();
  ticks_ = 0;
  completed_ = false;
  deathCounted_ = false;
  if (gui) {
    gui->resetBars();
    gui->updateStars();  // the exit's lock marks its need from the start, not from the first star
  }
}

void Game::onObjectEntered(tavik::TK_GameObject* object) {
  if (loading_) {
    entering_.push_back(object);
  } else {
    watch(object);
  }
}

void Game::watch(tavik::TK_GameObject* object) {
  if (auto* levelObject = dynamic_cast<LevelObject*>(object)) levelObject->enteredGame(*this);
}

void Game::exitEntered(Exit& exit) {
  // The first exit entered is kept; further ones are ignored.
  if (!exit_) exit_ = &exit;
}

void Game::chestEntered(Chest& chest) { chest.onCollect().add(runtime::delegate<&Game::onChestCollect>(this)); }

void Game::soundSourceEntered(GameObjectWithSound& source) {
  source.onPlaySound().add(runtime::delegate<&Game::onPlaySound>(this));
}

void Game::onMapLoaded() {
  if (core()) WallBuilder(*core()).rebuildMap();
}

// ---------------------------------------------------------------------------------------------
// Running and pausing

void Game::startGame() {
  tavik::TK_Game::startGame();
  if (levelOpen() && !completed_) raiseStage("Show_Control");
}

void Game::pauseGame() {
  tavik::TK_Game::pauseGame();
  if (levelOpen()) raiseStage("Hide_Control");
}

void Game::raiseStage(const char* type) const {
  if (runtime::Stage* stage = tavik::TK_GlobalConstants::STAGE) stage->dispatchEvent(runtime::Event(type));
}

void Game::raiseFlow(const char* type) {
  tavik::GameFlowRecord record{type};
  onGameEvent().dispatch(record);
}

tavik::TK_Tile* Game::tileUnderHero() const {
  if (!hero_ || !core() || !core()->map || !mapOptions()) return nullptr;
  const tavik::TK_MapOptions& o = *mapOptions();
  // Rules out a division by zero below.
  if (o.roomWidth == 0 || o.roomHeight == 0 || !(o.cellSize > 0)) return nullptr;
  // The probe point lies one pixel beneath the lower edge of the hero's body.
  double x = hero_->x(), y = hero_->y() + Hero::BODY_RADIUS + 1;
  // A cast truncates toward zero, so x -5 would otherwise land in column 0. Written this way the
  // test also rejects NaN.
  if (!(x >= 0) || !(y >= 0)) return nullptr;
  auto col = static_cast<std::int64_t>(x / o.roomWidth), row = static_cast<std::int64_t>(y / o.roomHeight);
  tavik::TK_Room* room = core()->map->getRoom(col, row);
  if (!room) return nullptr;
  // The offset inside the room divided by the cell size. With rooms 640 wide and cells of 32, x
  // 700 is room column 1 and cell (700 - 640) / 32 = 1.
  auto cellCol = static_cast<std::int32_t>((x - static_cast<double>(col) * o.roomWidth) / o.cellSize);
  auto cellRow = static_cast<std::int32_t>((y - static_cast<double>(row) * o.roomHeight) / o.cellSize);
  return room->getTileWithPhysic(cellCol, cellRow);
}

void Game::onTickInput() {
  // Added as unsigned, because signed overflow is undefined: 2147483647 is followed by
  // -2147483648.
  timeStamp = static_cast<std::int32_t>(static_cast<std::uint32_t>(timeStamp) + 1u);
  // A walkthrough sets the key flags before the hero reads them below, so they take effect in this
  // same tick.
  if (auto* keys = dynamic_cast<GameController*>(controller()); keys && keys->player) keys->playControl();
  if (!hero_) return;
  hero_->moveHero(leftKey, rightKey, upKey);
  hero_->checkUphillMode(tileUnderHero());
}

namespace {

// FNV-1a over the bytes of plain values.
struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  template <class T>
  void add(const T& value) {
    // Hashes the raw bytes, so 0.0 and -0.0 differ. A struct with padding would bring in stray
    // bytes, which is why positions are added one coordinate at a time.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    for (std::size_t i = 0; i < sizeof(T); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  }
};

}  // namespace

std::uint64_t Game::stateHash() const {
  // Bodies come in no particular order: each is digested alone and the digests are sorted.
  std::vector<std::uint64_t> bodies;
  // The cast is only there to reach the space from a const method; the bodies are just read.
  for (const physics::BodyPtr& body : const_cast<Game*>(this)->physicSpace().bodies()) {
    Digest d;
    const physics::Vec2 p = body->position(), v = body->velocity();
    d.add(p.x);
    d.add(p.y);
    d.add(v.x);
    d.add(v.y);
    d.add(body->rotation());
    d.add(body->angularVelocity());
    d.add(body->callbackTypes());
    bodies.push_back(d.h);
  }
  std::sort(bodies.begin(), bodies.end());
  Digest d;
  for (std::uint64_t b : bodies) d.add(b);
  d.add(levelNumber_);
  d.add(ticks_);
  d.add(timeElapsed);
  d.add(healthAmount);
  d.add(starsCollected);
  d.add(baysCollected);
  d.add(completed_);
  if (hero_) {
    d.add(hero_->isDead);
    d.add(hero_->isComplete);
    d.add(hero_->x());
    d.add(hero_->y());
  }
  return d.h;
}

IGameBackground* Game::gameBackground() {
  if (!core() || !core()->camera) return nullptr;
  tavik::TK_DynamicBackground* background = core()->camera->view->dynamicBackground.get();
  if (!background) return nullptr;
  const std::type_info* type = &typeid(*background);
  // The type is compared as well as the address, because a new background can be placed where a
  // freed one was. A null result is kept too, so an unsuitable background is not cast again every
  // tick.
  if (background != backgroundCast_.of || type != backgroundCast_.type)
    backgroundCast_ = {background, type, dynamic_cast<IGameBackground*>(background)};
  return backgroundCast_.as;
}

void Game::onTick() {
  if (auto* keys = dynamic_cast<GameController*>(controller())) keys->recordFrame();
  if (IGameBackground* background = gameBackground()) background->moveClouds();
  // The clouds above keep drifting after the level is completed, but the clock stops here.
  if (!levelOpen() || completed_) return;
  ++ticks_;
  // Tick 59 still shows 0 seconds and tick 60 makes it 1.
  if (ticks_ % TICKS_PER_SECOND == 0) {
    ++timeElapsed;
    if (gui) gui->updateTime();
  }
}

// ---------------------------------------------------------------------------------------------
// The rules' calls

bool Game::heroPlaying() const {
  return levelOpen() && hero_ && !hero_->isDead && !hero_->isComplete && !deathCounted_ && !completed_;
}

void Game::death() {
  // Set before the event goes out: a handler that calls respawn clears the flag, and setting it
  // afterwards would undo that.
  deathCounted_ = true;
  healthAmount = std::max(0.0, healthAmount - DEATH_DAMAGE);
  if (gui) gui->updateHealth();
  raiseFlow(tavik::TK_GameEvent::GAME_OVER);
}

void Game::reduceHealth(const ContactPoint& point) {
  if (!heroPlaying()) return;
  hero_->hurt(point);
  // From 3 a hurt leaves 2.5. From 0.5 it leaves 0, so the hero dies and death takes its whole
  // heart from nothing, which the lower bound keeps at 0.
  healthAmount = std::max(0.0, healthAmount - HURT_DAMAGE);
  if (gui) gui->updateHealth();
  if (healthAmount > 0) return;
  hero_->dead();
  death();
}

void Game::spikesCollide() {
  // The rule has hurt and killed the hero already: only a death not yet counted counts.
  if (!levelOpen() || !hero_ || hero_->isComplete || deathCounted_ || completed_) return;
  death();
}

void Game::killHero(const ContactPoint&, bool crushed) {
  if (!heroPlaying()) return;
  hero_->dead(crushed);
  death();
}

void Game::spikeBallLeft(SpikeBall& ball) { std::erase(spikeBalls_, &ball); }

void Game::respawn() {
  if (!levelOpen() || !hero_) return;
  hero_->respawn(respawnPoint_);
  // The bodies go back into the space after the hero has been moved to the respawn point, so they
  // do not rejoin at the place of death.
  for (const physics::BodyPtr& body : hero_->bodies) physicSpace().add(body);
  // From here damage and deaths count again; health stays at what the death left.
  deathCounted_ = false;
  for (SpikeBall* ball : spikeBalls_)
    if (ball->useRespawn) ball->respawn();
  if (gui) gui->updateHealth();
}

void Game::completeLevel() {
  if (!levelOpen() || completed_) return;
  // Set before the event, so a second call made while it is handled returns at once.
  completed_ = true;
  raiseFlow(tavik::TK_GameEvent::LEVEL_COMPLETED);
}

void Game::setCheckPoint(CheckPoint* checkPoint) {
  if (!levelOpen() || !checkPoint) return;
  // Touching the current checkpoint again does not switch it off; it is simply activated once
  // more.
  if (checkPoint_ && checkPoint_ != checkPoint) checkPoint_->deactivate();
  checkPoint_ = checkPoint;
  checkPoint->activate();
  respawnPoint_ = {checkPoint->x(), checkPoint->y()};
}

void Game::collectObject(ICollectable* collectable) {
  if (!levelOpen() || !collectable) return;
  collectable->collectedBy(*this);
}

void Game::collectStar(Star& star) {
  if (!levelOpen()) return;
  // Asked before the exit's count goes down below, as the answer picks the sound.
  bool last = exit_ && exit_->isLastStar();
  star.collect();
  ++starsCollected;
  // The check keeps the count from going below 0 and the Lock sound from repeating. With 2 needed,
  // the first star leaves 1 and the second 0, which plays it; later stars skip the block.
  if (exit_ && exit_->stars() > 0) {
    exit_->setStars(exit_->stars() - 1);
    if (exit_->stars() == 0) sounds_.play(Sounds::Lock);
  }
  sounds_.play(last ? Sounds::LastStar : Sounds::CatchStar);
  if (tavik::TK_Layer* layer = core() ? core()->findLayer("Dynamic_Front") : nullptr) {
    runtime::Point where{star.x(), star.y()};
    core()->createObject(tavik::TK_GameObject::createObject<StarEffect>(), layer, &where);
  }
  if (gui) gui->updateStars();
}

void Game::collectKey(Key& key) {
  if (!levelOpen()) return;
  key.collect();
  heldKeys_.push_back(&key);
  // With keys A and then B picked up, this stays A until keyUsed takes it; then it is B, and null
  // after that.
  collectedKey = heldKeys_.front();
  sounds_.play(Sounds::KeyCollect);
  if (gui) gui->collectKey(&key);
}

void Game::keyUsed() {
  // collectedKey is public, so the front key is dropped only if it is still the one that was
  // offered to the lock.
  if (!heldKeys_.empty() && heldKeys_.front() == collectedKey) heldKeys_.erase(heldKeys_.begin());
  collectedKey = heldKeys_.empty() ? nullptr : heldKeys_.front();
}

runtime::Point Game::getGlobalObjectXY(const tavik::TK_GameObject* object) const {
  if (!object) return {};
  return object->localToGlobalXY(0, 0);
}

void Game::onChestCollect(tavik::TK_GameObject* chest) {
  // The downcast holds because chestEntered is the only place that connects this handler, and it
  // does so on chests.
  if (gui) gui->collectBays(static_cast<Chest*>(chest));
}

void Game::onPlaySound(const SoundRecord& record) {
  // The sound is positional, so a record without an object plays nothing.
  if (record.object) sounds_.playFrom(record.soundClass, *record.object);
}

}  // namespace script
