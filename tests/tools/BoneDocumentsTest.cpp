// The game's bone animation documents as the level objects rely on them, and every state of
// each drawn by the engine's bone clips: every part there, each picture where its bone puts it.
#include <gtest/gtest.h>

#include <cairo.h>
#include <pugixml.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BoneSheet.h"
#include "runtime/AssetPaths.h"
#include "runtime/BitmapData.h"
#include "script/assets/Animations.h"
#include "tavik/platform/animation/TK_AnimationFactory.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/display/views/TK_View.h"
#include "tavik/platform/textures/TK_BmdAssets.h"

namespace {

const std::filesystem::path kDocuments = std::filesystem::path(RQ_SOURCE_DIR) / "assets" / "animations";
// The pose table is written in degrees while the parsed poses hold radians, so expected angles and
// their tolerance both go through this factor.
constexpr double kDeg = 3.141592653589793 / 180;

using KeyLengths = std::vector<unsigned>;

// What one animation state must contain. The key lengths of a bone add up to the state's frame
// count, and a key starts one frame after the lengths before it: the spring's 4, 10, 5, ... give
// starts at frames 1, 5, 15 and 20, and its total is 44. Anyone changing a length has to keep that
// sum equal to frames.
struct StateSpec {
  std::string name;
  unsigned frames;
  KeyLengths keys;                              // every bone's key lengths...
  // A bone listed here replaces the common list completely. The spring's base has the single key
  // {44}, so it holds one key for the whole state while the other five bones follow the ten-key
  // list. The empty default lets a state without exceptions leave the field out.
  std::map<std::size_t, KeyLengths> except{};   // ...but these bones' (by index)
};

// Bones are identified by their position in the list, because class names repeat: the spring has
// four SpringPusher bones. The indices in StateSpec::except, in kPoses and in legs() all refer to
// this order, so inserting or moving a bone shifts them too.
struct DocumentSpec {
  std::string name;
  std::vector<std::pair<std::string, std::string>> bones;  // class, kind; front to back
  std::vector<StateSpec> states;
};

// Shortens the entries of documents whose bones are all of kind Sprite; a document that also has
// MovieClip bones spells out its pairs.
std::vector<std::pair<std::string, std::string>> sprites(std::initializer_list<const char*> names) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char* n : names) out.emplace_back(n, "Sprite");
  return out;
}

