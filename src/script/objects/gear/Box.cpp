/*
 * Builds the crate's smoothed sprite and its eight-sided dynamic body. createPhysic fills the
 * inherited material and body, tags and registers the body, and calls the base version last, when
 * both are already set.
 */
#include "script/objects/gear/Box.h"

#include <array>

#include "physics/Shape.h"
#include "script/constants/CallbackTypes.h"
#include "script/constants/Friction.h"
#include "script/constants/SortingPriority.h"
#include "tavik/platform/objects/BodyUserData.h"

namespace script {

void Box::resetFields() {
  Super::resetFields();
  sortingPriority = SortingPriority::BACK_GEAR;
  editorPivot = {0, 2};
}

void Box::createView() { view = createSpriteView(art("BoxSprite"), true); }

const runtime::ClassInfo* Box::getEditorPreview() const { return &art("BoxSprite"); }

void Box::createPhysic(const physics::BodyPtr& groundBody) {
  // Here h is 34 and c is 31, so the outline runs (-34, -31), (-31, -34), (31, -34) and so on:
  // four 62 px sides joined by short diagonals across the corners.
  constexpr double h = SIZE / 2, c = SIZE / 2 - CORNER;
  const std::array<physics::Vec2, 8> octagon = {{{-h, -c}, {-c, -h}, {c, -h}, {h, -c}, {h, c}, {c, h}, {-c, h}, {-h, c}}};
  material = physics::Material::create(0, Friction::BOX_DYNAMIC_FRICTION, Friction::BOX_DYNAMIC_FRICTION, 1,
                                       Friction::BOX_ROLLING_FRICTION);
  body = physics::Body::create(physics::BodyType::Dynamic);
  body->addPolygon(octagon, material);
  body->setPosition({x(), y()});
  body->setMass(BODY_MASS);
  tavik::body_data::set(*body, tavik::body_data::FOR_PUSHING, true);
  tagBody(*body, {CallbackTypes::BOX});
  addBody(body, this);
  Super::createPhysic(groundBody);
}

}  // namespace script
