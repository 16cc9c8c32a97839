// Every registered level-object class through one life and into the next: made fresh, placed
// and run, taken from its pool again with each of its level variables set, run, streamed out and
// in, destroyed (twice), and taken once more, when it must be the fresh object again.
#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "script/objects/ObjectsFixture.h"
#include "script/objects/base/LevelObject.h"
#include "tavik/platform/camera/TK_ObjectsCamera.h"
#include "tavik/platform/math/TK_Math.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace objects_test {
namespace {

// A level variable as text; valueOf turns the value into the kind that type names.
struct Variable {
  std::string name, type, value;
};

// One class: its short name and a value other than the default for each of its level variables
// (its own and, where they matter, its bases').
struct ClassRow {
  // Serves as registry key, pool key and test name suffix, so it must be unique in the table and
  // made of letters, digits or underscores, as GoogleTest demands.
  std::string className;
  std::vector<Variable> variables;
};

// The one table: a new class adds its row here.
const ClassRow ROWS[] = {
    {"Tutorial", {{"sortingPriority", "number", "2"}}},
    {"Hero", {{"flipH", "boolean", "1"}, {"sortingPriority", "number", "7"}}},
    {"Spider",
     {{"hasHorns", "boolean", "1"},
      {"invertDirection", "boolean", "1"},
      {"enableMove", "boolean", "0"},
      {"leftEdge", "number", "40"},
      {"rightEdge", "number", "60"},
      {"enablePause", "boolean", "1"},
      {"minPause", "number", "5"},
      {"maxPause", "number", "3"},
      {"minDelay", "number", "1"},
      {"maxDelay", "number", "2"}}},
    {"SpiderOnWeb", {{"length", "number", "4.5"}, {"isLifted", "boolean", "1"}}},
    {"Spitter",
     {{"delay", "number", "5"},
      {"amount", "number", "3"},
      {"hasHorns", "boolean", "1"},
      {"isVertical", "boolean", "1"},
      {"spitAtStart", "boolean", "1"},
      {"noseSpikes", "boolean", "1"},
      {"flipV", "boolean", "1"}}},
    {"Bat",
     {{"hasHorns", "boolean", "1"},
      {"enableFlying", "boolean", "0"},
      {"verticalMode", "boolean", "1"},
      {"invertDirection", "boolean", "1"},
      {"flyingSpeed", "number", "75"},
      {"edgeDelay", "number", "25"},
      {"leftEdge", "number", "40"},
      {"rightEdge", "number", "60"}}},
    {"Spike", {{"sortingPriority", "number", "3"}}},
    {"SpikeBall",
     {{"maxSpeed", "number", "200"},
      {"reactionDelay", "number", "20"},
      {"useHotUpdate", "boolean", "1"},
      {"useHotAwake", "boolean", "0"},
      {"isSleeping", "boolean", "1"},
      {"useRespawn", "boolean", "1"},
      {"lockMoving", "boolean", "1"},
      {"hasHorns", "boolean", "0"}}},
    {"CheckPoint", {{"active", "boolean", "1"}}},
    {"Box", {{"sortingPriority", "number", "5"}, {"flipH", "boolean", "1"}}},
    {"Star", {{"enableHotUpdate", "boolean", "1"}}},
    {"Lever", {{"flip", "boolean", "1"}}},
    {"Button", {{"sortingPriority", "number", "3"}}},
    {"Key", {{"sortingPriority", "number", "3"}}},
    {"Door", {{"hasLock", "boolean", "1"}, {"opened", "boolean", "1"}, {"horisontal", "boolean", "1"}}},
    {"Elevator",
     {{"isLifted", "boolean", "1"},
      {"hasLever", "boolean", "1"},
      {"flipLever", "boolean", "1"},
      {"railToBack", "boolean", "1"},
      {"maxSpeed", "number", "70"},
      {"weight", "number", "4"},
      {"flipH", "boolean", "1"}}},
    {"Spring", {{"angle", "number", "30"}, {"power", "number", "700"}}},
    {"Exit", {{"stars", "number", "0"}}},
    {"Heart", {{"flipV", "boolean", "1"}}},
    {"Island",
     {{"maxSpeed", "number", "60"},
      {"edgeDelay", "number", "4"},
      {"invertDirection", "boolean", "1"},
      {"enableBraking", "boolean", "1"},
      {"leftEdge", "number", "200"},
      {"rightEdge", "number", "210"},
      {"isVertical", "boolean", "1"},
      {"enableMovement", "boolean", "1"}}},
    {"Cloud", {{"lifeTime", "number", "3"}, {"pauseTime", "number", "10"}}},
    {"Platform",
     {{"opened", "boolean", "0"}, {"autoHide", "boolean", "1"}, {"hideSpeed", "number", "20"}, {"flipH", "boolean", "1"}}},
    {"Saw", {{"active", "boolean", "0"}, {"maxSpeed", "number", "40"}, {"rightEdge", "number", "120"}}},
    {"Brick", {{"staticBounds", "boolean", "1"}}},
    {"SpringOnWheels", {{"autoSycnJoints", "boolean", "1"}}},
    {"Chest", {{"name", "string", "treasure"}}},
    {"LeftKeyTutorial", {{"enableTweener", "boolean", "1"}}},
};

// GoogleTest finds this through the namespace of ClassRow and prints the class name for a
// parameter, where it would otherwise dump the bytes of the struct.
void PrintTo(const ClassRow& row, std::ostream* out) { *out << row.className; }

// A boolean is true for any text but "0", so "false" would count as true. A number must parse,
// since std::stod throws on other text. Any other type passes through as a string.
tavik::PropertyValue valueOf(const Variable& v) {
  if (v.type == "boolean") return v.value != "0";
  if (v.type == "number") return std::stod(v.value);
  return v.value;
}

// What can be seen of an object from outside: its engine flags, its view tree and its bodies.
std::string describeView(TK_View& view) {
  std::ostringstream out;
  // Six significant digits hide rounding noise when two descriptions are compared: 300.00001
  // prints as 300. The type name differs between compilers, which does no harm because both texts
  // come from the same run.
  out << std::setprecision(6) << typeid(view).name() << " at " << view.x() << "," << view.y() << " scale "
      << view.scaleX() << "," << view.scaleY() << " turn " << view.rotation() << " alpha " << view.alpha()
      << (view.visible() ? "" : " hidden");
  if (auto* container = dynamic_cast<TK_ViewContainer*>(&view)) {
    out << " [";
    // Children are written in their list order, so a view tree rebuilt in another order counts as
    // a difference.
    for (TK_View* child : container->children()) out << describeView(*child) << "; ";
    out << "]";
  }
  return out.str();
}

// Puts the state into one text, so that two lives compare with a single string equality and a
// failure shows both sides. The generation is left out on purpose of that comparison, since it
// rises with each destruction and would make every life differ.
std::string describe(TK_GameObject& o) {
  std::ostringstream out;
  out << std::setprecision(6) << o.type << " " << o.className << " '" << o.name() << "' update " << o.enableUpdate
      << " hot " << o.enableHotUpdate() << " tweener " << o.enableTweener << " staticBounds " << o.staticBounds
      << " sync " << o.autoSycnJoints << " priority " << o.sortingPriority << " flips " << o.flipH() << o.flipV()
      << " pivot " << o.editorPivot.x << "," << o.editorPivot.y << " shown " << o.onTheStage() << " related "
      << (o.relationships ? o.relationships->size() : 0) << "\n  view " << describeView(o);
  if (auto* physic = dynamic_cast<TK_PhysicObject*>(&o)) {
    out << "\n  physics " << physic->enablePhysics() << " joints " << physic->joints.size();
    for (const physics::BodyPtr& b : physic->bodies) {
      // Body positions are written relative to the object, so a body that has drifted from its
      // object shows up as an offset.
      out << "\n  body types " << b->callbackTypes() << " at " << b->position().x - o.x() << ","
          << b->position().y - o.y() << " speed " << b->velocity().x << "," << b->velocity().y << " in space "
          << b->inSpace() << " shapes";
      for (const auto& shape : b->shapes()) out << " " << shape->sensor();
    }
  }
  return out.str();
}

// Runs once for each row of the table. take makes or reuses an object, place brings it into the
// world, and playedLife does the latter and describes the result after some play.
class ObjectClassesTest : public ObjectsTest, public ::testing::WithParamInterface<ClassRow> {
 protected:
  const runtime::ClassInfo& classInfo() {
    // The result is kept in the fixture so that the returned reference stays valid after the call.
    // A row whose class is not registered ends its test with the class name in the message.
    info_ = script::ObjectClasses::find(GetParam().className);
    if (!info_) throw std::runtime_error("no class " + GetParam().className);
    return *info_;
  }
  // Each life draws the same random numbers.
  TK_GameObject* take(bool fresh) {
    // Restarted before the object is made, so that random numbers drawn during creation repeat as
    // well as those drawn in play.
    TK_Math::restartRandom();
    TK_GameObject::enablePooling = !fresh;
    TK_GameObject* object = TK_GameObject::createObject(classInfo());
    // Pooling is off for the creation alone. It has to be on again when the object is destroyed,
    // or the next take could not get the same object back.
    TK_GameObject::enablePooling = true;
    return object;
  }
  // Into the world at (300, 300) of the shown room, with the level variables when asked.
  void place(TK_GameObject* object, bool withVariables) {
    TK_Layer* layer = game->core()->getLayerByName("Dynamic_Front");
    // The name is part of the description, so each life starts with an empty one. This comes
    // before the variables because the Chest row sets a variable called name.
    object->setName("");
    object->setLayer(layer);
    object->setPosition(300, 300);
    if (withVariables) {
      // setProperty reports whether it accepted the variable, so a misspelt name in the table
      // fails here and is printed.
      for (const Variable& v : GetParam().variables) EXPECT_TRUE(object->setProperty(v.name, valueOf(v))) << v.name;
    }
    runtime::Point at{300, 300};
    game->core()->createObject(object, layer, &at);
  }
  // Placed, then 10 ticks of play.
  std::string playedLife(TK_GameObject* object) {
    place(object, false);
    ticks(10);
    return describe(*object);
  }

