#pragma once
#include <cstdint>

#include "physics/Body.h"
#include "script/objects/base/GameObjectWithSound.h"
#include "tavik/platform/display/interfaces/TK_IMovieClip.h"
#include "tavik/platform/display/views/TK_ClipView.h"

namespace script {

// The base of every enemy: eyes that blink, horns that decide whether the hero's landing kills
// it, and one way to die. A class makes `body` (ENEMY, type "enemy") in createPhysic and sets
// `eyeView` (a frame clip whose frame 1 shows the eyes open) in createView; onObjectCreated()
// starts the blinking (a class calls Super first). Blinks run on the object's tween pool, a
// frame a tick: frame 2 to the last and back, then 10 to 100 ticks of rest on frame 1 (55 while
// TK_Math::pseudoRandom is on). Terrain spikes, saws and bullets kill an enemy; so does the
// hero's landing on an unhorned one. Drawn behind the hero (BACK_MONSTERS), synced joints.
class Monster : public ObjectClass<Monster, GameObjectWithSound> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.Monster";
  static constexpr double MIN_BLINK_TIME = 10;
  static constexpr double MAX_BLINK_TIME = 100;
  static constexpr std::uint32_t PREVIEW_COLOR = 0x0099FF;
  static constexpr double PREVIEW_ARROW_SIZE = 3;
  static constexpr double PREVIEW_LINE_THICKNESS = 2;
  // Frames per second of the GreenExplode clip: its frames decide how long an enemy dies.
  static constexpr int EXPLOSION_FPS = 20;

  // Once per life, whoever calls it (a rule's callback, the hero, a frame action): hot from now
  // on, `isDead`, every body out of the physics space (`body` is kept, untouched, until the
  // destruction), the tween pool cleared, the GreenExplode clip in front of the views, whose
  // last frame destroys the enemy, the sound BlowUp (not positional); then the class's
  // onDeath(). Later calls do nothing.
  void dead();
  // The hero touched this enemy without stomping it, before its hurt is decided (every step of
  // the contact). Nothing by default.
  virtual void collideWithHero(Hero* hero) { (void)hero; }

  // The blinking eyes (null for a class without them, and once a dying bat's picture went).
  tavik::TK_IMovieClip* eyes() const { return eyeView; }
  // The explosion while the enemy dies, else null.
  tavik::TK_ClipView* explosion() const { return deadEffect; }
  bool hasHorns() const { return _hasHorns; }
  // Stores the flag, then updateHorns().
  void setHasHorns(bool v);

  // Spikes, saws and bullets kill an enemy.
  void hazardHit() override { dead(); }
  void bulletHit(const ContactPoint&) override { dead(); }

  // Level variable: hasHorns (and the engine's).
  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void onObjectCreated() override;

  // The enemy's one body, from createPhysic to the destruction (also after dead()).
  physics::BodyPtr body;
  bool isDead = false;

 protected:
  void resetFields() override;
  // The hero of the game the enemy plays in (null outside a game of ours, or with no hero).
  Hero* hero() const;
  // The class's own steps of dying, after the base's; called once per life.
  virtual void onDeath() {}
  // Shows the horned or the plain picture; nothing by default (the flag alone then changes).
  virtual void updateHorns() {}
  // One editor arrow from (x1, y1) to (x2, y2), own px, on the object's drawing surface: a dot
  // at the start, the line and a head at the end; horizontal when y1 == y2, else vertical.
  void drawArrow(int x1, int y1, int x2, int y2);

  bool _hasHorns = false;
  // The eyes, set by the class's createView; null when it has none.
  tavik::TK_IMovieClip* eyeView = nullptr;
  // The explosion while the enemy dies.
  tavik::TK_ClipView* deadEffect = nullptr;

 private:
  void blinkTimeout();
  void blink();
  void reverseEaves();
  void explosionPlayed();
};

}  // namespace script