// The table is built on the first call and shared by the tests afterwards, so the returned
// reference stays valid for the rest of the run.
const std::vector<DocumentSpec>& documents() {
  // Declared ahead of docs because its initializer copies them. In the web spider's lift the
  // twelve leg bones have keys at frames 1, 10, 20, 30 and 40, while the eyes and body (bones 12
  // and 13) have theirs at 1, 10 and 30; both lists come to 40 frames.
  static const KeyLengths legsLift{9, 10, 10, 10, 1}, swing{9, 20, 11};
  static const std::vector<DocumentSpec> docs = {
      {"spring",
       sprites({"SpringBase", "SpringTop", "SpringPusher", "SpringPusher", "SpringPusher", "SpringPusher"}),
       {{"base", 44, {4, 10, 5, 4, 4, 4, 4, 4, 4, 1}, {{0, {44}}}}}},
      {"spike",
       {{"SpikeThornR", "Sprite"}, {"SpikeThornL", "Sprite"}, {"SpikeThornR", "Sprite"}, {"SpikeThornL", "Sprite"},
        {"SpikeThornL", "Sprite"}, {"MonsterEaves", "MovieClip"}, {"MonsterMounth", "Sprite"},
        {"SpikeUpperBody", "Sprite"}, {"SpikeLowerBody", "Sprite"}},
       {{"idle", 50, {24, 25, 1}, {{8, {50}}}}}},
      {"spider",
       {{"SpiderLowerLegR", "Sprite"}, {"SpiderUpperLegR", "Sprite"}, {"SpiderLowerLegL", "Sprite"},
        {"SpiderUpperLegL", "Sprite"}, {"SpiderLowerLegL", "Sprite"}, {"SpiderUpperLegL", "Sprite"},
        {"MonsterEaves", "MovieClip"}, {"SpiderBody", "MovieClip"}, {"SpiderLowerLegL", "Sprite"},
        {"SpiderUpperLegL", "Sprite"}, {"SpiderLowerLegR", "Sprite"}, {"SpiderUpperLegR", "Sprite"},
        {"SpiderLowerLegR", "Sprite"}, {"SpiderUpperLegR", "Sprite"}},
       {{"run", 60, {14, 15, 15, 15, 1}}, {"stand", 40, {19, 20, 1}}, {"dead", 1, {1}}}},
      {"spiderOnWeb",
       {{"SpiderLowerLegR_S", "Sprite"}, {"SpiderUpperLegR", "Sprite"}, {"SpiderLowerLegR_S", "Sprite"},
        {"SpiderUpperLegR", "Sprite"}, {"SpiderLowerLegL_S", "Sprite"}, {"SpiderUpperLegL", "Sprite"},
        {"SpiderLowerLegL_S", "Sprite"}, {"SpiderUpperLegL", "Sprite"}, {"SpiderLowerLegL_S", "Sprite"},
        {"SpiderUpperLegL", "Sprite"}, {"SpiderLowerLegR_S", "Sprite"}, {"SpiderUpperLegR", "Sprite"},
        {"MonsterEaves", "MovieClip"}, {"SpiderBody", "MovieClip"}},
       {{"lift", 40, legsLift, {{12, swing}, {13, swing}}},
        {"fall", 17, {8, 8, 1}, {{12, {17}}, {13, {17}}}},
        {"dead", 1, {1}}}},
      {"spitter",
       {{"SpitterLowerLegR", "Sprite"}, {"SpitterUpperLegR", "Sprite"}, {"SpitterEye", "MovieClip"},
        {"SpitterNoozle", "Sprite"}, {"SpitterNose", "MovieClip"}, {"SpitterLowerLegR", "Sprite"},
        {"SpitterUpperLegR", "Sprite"}, {"SpitterBody", "MovieClip"}, {"SpitterLowerLegL", "Sprite"},
        {"SpitterLowerLegL", "Sprite"}, {"SpitterLegUpperL", "Sprite"}, {"SpitterLegUpperL", "Sprite"}},
       {{"idle", 60, {29, 31}, {{10, {60}}, {11, {60}}}},
        {"spit", 44, {13, 9, 21, 1}, {{3, {13, 9, 10, 11, 1}}, {4, {13, 9, 10, 11, 1}}, {10, {44}}, {11, {44}}}},
        {"dead", 1, {1}},
        {"idleV", 60, {29, 31}},
        {"spitV", 44, {13, 9, 21, 1}, {{3, {13, 9, 10, 11, 1}}, {4, {13, 9, 10, 11, 1}}}},
        {"deadV", 1, {1}}}},
      {"monsterWing",
       sprites({"BatWingLower", "BatWingUpper", "BatWingFinger", "BatWingFinger", "BatWingFinger", "BatWingMembrane"}),
       {{"Animation", 36, {5, 5, 6, 5, 5, 9, 1}}}},
  };
  return docs;
}

// Reads the named document from the source tree first and then asks the factory for it by the same
// name. Callers assert the result before using it, so a document that can't be found ends the test
// instead of dereferencing null.
std::shared_ptr<const tavik::TK_AnimationData> read(const std::string& name) {
  bone_sheet::readDocuments(kDocuments, {name});
  return tavik::TK_AnimationFactory::getAnimation(name);
}

// A pose the objects rely on: document, state, frame (from 1), bone, then x, y, r (degrees) and,
// when given, sx and sy.
struct PoseRow {
  std::string document;
  // State counts from 1 like frame, whereas bone is a plain index from 0. The test subtracts one
  // from the first two only.
  std::size_t state, frame, bone;
  // NAN means the value is not checked. The scales default to it, and a row may also put it in x,
  // y or r, as the web spider's swing rows do to pin down the rotation alone.
  double x, y, r, sx = NAN, sy = NAN;
};

