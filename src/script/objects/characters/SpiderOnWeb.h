#pragma once
#include <cstdint>

#include "runtime/Recyclable.h"
#include "script/objects/characters/Monster.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"

namespace script {

class Web;

// The hanging spider: the bone clip "spiderOnWeb" (its eyes blink, its body shows the horned
// frame) on a disc of radius 30 px (ENEMY, type "enemy") that only the velocity it sets moves.
// Always horned: the hero's landing never kills it. Between its lowest point, where it is placed,
// and its top point, (web height - 25) px above, it climbs at 120 px/s ("lift") and drops at
// 240 px/s ("fall"), the pose cross-fading over 12 ticks at each turn; it never passes either
// end. A dropping spider that the hero or a box touches turns back up at once. Its thread is a
// Web of its own in the spider's layer, its root ("length" x 35 + 15) px above the spider as
// placed, one piece for every 35 px of the spider's descent below its top point. A spider whose
// thread leaves no room to move (top point at or below its lowest point) hangs still. Level
// variables: length (pieces of 35 px, 0 to Web::MAX_LENGTH - 1), isLifted (start at the top
// point, dropping).
class SpiderOnWeb : public ObjectClass<SpiderOnWeb, Monster> {
 public:
  static constexpr const char* QUALIFIED_NAME = "script.objects.characters.SpiderOnWeb";
  static constexpr std::uint32_t LIFT = 1;
  static constexpr std::uint32_t FALL = 2;
  static constexpr double LIFT_SPEED = 120;
  static constexpr double FALL_SPEED = 240;
  static constexpr double RADIUS = 30;
  static constexpr std::uint32_t CHANGE_STATE_TIME = 12;
  static constexpr double START_LENGTH = 2;

  // A dropping spider turns back up; nothing otherwise.
  void collide();
  void heroContact(Hero&) override { collide(); }
  void boxContact() override { collide(); }

  double length() const { return length_; }
  // Stores the value (within 0 .. Web::MAX_LENGTH - 1), gives the web that many pieces rounded up
  // and puts its root (value x 35 + 15) px above the spider.
  void setLength(double pieces);
  // The spider's web, while it lives.
  Web* web() const;

  bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
  void createPhysic(const physics::BodyPtr& groundBody) override;
  void onObjectCreated() override;
  void update() override;
  const runtime::ClassInfo* getEditorPreview() const override;

  bool isLifted = false;
  // The top point and the lowest point of its path, whole px (fixed at creation).
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  tavik::TK_TavikClip* clip = nullptr;
  tavik::TK_ClipView* monsterBody = nullptr;

 protected:
  void resetFields() override;
  void createView() override;
  void onLifeEnd() override;

 private:
  double length_ = START_LENGTH;
  Web* web_ = nullptr;
  runtime::LifeToken webLife_;
};

}  // namespace script
