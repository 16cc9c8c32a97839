#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "runtime/Shape.h"
#include "runtime/Sprite.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

// A 20 x 10 rectangle at (0, 0) with a 4 px line around it.
std::shared_ptr<Shape> strokedBox() {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(4, 0xFF0000);
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawRect(0, 0, 20, 10);
  s->graphics().endFill();
  return s;
}

}  // namespace

TEST(Transform, PropertiesMakeTheMatrixAndBack) {
  Sprite s;
  s.setX(10);
  s.setY(20);
  s.setScaleX(2);
  s.setRotation(90);
  Point p = s.matrix().transformPoint({1, 0});  // x axis scaled by 2, turned clockwise onto +y
  EXPECT_NEAR(p.x, 10, 1e-9);
  EXPECT_NEAR(p.y, 22, 1e-9);
  s.setRotation(270);
  EXPECT_DOUBLE_EQ(s.rotation(), -90);

  // A matrix with skew and a mirror: the properties read back and rebuild the same matrix.
  Matrix m{-1.5, 0.2, 0.7, 2, 5, 6};
  s.setMatrix(m);
  EXPECT_LT(s.scaleX() * s.scaleY(), 0);  // the mirror shows in the scales
  s.setScaleX(s.scaleX());  // rebuilds a..d from the derived values
  EXPECT_NEAR(s.matrix().a, m.a, 1e-9);
  EXPECT_NEAR(s.matrix().b, m.b, 1e-9);
  EXPECT_NEAR(s.matrix().c, m.c, 1e-9);
  EXPECT_NEAR(s.matrix().d, m.d, 1e-9);

  // Skew put in front of the transform, as the engine's skew setter does, keeps adding up.
  Sprite k;
  Matrix shear{1, 0, std::tan(0.1), 1, 0, 0};
  k.setMatrix(shear.then(k.matrix()));
  k.setMatrix(Matrix{1, 0, 0.2, 1, 0, 0}.then(k.matrix()));
  EXPECT_NEAR(k.matrix().c, std::tan(0.1) + 0.2, 1e-12);
}

TEST(Transform, TurningToTheCurrentRotationRebuildsASetMatrixAndKeepsABuiltOne) {
  // Bit for bit: a rebuilt matrix may differ from a set one in its last bits or a zero's sign.
  auto same = [](const Matrix& x, const Matrix& y) {
    const double a[] = {x.a, x.b, x.c, x.d, x.tx, x.ty}, b[] = {y.a, y.b, y.c, y.d, y.tx, y.ty};
    return std::memcmp(a, b, sizeof a) == 0;
  };
  const Matrix m{-1.5, 0.2, 0.7, 2, 5, 6};
  Sprite turned, rebuilt;
  turned.setMatrix(m);
  rebuilt.setMatrix(m);
  turned.setRotation(turned.rotation());
  rebuilt.setScaleX(rebuilt.scaleX());
  EXPECT_TRUE(same(turned.matrix(), rebuilt.matrix()));

  Sprite fresh, built;  // the identity as made, then as the parts make it
  fresh.setRotation(0);
  built.setScaleX(1);
  EXPECT_TRUE(same(fresh.matrix(), built.matrix()));
  Matrix before = built.matrix();
  built.setRotation(360);  // the same turn: nothing to rebuild
  EXPECT_TRUE(same(built.matrix(), before));
  built.setRotation(30);
  EXPECT_NEAR(built.matrix().b, 0.5, 1e-12);
}

TEST(Transform, TurnsNormaliseAndBuildTheMatrixBitForBitWhateverWasTurnedBefore) {
  // Degrees in, the rotation kept (-180..180], each sprite turned between turns of others so
  // nothing one turn computed leaks into the next.
  struct Case {
    double degrees, kept;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{30, 30},     {30, 30},        {-0.0, -0.0}, {0, 0},       {180, 180},
                        {-180, 180},  {179.5, 179.5},  {540, 180},   {-540.5, 179.5}, {725, 5},
                        {-190, 170},  {std::nan(""), 0}, {inf, 0},   {-inf, 0},    {1e300, std::fmod(1e300, 360.0)}};
  auto bits = [](double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
  };
  Sprite other;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    other.setRotation(c.kept + 1);
    Sprite s;
    s.setScaleX(2);
    s.setScaleY(3);
    s.setRotation(c.degrees);
    EXPECT_EQ(bits(s.rotation()), bits(c.kept));
    const double r = c.kept * (3.14159265358979323846 / 180);
    EXPECT_EQ(bits(s.matrix().a), bits(2 * std::cos(r)));
    EXPECT_EQ(bits(s.matrix().b), bits(2 * std::sin(r)));
    EXPECT_EQ(bits(s.matrix().c), bits(-3 * std::sin(r + 0.0)));
    EXPECT_EQ(bits(s.matrix().d), bits(3 * std::cos(r + 0.0)));
  }
}

TEST(Transform, NestedBoundsWithAndWithoutStrokes) {
  auto stage = std::make_shared<Stage>();
  auto outer = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  auto box = strokedBox();
  outer->setX(100);
  outer->setY(50);
  outer->setScaleX(2);
  inner->setX(10);
  inner->setY(5);
  inner->addChild(box);
  outer->addChild(inner);
  stage->addChild(outer);

  expectRect(box->getRect(box.get()), 0, 0, 20, 10);
  expectRect(box->getBounds(box.get()), -2, -2, 24, 14);
  expectRect(box->getRect(stage.get()), 120, 55, 40, 10);
  expectRect(box->getBounds(stage.get()), 116, 53, 48, 14);
  expectRect(outer->getBounds(outer.get()), 8, 3, 24, 14);
  expectRect(inner->getRect(outer.get()), 10, 5, 20, 10);
  // Into a space that is itself transformed: the outer space seen from the box.
  expectRect(outer->getRect(box.get()), 0, 0, 20, 10);
  EXPECT_NEAR(outer->width(), 48, 1e-9);  // in its parent's space, strokes included

  // Rotation gives the box around the turned rectangle.
  inner->setRotation(90);
  expectRect(box->getRect(outer.get()), 0, 5, 10, 20);
  expectRect(box->getRect(stage.get()), 100, 55, 20, 20);

  Point g = box->localToGlobal({20, 10});
  Point back = box->globalToLocal(g);
  EXPECT_NEAR(back.x, 20, 1e-9);
  EXPECT_NEAR(back.y, 10, 1e-9);

  // Invisible children still count; an empty container gives its origin.
  box->setVisible(false);
  EXPECT_GT(outer->getBounds(stage.get()).width, 0);
  auto empty = std::make_shared<Sprite>();
  empty->setX(7);
  stage->addChild(empty);
  expectRect(empty->getBounds(stage.get()), 7, 0, 0, 0);
}

TEST(Transform, SettingWidthAndHeightRescales) {
  auto box = strokedBox();  // 24 x 14 with its strokes
  box->setWidth(48);
  EXPECT_NEAR(box->scaleX(), 2, 1e-9);
  EXPECT_NEAR(box->width(), 48, 1e-9);
  box->setHeight(7);
  EXPECT_NEAR(box->scaleY(), 0.5, 1e-9);
  box->setRotation(30);
  box->setWidth(30);
  EXPECT_NEAR(box->width(), 30, 1e-6);
  auto empty = std::make_shared<Shape>();
  empty->setWidth(50);  // nothing to scale
  EXPECT_DOUBLE_EQ(empty->scaleX(), 1);
}