// Most rows sit on frames where a key begins, so they check the authored values and not the blend
// between two keys. The spitter's nozzle in state 2 has lengths 13, 9, 10, 11, 1 and is therefore
// looked at on frames 14, 23, 33 and 44. If a key length changes in documents(), the frame numbers
// here have to move with it.
const std::vector<PoseRow> kPoses = {
    // spring: the plate's keys, the arms at rest, pressed and thrown
    {"spring", 1, 1, 0, 0, -8, 0, 1, 1},     {"spring", 1, 44, 0, 0, -8, 0},
    {"spring", 1, 1, 1, 0, -29.5, 0, 1, 1},  {"spring", 1, 5, 1, 0, -25.5, 0},   {"spring", 1, 15, 1, 0, -46.5, 0},
    {"spring", 1, 20, 1, 0, -29.5, 0},       {"spring", 1, 24, 1, 0, -37.5, 0},  {"spring", 1, 28, 1, 0, -29.5, 0},
    {"spring", 1, 32, 1, 0, -34.5, 0},       {"spring", 1, 36, 1, 0, -29.5, 0},  {"spring", 1, 40, 1, 0, -31.5, 0},
    {"spring", 1, 44, 1, 0, -29.5, 0},
    {"spring", 1, 1, 2, 0, -16, 104, 1, 1},  {"spring", 1, 1, 3, 0, -16, 76},    {"spring", 1, 1, 4, 0, -24, 104},
    {"spring", 1, 1, 5, 0, -24, 76},         {"spring", 1, 5, 2, 0, -14, 100},   {"spring", 1, 5, 3, 0, -14, 80},
    {"spring", 1, 5, 4, 0, -20, 100},        {"spring", 1, 5, 5, 0, -20, 80},    {"spring", 1, 15, 2, 0, -20, 121},
    {"spring", 1, 15, 3, 0, -21, 61},        {"spring", 1, 15, 4, 0, -37, 119},  {"spring", 1, 15, 5, 0, -37, 59},
    // spike: the top thorn, the right side thorn, eyes, mouth and body from rest to raised
    {"spike", 1, 1, 3, 0.85, -23.75, 0},     {"spike", 1, 25, 3, 1, -28.25, 3},
    {"spike", 1, 1, 0, 25.3, 8, 93, 0.9, 0.9}, {"spike", 1, 25, 0, 25.3, 5.8, 101, 0.9, 0.9},
    {"spike", 1, 1, 5, 0.7, -4, 0},          {"spike", 1, 25, 5, 0.7, -8, 0},    {"spike", 1, 1, 6, 1, 20.5, 0},
    {"spike", 1, 25, 6, 1, 19, 0},           {"spike", 1, 1, 7, 0, 23, 0, 1, 1}, {"spike", 1, 25, 7, 0, 23, 0, 1, 1.1},
    {"spike", 1, 50, 7, 0, 23, 0, 1, 1},
    // spider: first poses, the run's bob, the stand's rise, the dead pose
    {"spider", 1, 1, 0, 27.75, 3.2, -14.54, 1, 1}, {"spider", 1, 1, 1, 22, 16.05, -151},
    {"spider", 1, 1, 2, -21.1, 2.15, 13.22},       {"spider", 1, 1, 3, -16, 16.05, 154.4},
    {"spider", 1, 1, 4, -37.25, 6.2, 35.35},       {"spider", 1, 1, 5, -24, 12.05, 108.28},
    {"spider", 1, 1, 6, 2, -4, 0},                 {"spider", 1, 1, 7, 0, 0, 0},
    {"spider", 1, 1, 8, -35.6, -2.3, 58.44},       {"spider", 1, 1, 9, -28, 10, 142.39},
    {"spider", 1, 1, 10, 31.2, -0.9, -61},         {"spider", 1, 1, 11, 24, 12, -145},
    {"spider", 1, 1, 12, 31.3, 4.35, -38.6},       {"spider", 1, 1, 13, 18, 10, -108},
    {"spider", 1, 15, 7, 0, -2, 0},                {"spider", 1, 30, 7, 0, 0, 0},
    {"spider", 1, 45, 7, 0, -2, 0},                {"spider", 1, 15, 6, 2, -6, 0},
    {"spider", 1, 30, 6, 2, -4, 0},
    {"spider", 2, 1, 7, 0, 0, 0},                  {"spider", 2, 20, 7, 0, -3, 0},
    {"spider", 2, 20, 6, 2, -7, 0},
    {"spider", 3, 1, 7, 0, 6, 0},                  {"spider", 3, 1, 6, 2, 2, 0},
    {"spider", 3, 1, 0, 23.95, 6.35, -29.46},
    // spider on a web: first poses, the swing of the lift, the fall's still body
    {"spiderOnWeb", 1, 1, 0, -38.75, -12.6, 262},  {"spiderOnWeb", 1, 1, 1, -24.8, -6.2, 120},
    {"spiderOnWeb", 1, 1, 2, -33.35, -17.75, 226.93}, {"spiderOnWeb", 1, 1, 3, -19.55, -13, 114},
    {"spiderOnWeb", 1, 1, 4, 36.75, -13.05, 120.34}, {"spiderOnWeb", 1, 1, 5, 23.95, -5.9, 234.94},
    {"spiderOnWeb", 1, 1, 6, 33.6, -19.55, 151},   {"spiderOnWeb", 1, 1, 7, 20.7, -12.65, 236},
    {"spiderOnWeb", 1, 1, 8, 31.1, -20.5, 115.22}, {"spiderOnWeb", 1, 1, 9, 16.45, -18.4, 256.4},
    {"spiderOnWeb", 1, 1, 10, -28.6, -19.75, 189}, {"spiderOnWeb", 1, 1, 11, -14.05, -17.4, 105},
    {"spiderOnWeb", 1, 1, 12, 0, 11, 180, 1, 1},   {"spiderOnWeb", 1, 1, 13, 0.1, 6.1, 185, 1, 1},
    {"spiderOnWeb", 1, 10, 13, NAN, NAN, 179.01},  {"spiderOnWeb", 1, 30, 13, NAN, NAN, 191.5},
    {"spiderOnWeb", 1, 10, 12, NAN, NAN, 174.01},  {"spiderOnWeb", 1, 30, 12, NAN, NAN, 186.5},
    {"spiderOnWeb", 2, 1, 12, NAN, NAN, 180},      {"spiderOnWeb", 2, 17, 12, NAN, NAN, 180},
    {"spiderOnWeb", 2, 1, 13, NAN, NAN, 184.77},   {"spiderOnWeb", 2, 17, 13, NAN, NAN, 184.77},
    {"spiderOnWeb", 3, 1, 13, NAN, NAN, NAN, 0.93, 1},
    // spitter: first poses, the spit's nozzle and body, the turned vertical art, the dead pose
    {"spitter", 1, 1, 0, 24.9, 21.45, -30, 1, 1},  {"spitter", 1, 1, 1, 11.5, 26.75, -107},
    {"spitter", 1, 1, 2, -14.25, -5.15, 0},        {"spitter", 1, 1, 3, -44.5, 9, 0},
    {"spitter", 1, 1, 4, -25.35, 9.95, 0},         {"spitter", 1, 1, 5, 32.5, 13.5, -30},
    {"spitter", 1, 1, 6, 20.2, 21.1, -116.54},     {"spitter", 1, 1, 7, 0, 8.05, 0},
    {"spitter", 1, 1, 8, -16.45, 19.3, 30},        {"spitter", 1, 1, 9, -20.6, 13.7, 30},
    {"spitter", 1, 1, 10, -4, 28, 120},            {"spitter", 1, 1, 11, -8, 22.25, 120},
    {"spitter", 2, 14, 3, -28.1, -0.6, 9.37, 1, 1.29}, {"spitter", 2, 23, 3, -50.4, 7.1, -1.75, 1.27, 1.25},
    {"spitter", 2, 33, 3, -46, 8, -0.8, 0.92, 0.63},   {"spitter", 2, 44, 3, -44.5, 9, 0, 1, 1},
    {"spitter", 2, 14, 7, 6.2, 5.3, 9.37, 0.94, NAN}, {"spitter", 2, 23, 7, -5.35, 6.9, -1.56, NAN, 0.94},
    {"spitter", 2, 44, 7, 0, 8.05, 0, 1, 1},
    {"spitter", 4, 1, 3, -0.75, -35.15, 89.46},    {"spitter", 4, 1, 7, -0.05, 8, 90},
    {"spitter", 4, 1, 2, 13.15, -6.25, 90},        {"spitter", 4, 1, 8, -26.45, 19.3, 30},
    {"spitter", 3, 1, 7, NAN, NAN, NAN, 0.92, NAN}, {"spitter", 3, 1, 4, NAN, NAN, NAN, 0.62, NAN},
    {"spitter", 3, 1, 3, -34.75, NAN, NAN},        {"spitter", 6, 1, 3, NAN, -26.75, NAN},
    {"spitter", 6, 1, 7, NAN, NAN, NAN, 0.92, NAN}, {"spitter", 6, 1, 4, NAN, NAN, NAN, 0.62, NAN},
    // monsterWing: the rest pose and the top of the stroke
    {"monsterWing", 1, 1, 0, -20.6, -22.1, -4.77, 1, 1}, {"monsterWing", 1, 11, 0, -5.45, -29.75, 27.73},
    {"monsterWing", 1, 1, 5, -21.8, -15.25, -3.79, 0.88, 0.98},
};

