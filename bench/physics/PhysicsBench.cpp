// One step of a scene of 200 static polygons and N dynamic bodies (50, 200, 800), through the physics
// layer (with 10 or 50 interaction listeners) and in bare Chipmunk, built the same way with materials
// that both combine alike (friction 1, elasticity 0): LayerStep/N/L against BareStep/N gives the
// layer-to-bare ratio (tools/physics_bench.py prints it). LayerStepGameMaterials gives the layer the
// game's own materials (rolling friction, static and dynamic friction apart), for reference: that
// scene moves differently, so it is no like-for-like comparison. AddRemoveBody/J times putting a body
// into a space of 500 bodies and taking it out again, with J joints elsewhere in the space.
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <vector>

#include "physics/Body.h"
#include "physics/Material.h"
#include "physics/PivotJoint.h"
#include "physics/Shape.h"
#include "physics/Space.h"

namespace {

constexpr double kStep = 1.0 / 45;
constexpr int kWarmUp = 90;
constexpr int kBodyTypes = 6;  // dynamic bodies carry one of the callback types 2 .. 7

struct Peg {
  double x, y;
  int kind;  // 0 floor tile, 1 triangle, 2 pentagon
};

// 200 static pieces: a floor of 70 px tiles between two walls, and pegs above it.
std::vector<Peg> pegs() {
  std::vector<Peg> out;
  for (int i = 0; i < 40; ++i) out.push_back({35.0 + 70 * i, 1435, 0});
  for (int i = 0; i < 20; ++i) out.push_back({35, 1365.0 - 70 * i, 0}), out.push_back({2765, 1365.0 - 70 * i, 0});
  for (int i = 0; out.size() < 200; ++i) out.push_back({140.0 + (i % 24) * 105 + (i / 24 % 2) * 50, 500.0 + (i / 24) * 130, 1 + i % 2});
  return out;
}

std::vector<physics::Vec2> outline(int kind) {
  if (kind == 0) return {{-35, -35}, {35, -35}, {35, 35}, {-35, 35}};
  if (kind == 1) return {{0, -20}, {22, 15}, {-22, 15}};
  return {{0, -20}, {19, -6}, {12, 16}, {-12, 16}, {-19, -6}};
}

// Rows of 25: the first two at y 100 and 190, further rows stacked upward from y 10, so larger
// scenes start higher and fall into the same room.
physics::Vec2 dropAt(int i) {
  int row = i / 25;
  return {200.0 + (i % 25) * 96, row < 2 ? 100.0 + 90 * row : 100.0 - 90 * (row - 1)};
}

struct Counter {
  long n = 0;
  void on(const physics::InteractionReport&) { ++n; }
};

void layerStep(benchmark::State& state, bool gameMaterials) {
  using namespace physics;
  const int bodies = static_cast<int>(state.range(0));
  const int listeners = static_cast<int>(state.range(1));
  Space space;
  space.setGravity({0, 980});
  space.setVelocityIterations(10);
  const CallbackType ground(0), peg(1), ballType(2), boxType(3), sensorType(20);
  auto plain = Material::create(0, 1, 1, 1, 0);
  auto groundMaterial = gameMaterials ? Material::create(0.05, 1, 1, 2, 3) : plain;
  for (const Peg& p : pegs()) {
    BodyPtr b = Body::create(BodyType::Static);
    auto pts = outline(p.kind);
    b->addPolygon(pts, groundMaterial);
    b->setPosition({p.x, p.y});
    b->addCallbackType(p.kind == 0 ? ground : peg);
    space.add(b);
  }
  for (int i = 0; i < bodies; ++i) {
    BodyPtr b = Body::create();
    if (i % 2)
      b->addBox(30, 30, {}, gameMaterials ? Material::create(0, 0.1, 0.1, 1, 5) : plain);
    else
      b->addCircle(14, {}, gameMaterials ? Material::create(0, 1, 1, 1, 3) : plain);
    // The first 50 keep the two types of the original scene; the others spread over six.
    b->addCallbackType(i < 50 ? (i % 2 ? boxType : ballType) : CallbackType(2 + static_cast<unsigned>(i % kBodyTypes)));
    b->setPosition(dropAt(i));
    space.add(b);
  }
  Counter c;
  auto h = InteractionHandler::bind<&Counter::on>(&c);
  using E = InteractionEvent;
  using K = InteractionKind;
  std::vector<InteractionListener> ls = {
      {E::Begin, K::Collision, ballType, ground, h},          {E::Ongoing, K::Collision, ballType, ground, h},
      {E::End, K::Collision, ballType, ground, h},            {E::Begin, K::Collision, boxType, CallbackType::any(), h},
      {E::Ongoing, K::Collision, boxType, peg, h},            {E::End, K::Collision, CallbackType::any(), peg, h},
      {E::Begin, K::Collision, ballType, boxType, h},         {E::Ongoing, K::Sensor, sensorType, CallbackType::any(), h},
      {E::Begin, K::Sensor, ballType, sensorType, h},         {E::End, K::Collision, boxType, ground, h},
  };
  // Further rules of a game: mostly between types that meet rarely (8 .. 27), as a level's objects do.
  for (int i = 0; static_cast<int>(ls.size()) < listeners; ++i) {
    const E event = i % 3 == 0 ? E::Begin : i % 3 == 1 ? E::End : E::Ongoing;
    const K kind = i % 4 == 3 ? K::Sensor : K::Collision;
    const CallbackType a(8 + static_cast<unsigned>(i % 20));
    const CallbackType b = i % 5 == 0 ? ground : i % 5 == 1 ? CallbackType::any() : CallbackType(8 + static_cast<unsigned>((i * 7) % 20));
    ls.push_back({event, kind, a, b, h});
  }
  for (const auto& l : ls) space.addListener(l);
  for (int i = 0; i < kWarmUp; ++i) space.step(kStep);
  for (auto _ : state) space.step(kStep);
  state.counters["reports"] = static_cast<double>(c.n) / static_cast<double>(state.iterations() + kWarmUp);
}

void BareStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  cpSpace* space = cpSpaceNew();
  cpSpaceSetGravity(space, cpv(0, 980));
  cpSpaceSetIterations(space, 10);
  std::vector<cpBody*> bodies;
  std::vector<cpShape*> shapes;
  for (const Peg& p : pegs()) {
    cpBody* b = cpBodyNewStatic();
    std::vector<cpVect> v;
    for (auto q : outline(p.kind)) v.push_back(cpv(q.x, q.y));
    cpShape* s = cpPolyShapeNew(b, static_cast<int>(v.size()), v.data(), cpTransformIdentity, 0);
    cpShapeSetFriction(s, 1);
    cpBodySetPosition(b, cpv(p.x, p.y));
    cpSpaceAddBody(space, b);
    cpSpaceAddShape(space, s);
    bodies.push_back(b), shapes.push_back(s);
  }
  for (int i = 0; i < count; ++i) {
    cpBody* b;
    cpShape* s;
    if (i % 2) {
      b = cpBodyNew(900, cpMomentForBox(900, 30, 30));  // density 1, as in the layer
      s = cpBoxShapeNew(b, 30, 30, 0);
    } else {
      double m = 3.14159265358979 * 14 * 14;
      b = cpBodyNew(m, cpMomentForCircle(m, 0, 14, cpvzero));
      s = cpCircleShapeNew(b, 14, cpvzero);
    }
    cpShapeSetFriction(s, 1);
    physics::Vec2 at = dropAt(i);
    cpBodySetPosition(b, cpv(at.x, at.y));
    cpSpaceAddBody(space, b);
    cpSpaceAddShape(space, s);
    bodies.push_back(b), shapes.push_back(s);
  }
  for (int i = 0; i < kWarmUp; ++i) cpSpaceStep(space, kStep);
  for (auto _ : state) cpSpaceStep(space, kStep);
  for (cpShape* s : shapes) cpSpaceRemoveShape(space, s), cpShapeFree(s);
  for (cpBody* b : bodies) cpSpaceRemoveBody(space, b), cpBodyFree(b);
  cpSpaceFree(space);
}