  std::optional<runtime::ClassInfo> info_;
};

TEST_P(ObjectClassesTest, AClassStartsEveryLifeAsAFreshObjectAndNothingOfAnEndedLifeRuns) {
  open({});
  // A fresh object, its first life.
  TK_GameObject* fresh = take(true);
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(dynamic_cast<script::LevelObject*>(fresh), nullptr) << "derives through ObjectClass";
  // Described before it is placed, to be compared with the reused object at the same point,
  // straight out of take.
  const std::string freshMade = describe(*fresh);
  const std::string freshPlayed = playedLife(fresh);
  // This is an ordinary method that ends the object's life in the game and puts it into its pool.
  // The memory stays, which is why the pointer can still be compared further down.
  fresh->destructor();

  // From its pool: every level variable set, played, streamed out and in again.
  TK_GameObject* object = take(false);
  ASSERT_EQ(object, fresh) << "the pool hands the object back";
  // The variables are set in this life to dirty the object; the last life is played without them
  // and must show no trace of their values.
  place(object, true);
  ticks(5);
  game->core()->camera->objectsCamera->forcedRedraw();
  ticks(5);
  if (!object->enableHotUpdate()) {
    EXPECT_TRUE(object->onTheStage()) << "streamed in again";
  }

  int oldLifeCalls = 0;
  // One timeout sits in the object's own pool, the other in the game's tweener with the object as
  // its source. Destroying the object must drop both, so the shared counter stays at 0 through the
  // ticks that follow.
  object->tweenPool()->addTimeout(2, [&] { ++oldLifeCalls; });
  game->tweener.addTimeoutFrom(object, 2, [&] { ++oldLifeCalls; });
  // The token, the generation and the pool length are read while the object is alive, as the
  // baseline for the checks after its destruction.
  runtime::LifeToken life = dynamic_cast<script::LevelObject*>(object)->life();
  const std::uint32_t generation = object->generation();
  const std::size_t pooled = TK_GameObject::poolLength(GetParam().className);

  object->destructor();
  EXPECT_TRUE(object->isDestroyed());
  EXPECT_EQ(object->generation(), generation + 1);
  EXPECT_FALSE(life.alive());
  EXPECT_EQ(TK_GameObject::poolLength(GetParam().className), pooled + 1);
  object->destructor();  // a second call does nothing
  EXPECT_EQ(object->generation(), generation + 1);
  // Still one more than before, not two: an object filed twice could be handed out to two owners
  // at once.
  EXPECT_EQ(TK_GameObject::poolLength(GetParam().className), pooled + 1);
  ticks(5);
  EXPECT_EQ(oldLifeCalls, 0);

  // Taken again: the state of the fresh object, made and played alike.
  TK_GameObject* again = take(false);
  // It must be the very same object, since a newly built one would match the fresh description
  // without proving that anything was reset.
  ASSERT_EQ(again, fresh);
  EXPECT_EQ(describe(*again), freshMade);
  // Both lives ran from the same random start, in the same place and for the same ten ticks, so
  // their descriptions must match to the last character.
  EXPECT_EQ(playedLife(again), freshPlayed);
  again->destructor();
}

std::string rowName(const ::testing::TestParamInfo<ClassRow>& info) { return info.param.className; }

// Each row becomes a test of its own, so a failing class is named in the test list and does not
// stop the others.
INSTANTIATE_TEST_SUITE_P(Classes, ObjectClassesTest, ::testing::ValuesIn(ROWS), rowName);

using ClassTableTest = ObjectsTest;

// Guards the table from the registry's side: a class registered without a row fails here. The
// opposite case, a row without a registered class, fails in classInfo.
TEST_F(ClassTableTest, EveryRegisteredLevelObjectClassHasARowAndItsBaseFromItsType) {
  for (const runtime::ClassInfo& info : script::ObjectClasses::gameObjects()) {
    if (!info.factoryAs<TK_GameObject::Factory>()) continue;  // backgrounds
    EXPECT_TRUE(std::any_of(std::begin(ROWS), std::end(ROWS),
                            [&](const ClassRow& row) { return row.className == info.shortName; }))
        << info.shortName << " has no row";
  }
  // These samples cover a base among the gear, one among the characters and one that is the
  // engine's own physics object.
  EXPECT_EQ(script::ObjectClasses::find("Box")->baseName, "script.objects.gear.base.PushedObject");
  EXPECT_EQ(script::ObjectClasses::find("SpikeBall")->baseName, "script.objects.characters.Monster");
  EXPECT_EQ(script::ObjectClasses::find("Spring")->baseName, TK_PhysicObject::QUALIFIED_NAME);
  EXPECT_EQ(script::ObjectClasses::find("Spring")->qualifiedName, "script.objects.gear.Spring");
  EXPECT_FALSE(script::ObjectClasses::find("Bullet")) << "made only by spitters";
  EXPECT_FALSE(script::ObjectClasses::find("Web")) << "made only by its spider";
}

}  // namespace
}  // namespace objects_test