// The key lengths of each part of each state, read straight from the document.
std::vector<std::vector<KeyLengths>> keyLengths(const std::string& name) {
  // Parses the file independently of the animation factory, so the authored keys are compared as
  // written. The nesting is root, state, part, key, and the result is indexed the same way:
  // [state][part] gives that part's list of "l" values in document order.
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file((kDocuments / (name + ".xml")).c_str())) << name;
  std::vector<std::vector<KeyLengths>> out;
  for (pugi::xml_node state : doc.document_element().children()) {
    out.emplace_back();
    for (pugi::xml_node part : state.children()) {
      out.back().emplace_back();
      for (pugi::xml_node key : part.children()) out.back().back().push_back(key.attribute("l").as_uint());
    }
  }
  return out;
}

}  // namespace

// Takes the start-up route through init() instead of read(): the text of each name must be
// non-empty before init() runs, and afterwards the factory must answer to each name that
// documents() lists.
TEST(BoneDocuments, StartUpReadsAllSixFromTheBuild) {
  for (const char* name : script::Animations::NAMES) EXPECT_FALSE(script::Animations::document(name).empty()) << name;
  script::Animations::init();
  for (const auto& spec : documents()) EXPECT_NE(tavik::TK_AnimationFactory::getAnimation(spec.name), nullptr);
}

