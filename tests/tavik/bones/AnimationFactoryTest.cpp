/*
 * Turns small inline XML documents into frame-by-frame poses and compares them with numbers worked
 * out by hand. Most tests go through `read`, which parses under one fixed name, and then through
 * `xs`, which pulls one bone's x out of every frame; the error table goes through `message`, which
 * turns the exception into text. The registry that parsing fills outlives each test, so the
 * registry test uses a name of its own. The last test builds its poses from an art clip instead
 * and has to set up the asset root and the class resolver before it looks the class up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/AssetPaths.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Errors.h"
#include "runtime/Log.h"
#include "runtime/VectorClip.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"

using tavik::TK_AnimationData;
using tavik::TK_AnimationFactory;

namespace {

// Documents give rotations in degrees and parsed poses hold radians, so expected angles are
// multiplied by this: 90 becomes about 1.5708.
constexpr double kRad = 3.141592653589793 / 180;

// The x of bone `bone` on every frame of state `state` (from 1).
std::vector<double> xs(const TK_AnimationData& data, std::size_t state, std::size_t bone = 0) {
  // `state` counts from 1 and the vector from 0, hence the subtraction below. A state or bone out
  // of range makes at() throw, which fails the test instead of reading past the end.
  std::vector<double> out;
  for (const auto& frame : data.states.at(state - 1)->frames) out.push_back(frame.at(bone).x);
  return out;
}

// Each successful call replaces the animation filed under "test" before it; the returned shared
// pointer keeps the caller's data alive all the same.
std::shared_ptr<const TK_AnimationData> read(const std::string& text, double scale = 1) {
  return TK_AnimationFactory::parseFromXML("test", text, scale);
}

// A document that parses after all gives "(no error)", which contains none of the expected texts,
// so the search in the error table fails and prints it. Exceptions of other types pass through and
// fail the test.
std::string message(const std::string& text) {
  try {
    read(text);
  } catch (const runtime::Error& e) {
    return e.what();
  }
  return "(no error)";
}

}  // namespace

TEST(AnimationFactory, KeysBlendLinearlyOverTheirLengthsAndTheLastTowardsTheFirst) {
  auto data = read(R"(<animation>
    <state name="a" l="5"><Part type="Sprite">
      <key l="2" x="0"/><key l="2" x="10"/><key l="1" x="20"/></Part></state>
    <state name="b" l="8"><Part type="Sprite"><key l="4" x="0"/><key l="4" x="8"/></Part></state>
  </animation>)");
  // Frame i of a key of length l stands i/l of the way to the next key. Key 0 gives 0 and 5, key 1
  // gives 10 and 15, and the last key has one frame, so it shows its own 20 and no blend.
  EXPECT_EQ(xs(*data, 1), (std::vector<double>{0, 5, 10, 15, 20}));
  // The last key has 8 as its value and the first key's 0 as its target, so its four frames step
  // down by 2: 8, 6, 4, 2. The state can then loop without a jump.
  EXPECT_EQ(xs(*data, 2), (std::vector<double>{0, 2, 4, 6, 8, 6, 4, 2}));
}

TEST(AnimationFactory, AllFiveValuesBlendOnTheRawNumbers) {
  // 170 to -170 degrees turns through 0, the long way.
  auto data = read(R"(<animation><state name="s" l="3"><P type="Sprite">
      <key l="2" x="0" y="10" r="170" sx="1" sy="0.5"/><key l="1" x="4" y="0" r="-170" sx="2" sy="1.5"/>
    </P></state></animation>)");
  // Frame 1 is halfway through the first key's two frames, so each value is the mean of the two
  // keys: x (0 + 4) / 2 = 2, y (10 + 0) / 2 = 5, rotation (170 - 170) / 2 = 0.
  const auto& mid = data->states[0]->frames[1][0];
  EXPECT_DOUBLE_EQ(mid.x, 2);
  EXPECT_DOUBLE_EQ(mid.y, 5);
  EXPECT_NEAR(mid.rotation, 0, 1e-12);
  EXPECT_DOUBLE_EQ(mid.scaleX, 1.5);
  EXPECT_DOUBLE_EQ(mid.scaleY, 1);
  // The second key is one frame long and shows its own value. The negative angle stays negative
  // here, unlike in a sampled clip.
  EXPECT_NEAR(data->states[0]->frames[2][0].rotation, -170 * kRad, 1e-12);
}

TEST(AnimationFactory, BonesComeFromTheFirstStateOnly) {
  auto data = read(R"(<animation>
    <state name="run" l="2">
      <Body type="Sprite"><key x="3" y="4" r="90" sx="0.5" sy="2"/></Body>
      <Leg type="MovieClip"><key x="1"/></Leg>
      <Leg type="Sprite"><key x="2"/></Leg>
    </state>
    <state name="dead" l="1">
      <Body type="MovieClip"><key/></Body><Leg type="Sprite"><key/></Leg><Leg type="Other"><key/></Leg>
    </state>
  </animation>)",
                   2);
  // Bones follow the order of the elements in the first state, and that index also picks the pose
  // inside every frame.
  ASSERT_EQ(data->bones.size(), 3u);
  EXPECT_EQ(data->bones[0].name, "Body");
  EXPECT_EQ(data->bones[0].type, "Sprite");  // later states' types are not read
  EXPECT_EQ(data->bones[1].type, "MovieClip");
  EXPECT_EQ(data->bones[2].name, "Leg");  // a repeated class is a bone of its own
  // Starting poses as written (not scaled), rotation in radians.
  EXPECT_EQ(data->bones[0].data.x, 3);
  EXPECT_EQ(data->bones[0].data.y, 4);
  EXPECT_DOUBLE_EQ(data->bones[0].data.rotation, 90 * kRad);
  EXPECT_EQ(data->bones[0].data.scaleX, 0.5);
  EXPECT_EQ(data->bones[0].data.scaleY, 2);
  // Poses scaled in x and y only; a single key holds on every frame.
  EXPECT_EQ(xs(*data, 1, 0), (std::vector<double>{6, 6}));
  // The scale argument is 2, so y 4 becomes 8, while scaleX below keeps the 0.5 that was written.
  EXPECT_EQ(data->states[0]->frames[1][0].y, 8);
  EXPECT_EQ(data->states[0]->frames[1][0].scaleX, 0.5);
  EXPECT_EQ(xs(*data, 1, 2), (std::vector<double>{4, 4}));

  // The second state is accepted even though its last part has the type "Other"; in a first state
  // an unknown type is an error, as the "Picture" row further down shows.
  ASSERT_EQ(data->states.size(), 2u);
  // States read from XML have 0 here, while the state sampled from an art clip in the last test
  // has 1.
  EXPECT_EQ(data->states[1]->firstFrame, 0);
  EXPECT_EQ(data->states[1]->totalFrames(), 1u);
  EXPECT_EQ(data->states[1]->toString(), "[TK_TavikClipState] dead");
}

TEST(AnimationFactory, OddKeyListsFollowTheSoundReading) {
  struct Case {
    const char* keys;
    int frames;
    std::vector<double> want;
  };
  // Second row: three keys of one frame each fill frames 0 to 2, and frame 3 takes key 3 % 3 = 0,
  // so x is 0 again. Third row: 2.9 becomes 2, giving 0 and 5 before the next key's 10.
  const std::vector<Case> cases = {
      // A state of one frame holds key 0.
      {R"(<key l="3" x="7"/><key l="3" x="1"/>)", 1, {7}},
      // Lengths below 1 (and missing) count as 1.
      {R"(<key l="0" x="0"/><key l="-4" x="10"/><key x="20"/>)", 4, {0, 10, 20, 0}},
      // Fractional lengths are cut to whole frames.
      {R"(<key l="2.9" x="0"/><key l="1" x="10"/>)", 3, {0, 5, 10}},
      // Keys that end early run on modulo their count.
      {R"(<key l="1" x="0"/><key l="1" x="10"/>)", 5, {0, 10, 0, 10, 0}},
  };
  for (const Case& c : cases) {
    // The state's own length comes from `frames`, independent of the key lengths, so a row can
    // make the keys too short or too long for it.
    auto data = read(std::string(R"(<animation><state name="s" l=")") + std::to_string(c.frames) +
                     R"("><P type="Sprite">)" + c.keys + "</P></state></animation>");
    EXPECT_EQ(xs(*data, 1), c.want) << c.keys;
  }
}

TEST(AnimationFactory, RegistryReplacesByNameAndEarlierHoldersKeepTheirData) {
  // Asking for an unknown name is not an error; callers have to check for null.
  EXPECT_EQ(TK_AnimationFactory::getAnimation("never read"), nullptr);
  auto first = TK_AnimationFactory::parseFromXML(
      "swap", std::string_view(R"(<animation><state name="a" l="1"><P type="Sprite"><key x="1"/></P></state></animation>)"));
  EXPECT_EQ(TK_AnimationFactory::getAnimation("swap"), first);
  auto second = TK_AnimationFactory::parseFromXML(
      "swap", std::string_view(R"(<animation><state name="b" l="2"><P type="Sprite"><key x="2"/></P></state></animation>)"));
  EXPECT_EQ(TK_AnimationFactory::getAnimation("swap"), second);
  // The registry and the callers share ownership, so replacing the entry leaves data that is still
  // held unchanged.
  EXPECT_EQ(first->states[0]->name, "a");
  EXPECT_EQ(xs(*first, 1), (std::vector<double>{1}));

  // A broken document leaves the registered animation alone.
  EXPECT_THROW(TK_AnimationFactory::parseFromXML("swap", std::string_view("<animation/>")), runtime::Error);
  // The parse above throws before it touches the entry, so a failed reload keeps the last good
  // animation in use.
  EXPECT_EQ(TK_AnimationFactory::getAnimation("swap"), second);
}

TEST(AnimationFactory, BrokenDocumentsGiveClearErrorsNamingTheElement) {
  // A part that is valid by itself: a key needs no attributes. Rows built from it therefore fail
  // only for the reason they are meant to show.
  const std::string part = R"(<P type="Sprite"><key/></P>)";
  struct Case {
    std::string text;
    std::string want;
  };
  // States, parts and keys are counted from 1 in the messages, so the bad r on the second key is
  // reported as key 2.
  const std::vector<Case> cases = {
      {"", "animation \"test\": XML error"},
      {"<animation><state", "animation \"test\": XML error"},
      {"<animation/>", "animation \"test\": <animation>: the animation has no state"},
      {"<animation><state name=\"run\">" + part + "</state></animation>",
       "animation \"test\": state 1 \"run\": attribute l (the frame count) is missing"},
      {"<animation><state name=\"run\" l=\"0\">" + part + "</state></animation>", "state 1 \"run\": the state has no frames"},
      {"<animation><state name=\"run\" l=\"many\">" + part + "</state></animation>",
       "state 1 \"run\": attribute l is not a number: \"many\""},
      {"<animation><state name=\"run\" l=\"100000\">" + part + "</state></animation>", "the state is too long"},
      {R"(<animation><state name="run" l="2"><Body type="Sprite"/></state></animation>)",
       "state 1 \"run\", part 1 <Body>: the part has no key"},
      {R"(<animation><state name="run" l="2"><Body type="Picture"><key/></Body></state></animation>)",
       "part 1 <Body>: type must be \"Sprite\" or \"MovieClip\", not \"Picture\""},
      {R"(<animation><state name="run" l="2"><Body type="Sprite"><key/><key x="1" r="left"/></Body></state></animation>)",
       "state 1 \"run\", part 1 <Body>, key 2: attribute r is not a number: \"left\""},
      {"<animation><state name=\"run\" l=\"2\">" + part + part + "</state><state name=\"dead\" l=\"1\">" + part +
           "</state></animation>",
       "state 2 \"dead\": the state has 1 parts where the first state has 2"},
      {"<animation><state name=\"run\" l=\"2\">" + part +
           R"(</state><state name="dead" l="1"><Q type="Sprite"><key/></Q></state></animation>)",
       "state 2 \"dead\", part 1 <Q>: the first state has <P> in this place"},
  };
  // Only a substring is looked for, which lets a row leave out the path in front, as "the state is
  // too long" does.
  for (const Case& c : cases) EXPECT_NE(message(c.text).find(c.want), std::string::npos) << message(c.text);

  // The caller's document name is used when given.
  try {
    TK_AnimationFactory::parseFromXML("spider", std::string_view("<animation/>"), 1, "spider.xml");
    FAIL();
  } catch (const runtime::Error& e) {
    // The whole text is compared here: the given name replaces the entire animation "..." prefix,
    // not just the quoted part.
    EXPECT_EQ(std::string(e.what()), "spider.xml: <animation>: the animation has no state");
  }
}

TEST(AnimationFactory, SamplesAnArtClipWhosePartsNameItsBones) {
  runtime::AssetPaths::setRootForTests(RQ_FIXTURES_DIR "/scene");
  runtime::VectorClip::installClassResolver();
  std::vector<std::string> traces;
  // The sink writes into a local vector, so the earlier sink has to be back in place before that
  // vector goes away.
  auto old = runtime::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
  const runtime::ClassInfo* figure = runtime::ClassRegistry::instance().findQualified("SceneFigure");
  ASSERT_NE(figure, nullptr);
  // Sampling happens while the fixture root is set; the checks after the reset read only the
  // finished data.
  auto data = TK_AnimationFactory::parseFromMovieClip("sampled", *figure);
  runtime::setTraceSink(old);
  runtime::AssetPaths::setRootForTests({});

  EXPECT_EQ(TK_AnimationFactory::getAnimation("sampled"), data);
  // From the topmost part down; an id naming no symbol is reported and skipped, unnamed parts ignored.
  ASSERT_EQ(data->bones.size(), 2u);
  EXPECT_EQ(data->bones[0].name, "SceneArm");
  EXPECT_EQ(data->bones[1].name, "SceneBody");
  EXPECT_EQ(data->bones[0].type, "Sprite");
  // Stops the test here if nothing was traced, since indexing an empty vector below would be
  // undefined.
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces[0], "Error: NoSuchSymbol");
  // Negative rotations are raised by a turn.
  EXPECT_NEAR(data->bones[0].data.rotation, 270 * kRad, 1e-9);
  EXPECT_NEAR(data->bones[0].data.scaleX, 0.5, 1e-9);
  EXPECT_NEAR(data->bones[0].data.scaleY, 2, 1e-9);

  ASSERT_EQ(data->states.size(), 1u);
  const auto& state = *data->states[0];
  EXPECT_EQ(state.totalFrames(), 3u);
  EXPECT_EQ(state.firstFrame, 1);
  EXPECT_EQ(state.name, "SceneFigure");
  // Both indexes count from 0: frames[1][0] is SceneArm on the second frame and frames[1][1] is
  // SceneBody on the same one.
  EXPECT_NEAR(state.frames[1][0].rotation, 30 * kRad, 1e-9);
  EXPECT_NEAR(state.frames[1][1].x, 2, 1e-9);
  // A bone missing from a frame keeps its pose before.
  EXPECT_NEAR(state.frames[2][1].y, 12, 1e-9);
  EXPECT_NEAR(state.frames[2][0].x, 21, 1e-9);
}
