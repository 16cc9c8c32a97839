/*
 * Carries the hero's sideways speed across an island's stops. setDelay takes the island's speed
 * off the hero touching it and remembers him, and the next setSpeed gives him the new speed and
 * forgets him.
 */
#include "script/objects/gear/Island.h"

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/constants/SortingPriority.h"
#include "script/objects/base/LevelObject.h"
#include "script/objects/characters/Hero.h"

namespace script {

void Island::resetFields() {
  Super::resetFields();
  actualWidth = 140;
  actualHeight = 80;
  leftEdge_ = 140;
  rightEdge_ = 140;
  enableBraking = false;
  sortingPriority = SortingPriority::BACK_GEAR;
  heroSaved = false;
  sprite_ = nullptr;
  savedHero_ = nullptr;
  savedHeroLife_ = {};
}

void Island::createView() { sprite_ = createSpriteView(art("IslandSprite"), true); }

void Island::createPhysic(const physics::BodyPtr&) {
  makeBody();
  // With its centre at -29 and a height of 10, the box spans y -34 to -24.
  body->addBox(140, 10, {0, -29}, Friction::GROUND());
  tagBody(*body, {CallbackTypes::ONE_WAY_PLATFORM});
}

const runtime::ClassInfo* Island::getEditorPreview() const { return &art("IslandSprite"); }

void Island::setDelay(std::int32_t d) {
  if (!isVertical_ && body) {
    // Read before Super::setDelay runs; a hero at 60 on an island at 50 keeps 10.
    const double islandSpeed = body->velocity().x;
    body->forEachInteraction([&](const physics::InteractionView& interaction) {
      // The loop can't be left early, so heroSaved makes it pass over the remaining interactions.
      if (heroSaved || interaction.kind != physics::InteractionKind::Collision || interaction.contacts.empty()) return;
      Hero* hero = owner<Hero>(*interaction.other);
      if (!hero || interaction.other != hero->body.get()) return;
      physics::Vec2 v = hero->body->velocity();
      hero->body->setVelocity({v.x - islandSpeed, v.y});
      heroSaved = true;
      savedHero_ = hero;
      savedHeroLife_ = hero->life();
    });
  }
  Super::setDelay(d);
}

void Island::setSpeed(double s) {
  Super::setSpeed(s);
  if (!heroSaved) return;
  // The life token is tested before the pointer is used, since the hero may have ended his life
  // meanwhile.
  if (savedHeroLife_.alive() && savedHero_->body) {
    physics::Vec2 v = savedHero_->body->velocity();
    savedHero_->body->setVelocity({s, v.y});
  }
  heroSaved = false;
  savedHero_ = nullptr;
}

}  // namespace script