TEST(BoneDocuments, HoldTheStatesBonesAndKeyLengthsTheObjectsPlay) {
  for (const auto& spec : documents()) {
    SCOPED_TRACE(spec.name);
    auto data = read(spec.name);
    ASSERT_TRUE(data);
    // The counts are fatal checks because the loops below index the parsed data by the positions
    // of the expected table; a shorter list would be read past its end.
    ASSERT_EQ(data->bones.size(), spec.bones.size());
    for (std::size_t b = 0; b < spec.bones.size(); ++b) {
      EXPECT_EQ(data->bones[b].name, spec.bones[b].first) << b;
      EXPECT_EQ(data->bones[b].type, spec.bones[b].second) << b;
    }
    ASSERT_EQ(data->states.size(), spec.states.size());
    // Key lengths come straight from the XML while names, kinds and frame totals come from the
    // parsed data, so the file and the parser's view of it are held against one table.
    const auto lengths = keyLengths(spec.name);
    for (std::size_t s = 0; s < spec.states.size(); ++s) {
      const StateSpec& st = spec.states[s];
      EXPECT_EQ(data->states[s]->name, st.name);
      EXPECT_EQ(data->states[s]->totalFrames(), st.frames) << st.name;
      ASSERT_EQ(lengths[s].size(), spec.bones.size()) << st.name;
      for (std::size_t b = 0; b < spec.bones.size(); ++b) {
        // A bone without an entry in except must match the state's common list, and one with an
        // entry must match that entry alone.
        auto it = st.except.find(b);
        EXPECT_EQ(lengths[s][b], it == st.except.end() ? st.keys : it->second) << st.name << " bone " << b;
      }
    }
  }
}

// Compares single parsed poses with kPoses. Nothing is drawn here, so a failure points at the
// document or its interpolation and not at rendering.
TEST(BoneDocuments, PlaceThePartsWhereTheObjectsExpectThem) {
  for (const PoseRow& row : kPoses) {
    SCOPED_TRACE(row.document + " state " + std::to_string(row.state) + " frame " + std::to_string(row.frame) +
                 " bone " + std::to_string(row.bone));
    auto data = read(row.document);
    ASSERT_TRUE(data);
    // The row counts from 1, so a state number equal to the size is the last valid one; the same
    // holds for the frame below.
    ASSERT_LE(row.state, data->states.size());
    const auto& frames = data->states[row.state - 1]->frames;
    ASSERT_LE(row.frame, frames.size());
    const tavik::BonePose& p = frames[row.frame - 1][row.bone];
    // The NAN test has to come first, since a comparison with NAN never holds and EXPECT_NEAR
    // would fail on a value the row leaves open.
    if (!std::isnan(row.x)) {
      EXPECT_NEAR(p.x, row.x, 0.01);
    }
    if (!std::isnan(row.y)) {
      EXPECT_NEAR(p.y, row.y, 0.01);
    }
    if (!std::isnan(row.r)) {
      // Angles are compared as stored, without wrapping by full turns: a row of 262 degrees is not
      // met by -98, although both look the same when drawn.
      EXPECT_NEAR(p.rotation, row.r * kDeg, 0.01 * kDeg);
    }
    if (!std::isnan(row.sx)) {
      EXPECT_NEAR(p.scaleX, row.sx, 0.001);
    }
    if (!std::isnan(row.sy)) {
      EXPECT_NEAR(p.scaleY, row.sy, 0.001);
    }
  }
}

