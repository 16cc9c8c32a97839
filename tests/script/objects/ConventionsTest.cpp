/*
 * Checks rules that hold across game object classes: the order of the class list, the loading of
 * level variables, the reuse of pooled objects, placeholders without bodies, sound signals and
 * body tags. Most tests open a small room through the shared fixture and look at the objects it
 * creates. The reuse tests end an object's life, create the same class again and compare
 * addresses, so the old life must be over before the new one begins.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "script/assets/Assets.h"
#include "script/objects/ObjectsFixture.h"
#include "script/objects/base/GameObjectWithSound.h"
#include "script/objects/gear/CheckPoint.h"
#include "script/objects/gear/Exit.h"
#include "script/objects/new_gear/Brick.h"
#include "script/objects/new_gear/Heart.h"
#include "script/objects/new_gear/SpringOnWheels.h"

namespace objects_test {
namespace {

using ConventionsTest = ObjectsTest;

TEST_F(ConventionsTest, ClassesAreListedByShortNameInTheOrderOfTheGameObjectsList) {
  std::vector<std::string> listed;
  for (const runtime::ClassInfo& info : script::ObjectClasses::gameObjects()) {
    listed.push_back(info.shortName);
  }
  // Walks the full name list and keeps the names that have a class. A class may therefore be
  // absent, but one out of order, listed twice or unknown to the list makes the two differ.
  std::vector<std::string> expected;
  for (std::string_view name : script::Assets::GAME_OBJECTS)
    if (std::find(listed.begin(), listed.end(), name) != listed.end()) expected.emplace_back(name);
  EXPECT_EQ(listed, expected);
  for (const char* name :
       {"Hero", "CheckPoint", "Star", "Exit", "Chest", "Saw", "Island", "Heart", "Brick", "SpringOnWheels"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
}

TEST_F(ConventionsTest, AVariableThatNamesNoPropertyIsTracedAndTheRestLoads) {
  // The bad variable comes before "active", so the check below also proves that a failure does not
  // end the loading of the same object.
  open({{"CheckPoint", 200, 385, variable("speed", "number", "3") + variable("active", "boolean", "1")},
        {"Exit", 450, 350, variable("stars", "string", "many")}});
  EXPECT_TRUE(find<script::CheckPoint>()->active());
  // A text that is no number leaves the default of 5 in place.
  EXPECT_EQ(find<script::Exit>()->stars(), 5u);
  const auto unable = std::count_if(traces.begin(), traces.end(),
                                    [](const std::string& t) { return t.find("Unable to set") != std::string::npos; });
  EXPECT_EQ(unable, 2);
}

TEST_F(ConventionsTest, APooledObjectStartsEachLifeWithItsClassDefaults) {
  open({{"CheckPoint", 200, 385, variable("active", "boolean", "1")},
        {"Exit", 450, 350, variable("stars", "number", "9")}});
  auto* cp = find<script::CheckPoint>();
  auto* exit = find<script::Exit>();
  // Moves the checkpoint away from its starting state, so that there is something for the next
  // life to reset.
  cp->activate();
  game->clear();
  open({{"CheckPoint", 200, 385}, {"Exit", 450, 350}});
  // The same address proves that the object was reused; without that the checks below would only
  // describe a fresh one.
  EXPECT_EQ(find<script::CheckPoint>(), cp);
  EXPECT_FALSE(cp->active());
  EXPECT_FALSE(cp->enableHotUpdate());
  EXPECT_EQ(cp->flag->currentFrame(), 1u);
  EXPECT_EQ(find<script::Exit>(), exit);
  EXPECT_EQ(exit->stars(), 5u);
  EXPECT_EQ(exit->fldStars->text(), "5");
  EXPECT_FALSE(exit->isOpened);
}

TEST_F(ConventionsTest, PlaceholdersShowAtMostAPictureAndHaveNoBody) {
  open({{"Heart", 200, 300}, {"Brick", 300, 300}, {"SpringOnWheels", 400, 300}});
  auto* heart = find<script::Heart>();
  ASSERT_NE(heart, nullptr);
  // The heart consists of a single picture, while the brick below has no child at all; both lack
  // bodies.
  EXPECT_EQ(heart->numChildren(), 1u);
  EXPECT_TRUE(heart->bodies.empty());
  EXPECT_EQ(heart->getEditorPreview()->shortName, "HeartSprite");
  auto* brick = find<script::Brick>();
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->numChildren(), 0u);
  EXPECT_TRUE(brick->bodies.empty());
}

// Adds nothing to its base, so the sound handling is tested without another class's behaviour.
class Noisy : public script::GameObjectWithSound {};

TEST_F(ConventionsTest, APositionalSoundIsRaisedWithTheObjectAndEachLifeHasAFreshSignal) {
  open({});
  auto* noisy = TK_GameObject::createObject<Noisy>();
  runtime::Point at{100, 100};
  game->core()->createObject(noisy, game->core()->getLayerByName("Dynamic_Back"), &at);
  std::vector<std::string> heard;
  // Held in a variable because the same callback is looked up again with has() after the object
  // has been reused.
  auto listener = tavik::TK_Signal<const script::SoundRecord&>::Callback::closure([&](const script::SoundRecord& r) {
    EXPECT_EQ(r.object, noisy);
    heard.push_back(r.soundClass);
  });
  noisy->onPlaySound().add(listener);
  noisy->playSoundEffect("BlowUp");
  EXPECT_EQ(heard, (std::vector<std::string>{"BlowUp"}));
  noisy->destructor();
  auto* again = TK_GameObject::createObject<Noisy>();
  EXPECT_EQ(again, noisy);
  EXPECT_FALSE(again->onPlaySound().has(listener));
  game->core()->createObject(again, game->core()->getLayerByName("Dynamic_Back"), &at);
  again->playSoundEffect("Spit");
  // Still 1: the sound of the second life must not reach a listener of the first, although both
  // lives share one address.
  EXPECT_EQ(heard.size(), 1u);
  again->destructor();
}

TEST_F(ConventionsTest, BodyTagsCarryTheCallbackTypesAndTheTypeName) {
  physics::BodyPtr body = physics::Body::create();
  script::tagBody(*body, {script::CallbackTypes::ENEMY, script::CallbackTypes::CAN_SWITCH}, "enemy");
  EXPECT_TRUE(body->hasCallbackType(script::CallbackTypes::ENEMY));
  EXPECT_TRUE(body->hasCallbackType(script::CallbackTypes::CAN_SWITCH));
  EXPECT_FALSE(body->hasCallbackType(script::CallbackTypes::HERO));
  EXPECT_EQ(script::bodyType(*body), "enemy");
  physics::BodyPtr plain = physics::Body::create();
  // An unknown type name reads back as an empty string, so code that compares type names finds no
  // match.
  script::tagBody(*plain, {script::CallbackTypes::EXIT}, "nonsense");
  EXPECT_EQ(script::bodyType(*plain), "");
}

}  // namespace
}  // namespace objects_test