void LayerStep(benchmark::State& state) { layerStep(state, false); }
void LayerStepGameMaterials(benchmark::State& state) { layerStep(state, true); }

void AddRemoveBody(benchmark::State& state) {
  using namespace physics;
  Space space;
  std::vector<BodyPtr> chain;
  for (int i = 0; i < 500; ++i) {  // the same 500 bodies either way, joined to the world or not
    BodyPtr b = Body::create();
    b->addCircle(5);
    b->setPosition({10.0 * i, 0});
    space.add(b);
    if (i < state.range(0)) space.add(PivotJoint::create(space.groundBody(), b, Vec2{10.0 * i, -10}));
    chain.push_back(b);
  }
  BodyPtr mover = Body::create();
  mover->addCircle(5);
  mover->setPosition({0, 500});
  for (auto _ : state) {
    space.add(mover);
    space.remove(mover);
  }
}

int iterationsFor(int bodies) { return bodies <= 50 ? 2000 : bodies <= 200 ? 1000 : 400; }

}  // namespace

BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond)->Arg(50)->Iterations(iterationsFor(50));
BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond)->Arg(200)->Iterations(iterationsFor(200));
BENCHMARK(BareStep)->Unit(benchmark::kMicrosecond)->Arg(800)->Iterations(iterationsFor(800));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({50, 10})->Iterations(iterationsFor(50));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({200, 10})->Iterations(iterationsFor(200));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({800, 10})->Iterations(iterationsFor(800));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({50, 50})->Iterations(iterationsFor(50));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({200, 50})->Iterations(iterationsFor(200));
BENCHMARK(LayerStep)->Unit(benchmark::kMicrosecond)->Args({800, 50})->Iterations(iterationsFor(800));
BENCHMARK(LayerStepGameMaterials)->Unit(benchmark::kMicrosecond)->Args({50, 10})->Iterations(iterationsFor(50));
BENCHMARK(AddRemoveBody)->Unit(benchmark::kNanosecond)->Arg(0)->Arg(500);
BENCHMARK_MAIN();