namespace {

struct Vec {
  double x, y;
};

// Where a point of a part's own picture lands in the figure under the part's pose.
Vec place(const tavik::BonePose& p, Vec own) {
  // The order is scale, then rotate, then move to the bone's position. With y pointing down, a
  // positive angle turns clockwise on screen. The spring's bone 2 on frame 1 is at (0, -16) turned
  // by 104 degrees, so its point (0, -16.5) lands at about (16, -12).
  const double c = std::cos(p.rotation), s = std::sin(p.rotation);
  const double x = own.x * p.scaleX, y = own.y * p.scaleY;
  return {p.x + x * c - y * s, p.y + x * s + y * c};
}

double distance(Vec a, Vec b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// The four scissor arms move as one piece on every frame: the lower pair's upper ends meet the
// upper pair's lower ends, the lower ends stay on the base and the upper ends under the plate.
TEST(BoneDocuments, TheSpringsScissorArmsStayJoinedOnEveryFrame) {
  auto data = read("spring");
  ASSERT_TRUE(data);
  const auto& frames = data->states[0]->frames;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    const auto& pose = frames[f];
    // each arm's ends, the higher first
    auto ends = [&](std::size_t bone) {
      // The arm's joints lie 16.5 px on either side of its origin along its own y axis. Which of
      // them is higher depends on the tilt: at 104 degrees the point at -16.5 ends up at y -12 and
      // the other at y -20, while at 76 degrees it is the reverse. Sorting by y, smaller being
      // higher, gives top and bottom whatever the angle.
      Vec a = place(pose[bone], {0, -16.5}), b = place(pose[bone], {0, 16.5});
      return a.y < b.y ? std::pair{a, b} : std::pair{b, a};
    };
    const double plate = pose[1].y;  // the plate's face is 3.5 px above its origin, its bottom 6.5 px below
    std::vector<Vec> lowerTops, upperBottoms;
    // Bones 2 and 3 are the lower pair of arms and bones 4 and 5 the upper pair; bone 1 is the
    // plate that the upper pair carries. On frame 1 the lower arms run from y -12 to -20 and the
    // upper ones from -20 to -28, with the plate's origin at -29.5.
    for (std::size_t arm = 2; arm <= 5; ++arm) {
      auto [top, bottom] = ends(arm);
      if (arm <= 3) {
        lowerTops.push_back(top);
        EXPECT_GE(bottom.y, -14.5) << "arm " << arm << " leaves the base";
        EXPECT_LE(bottom.y, -9);
      } else {
        upperBottoms.push_back(bottom);
        EXPECT_GE(top.y, plate - 3.5) << "arm " << arm << " pokes through the plate";
        EXPECT_LE(top.y, plate + 5) << "arm " << arm << " comes away from the plate";
      }
    }
    for (const Vec& end : lowerTops) {
      // The arms of a pair cross, so a lower end may meet either upper arm. On frame 1 the top of
      // arm 2 is at about (-16, -20), which is the bottom of arm 5 and not of arm 4; taking the
      // nearer of the two avoids fixing the pairing.
      double nearest = std::min(distance(end, upperBottoms[0]), distance(end, upperBottoms[1]));
      EXPECT_LT(nearest, 2.0) << "the pairs come apart at (" << end.x << ", " << end.y << ")";
    }
  }
}

namespace {

// The knee of an upper leg and the foot of a lower leg in their pictures' own space.
const std::map<std::string, Vec> kKnee = {{"SpiderUpperLegR", {1.3, 14.5}}, {"SpiderUpperLegL", {-1.3, 14.5}},
                                          {"SpitterUpperLegR", {1.3, 14.5}}, {"SpitterLegUpperL", {-1.3, 14.5}}};
// Keyed by the bone's class name, with left and right mirrored in x. The lookups use at(), which
// throws for an unlisted name, so a leg given a new picture needs an entry here, or in kKnee for
// an upper leg.
const std::map<std::string, Vec> kFoot = {{"SpiderLowerLegR", {2, 33}},    {"SpiderLowerLegL", {-2, 33}},
                                          {"SpiderLowerLegR_S", {-4, 30}}, {"SpiderLowerLegL_S", {4, 30}},
                                          {"SpitterLowerLegR", {1, 19}},   {"SpitterLowerLegL", {-1, 19}}};

// (lower leg, upper leg) bone pairs of a figure.
std::vector<std::pair<std::size_t, std::size_t>> legs(const std::string& document) {
  // Pairs are given by index because leg names repeat within a figure. The spitter's left legs are
  // not adjacent: lower legs 8 and 9 come before upper legs 10 and 11. The spider skips 6 and 7,
  // its eyes and body, and the last return serves the web spider, whose legs fill bones 0 to 11.
  if (document == "spitter") return {{0, 1}, {5, 6}, {8, 10}, {9, 11}};
  if (document == "spider") return {{0, 1}, {2, 3}, {4, 5}, {8, 9}, {10, 11}, {12, 13}};
  return {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}};
}

}  // namespace

