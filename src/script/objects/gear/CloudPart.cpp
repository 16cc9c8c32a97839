/*
 * Carries a front and a back sprite along one small wandering loop and offers their scale to the
 * tweener. init() draws the random steps and radii, and each update() then places the sprites from
 * the current angles before advancing them. Writes go to whichever sprites are present, while
 * scale is read back from the front one alone.
 */
#include "script/objects/gear/CloudPart.h"

#include <cmath>

#include "tavik/platform/math/TK_Math.h"

namespace script {
namespace {

constexpr double MIN_STEP = 0.02, MAX_STEP = 0.07;
constexpr double MIN_RADIUS = 1, MAX_RADIUS = 3;
constexpr const char* SCALE_X = "scaleX";
constexpr const char* SCALE_Y = "scaleY";

// Size and sign are drawn separately, so a step never falls between -0.02 and 0.02 and neither
// axis stands still.
double randomStep() {
  using tavik::TK_Math;
  return TK_Math::random(MIN_STEP, MAX_STEP) * TK_Math::randomNegative();
}

}  // namespace

void CloudPart::init(const Entry& entry, tavik::TK_SpriteView* front, tavik::TK_SpriteView* back) {
  frontSprite = front;
  backSprite = back;
  fullScaleX = entry.scaleX;
  fullScaleY = entry.scaleY;
  xPos = entry.x;
  yPos = entry.y + REST_SHIFT;
  // From angle 0 the first placement is x + 0 and y + yRadius, as sin 0 is 0 and cos 0 is 1.
  xAngle = yAngle = 0;
  xSpeed = randomStep();
  ySpeed = randomStep();
  xRadius = tavik::TK_Math::random(MIN_RADIUS, MAX_RADIUS);
  yRadius = tavik::TK_Math::random(MIN_RADIUS, MAX_RADIUS);
  setScaleX(fullScaleX);
  setScaleY(fullScaleY);
  update();
}

void CloudPart::dispose() {
  for (tavik::TK_SpriteView* sprite : {frontSprite, backSprite})
    if (sprite && !sprite->disposed) sprite->dispose();
  // With both pointers null, later updates and scale writes do nothing and a second dispose() has
  // nothing left to end.
  frontSprite = backSprite = nullptr;
}

void CloudPart::reset() {
  frontSprite = backSprite = nullptr;
  fullScaleX = fullScaleY = 1;
  xPos = yPos = xAngle = yAngle = xSpeed = ySpeed = xRadius = yRadius = 0;
}

void CloudPart::update() {
  const double px = xPos + std::sin(xAngle) * xRadius;
  const double py = yPos + std::cos(yAngle) * yRadius;
  for (tavik::TK_SpriteView* sprite : {frontSprite, backSprite}) {
    if (!sprite) continue;
    sprite->setX(px);
    sprite->setY(py);
  }
  xAngle += xSpeed;
  yAngle += ySpeed;
}

double CloudPart::scaleX() const { return frontSprite ? frontSprite->scaleX() : 0; }
double CloudPart::scaleY() const { return frontSprite ? frontSprite->scaleY() : 0; }

void CloudPart::setScaleX(double v) {
  for (tavik::TK_SpriteView* sprite : {frontSprite, backSprite})
    if (sprite) sprite->setScaleX(v);
}

void CloudPart::setScaleY(double v) {
  for (tavik::TK_SpriteView* sprite : {frontSprite, backSprite})
    if (sprite) sprite->setScaleY(v);
}

bool CloudPart::hasTweenProperty(std::string_view name) const { return name == SCALE_X || name == SCALE_Y; }

// Names other than scaleX read as scaleY, so hasTweenProperty() has to be asked first.
double CloudPart::getTweenProperty(std::string_view name) const { return name == SCALE_X ? scaleX() : scaleY(); }

void CloudPart::setTweenProperty(std::string_view name, double value) {
  if (name == SCALE_X) {
    setScaleX(value);
  } else if (name == SCALE_Y) {
    setScaleY(value);
  }
}

}  // namespace script
