/*
 * Builds a motionless enemy from a looped picture and one static polygon; once created it has no
 * logic of its own, and being horned is set after the base reset so that it holds for each reuse.
 */
#include "script/objects/characters/Spike.h"

#include <array>
#include <numbers>

#include "physics/Shape.h"
#include "script/assets/Animations.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/ObjectType.h"
#include "script/constants/SortingPriority.h"

namespace script {

void Spike::resetFields() {
  Super::resetFields();
  _hasHorns = true;
  sortingPriority = SortingPriority::FRONT_MONSTERS;
  clip = nullptr;
}

void Spike::createView() {
  clip = createTavikClip(Animations::SPIKE);
  eyeView = dynamic_cast<tavik::TK_ClipView*>(clip->getChildByClass(art("MonsterEaves")));
}

void Spike::createPhysic(const physics::BodyPtr&) {
  static constexpr std::array<physics::Vec2, 5> OUTLINE = {{{-38, 35}, {-28, -22}, {0, -32}, {28, -22}, {38, 35}}};
  body = physics::Body::create(physics::BodyType::Static);
  body->addPolygon(OUTLINE);
  body->setPosition({x(), y()});
  // The view's rotation is in degrees and the body's in radians: 180 becomes pi, which points the
  // tip downward.
  body->setRotation(rotation() * std::numbers::pi / 180);
  tagBody(*body, {CallbackTypes::ENEMY}, ObjectType::ENEMY);
  addBody(body);
}

const runtime::ClassInfo* Spike::getEditorPreview() const { return &art("SpikeSprite"); }

}  // namespace script