// On every frame of every state each lower leg hangs from its upper leg's knee (within the
// round ends of the two pictures), and the spider stands on its floor line, y 35, with a foot on
// each side, walking or standing.
TEST(BoneDocuments, LegsStayJoinedAndTheSpiderWalksOnItsFloor) {
  for (const std::string document : {"spider", "spiderOnWeb", "spitter"}) {
    auto data = read(document);
    ASSERT_TRUE(data);
    for (const auto& state : data->states) {
      for (std::size_t f = 0; f < state->frames.size(); ++f) {
        SCOPED_TRACE(document + " " + state->name + " frame " + std::to_string(f + 1));
        const auto& pose = state->frames[f];
        int plantedLeft = 0, plantedRight = 0;
        double lowest = -1e9;
        for (auto [lower, upper] : legs(document)) {
          // A lower leg's pose position is its hinge, so it should coincide with the knee carried
          // by the upper leg. On the spider's first run frame the knee of bone 1 comes out near
          // (27.9, 2.7) and bone 0 sits at (27.75, 3.2), about half a pixel apart.
          const Vec knee = place(pose[upper], kKnee.at(data->bones[upper].name));
          EXPECT_LT(distance(knee, {pose[lower].x, pose[lower].y}), 5.0) << "leg " << lower << " comes off its knee";
          const Vec foot = place(pose[lower], kFoot.at(data->bones[lower].name));
          // Larger y is lower on screen, so the maximum finds the deepest foot.
          lowest = std::max(lowest, foot.y);
          // A foot counts as planted within 3.5 px of the floor line, and the sign of its x picks
          // the side. In the same first run frame, bone 0 puts its foot near (38, 34.6), which is
          // a planted right foot.
          if (std::abs(foot.y - 35) < 3.5) ++(foot.x < 0 ? plantedLeft : plantedRight);
        }
        // The floor applies to the living spider alone; its dead state, the web spider and the
        // spitter are held only to the knee check above.
        if (document == "spider" && state->name != "dead") {
          EXPECT_GE(plantedLeft, 1) << "no left foot on the floor";
          EXPECT_GE(plantedRight, 1) << "no right foot on the floor";
          // The comparison yields 1 for the run and 0 otherwise, so running needs two planted feet
          // and standing needs three.
          EXPECT_GE(plantedLeft + plantedRight, 3 - (state->name == "run")) << "too few feet on the floor";
          EXPECT_LT(lowest, 38.5) << "a foot sinks through the floor";
        }
      }
    }
  }
}

namespace {

// Every part of one figure drawn alone on its stage.
class DrawnFigure {
 public:
  // The steps build on each other: the document is read in the initializer, the pictures are
  // rendered next, and the figure is created last. The 260 by 260 stage must match the bounds of
  // the pixel scan in the drawing test.
  explicit DrawnFigure(const std::string& name) : data(read(name)) {
    bone_sheet::renderBoneArt({name});
    figure = std::make_unique<bone_sheet::Figure>(name, 260, 260, 130, 150, 1, kBackground);
  }
  // Magenta fills the stage behind the part. drawn() measures against the same colour written out
  // as 255, 0, 255, so both have to change together.
  static constexpr std::uint32_t kBackground = 0xFF00FF;

  // Whether the stage pixel (x, y) shows something other than the background.
  static bool drawn(cairo_surface_t* s, int x, int y) {
    // Pixels outside the surface count as background, which lets callers probe around a point near
    // the border without checking it themselves.
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s)) return false;
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const std::uint32_t c = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
    const int r = static_cast<int>(c >> 16), g = static_cast<int>((c >> 8) & 0xFF), b = static_cast<int>(c & 0xFF);
    // Adds up the channel differences from the background and ignores faint smoothing at edges. A
    // pixel of (229, 0, 229) differs by 52 and counts as background, while (204, 0, 204) differs
    // by 102 and counts as drawn.
    return std::abs(r - 255) + g + std::abs(b - 255) > 60;
  }

  std::shared_ptr<const tavik::TK_AnimationData> data;
  std::unique_ptr<bone_sheet::Figure> figure;
};

// An opaque pixel of a picture's first frame near the middle of its rectangle, in the picture's
// own space (the texel's centre).
Vec opaquePoint(const std::string& picture) {
  // Searches the whole bitmap for the qualifying texel closest to the centre. The result stays NAN
  // when there is none, for instance in a picture under 3 px wide or high, and the caller has to
  // check for that.
  auto texture = tavik::TK_BmdAssets::getTextureByName(picture);
  const auto& bmd = *texture->bitmapData;
  const double cx = bmd.width() / 2.0, cy = bmd.height() / 2.0;
  Vec best{NAN, NAN};
  double bestD = 1e9;
  // Border texels are left out since their neighbourhood would reach outside the bitmap.
  for (int y = 1; y + 1 < bmd.height(); ++y)
    for (int x = 1; x + 1 < bmd.width(); ++x) {
      bool solid = true;  // the texel and its neighbours, so that smoothing keeps it opaque
      for (int dy = -1; dy <= 1 && solid; ++dy)
        for (int dx = -1; dx <= 1 && solid; ++dx) solid = (bmd.getPixel32(x + dx, y + dy) >> 24) == 0xFF;
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      if (solid && d < bestD) {
        bestD = d;
        // Adding the rectangle's corner turns bitmap coordinates into the picture's own space,
        // where the bone's origin is (0, 0). With a rectangle starting at x -10, texel 4 gives
        // -5.5, the half being the texel's centre.
        best = {texture->rect.x + x + 0.5, texture->rect.y + y + 0.5};
      }
    }
  return best;
}

}  // namespace

// Frames of every state drawn by the engine's bone clip, one part at a time: each part is there
// (drawn, nothing missing) and its picture lies where its bone's pose puts it.
TEST(BoneDocuments, EveryStateDrawsEachPartWhereItsBonePutsIt) {
  runtime::AssetPaths::setRootForTests(std::filesystem::path(RQ_SOURCE_DIR) / "assets");
  for (const auto& spec : documents()) {
    SCOPED_TRACE(spec.name);
    DrawnFigure drawn(spec.name);
    ASSERT_TRUE(drawn.data);
    auto& figure = *drawn.figure;
    ASSERT_EQ(figure.boneCount(), spec.bones.size());
    std::vector<Vec> probe;
    // One probe point per bone serves all states and frames, because it is fixed in the picture
    // and only the pose moves it.
    for (const auto& bone : drawn.data->bones) probe.push_back(opaquePoint(bone.name));
    for (std::uint32_t s = 1; s <= drawn.data->states.size(); ++s) {
      const auto& state = *drawn.data->states[s - 1];
      // Only a sample of frames is drawn, as each sampled frame is rendered again for each bone.
      for (std::uint32_t f : bone_sheet::sampleFrames(state.totalFrames(), 12)) {
        figure.show(s, f);
        for (std::size_t b = 0; b < figure.boneCount(); ++b) {
          SCOPED_TRACE(state.name + " frame " + std::to_string(f) + " bone " + std::to_string(b) + " " +
                       drawn.data->bones[b].name);
          // With the other bones hidden, anything on the stage must come from bone b. Otherwise an
          // overlapping neighbour could cover the probed spot and hide a missing or misplaced
          // part.
          for (std::size_t other = 0; other < figure.boneCount(); ++other) figure.bone(other).setVisible(other == b);
          cairo_surface_t* frame = figure.render();
          // Cairo requires a flush before a surface's pixel data is read directly, as drawn()
          // does.
          cairo_surface_flush(frame);
          int count = 0;
          for (int y = 0; y < 260; y += 2)
            for (int x = 0; x < 260; x += 2) count += DrawnFigure::drawn(frame, x, y);
          // The scan looks at every second pixel in both directions, a quarter of the stage, so at
          // least four of those samples must show the part.
          EXPECT_GT(count, 3) << "the part draws nothing";
          ASSERT_FALSE(std::isnan(probe[b].x)) << "the picture has no opaque middle";
          const Vec at = place(state.frames[f - 1][b], probe[b]);
          // Floor and not a plain cast, because a cast rounds towards zero: -0.4 would become
          // pixel 0, while floor gives -1, which drawn() treats as outside.
          const int px = static_cast<int>(std::floor(figure.originX() + at.x));
          const int py = static_cast<int>(std::floor(figure.originY() + at.y));
          bool hit = false;
          // One hit in the 3 by 3 block around the expected pixel is enough, which allows for
          // rounding and smoothing of the drawn picture.
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) hit = hit || DrawnFigure::drawn(frame, px + dx, py + dy);
          EXPECT_TRUE(hit) << "nothing drawn at (" << px << ", " << py << ")";
        }
      }
    }
    for (std::size_t b = 0; b < figure.boneCount(); ++b) figure.bone(b).setVisible(true);
  }
  runtime::AssetPaths::setRootForTests({});
}

// The review tool draws a sheet of every state of the six documents.
TEST(BoneDocuments, TheContactSheetShowsEveryState) {
  runtime::AssetPaths::setRootForTests(std::filesystem::path(RQ_SOURCE_DIR) / "assets");
  // The names come from the list the game itself uses, so a document added there is drawn here
  // too, while the expected height below is counted from documents().
  std::vector<std::string> names(script::Animations::NAMES.begin(), script::Animations::NAMES.end());
  bone_sheet::readDocuments(kDocuments, names);
  bone_sheet::renderBoneArt(names);
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "bone_sheet.png").string();
  std::string error;
  ASSERT_TRUE(bone_sheet::writeSheet(names, {4, 1}, path, error)) << error;
  // Reading the PNG back proves that a decodable image was written, not merely that the call
  // reported success. Cairo reports a failed load through the surface's status and not by
  // returning null, hence the status check.
  cairo_surface_t* sheet = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(sheet), CAIRO_STATUS_SUCCESS);
  int states = 0;
  for (const auto& spec : documents()) states += static_cast<int>(spec.states.size());
  // Requires more than 40 px of height per state, so a sheet that left out most of its rows would
  // fall short. The table's 15 states ask for over 600 px.
  EXPECT_GT(cairo_image_surface_get_height(sheet), states * 40);
  cairo_surface_destroy(sheet);
  runtime::AssetPaths::setRootForTests({});
}
