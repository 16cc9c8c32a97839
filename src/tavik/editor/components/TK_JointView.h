#pragma once
#include <cstdint>
#include <memory>

#include "runtime/Event.h"
#include "runtime/Sprite.h"
#include "tavik/platform/pools/Pooled.h"

namespace tavik {

class TK_GameObject;
class TK_Joint;

// The level editor's drawing of a joint: a dashed line between its two ends (to the pointer
// while the second end is not set) with a circle at each end. The game never makes one. Pooled:
// create() and dispose(); a view disposes itself when its joint raises "close". Held through
// std::shared_ptr like every display object.
class TK_JointView : public runtime::Sprite, public Pooled<TK_JointView, std::shared_ptr<TK_JointView>> {
 public:
  static constexpr double AXIS_RADIUS = 5;
  static constexpr std::uint32_t SELECTED_COLOR = 0xFF9900;
  static constexpr std::uint32_t WRONG_OUTER_COLOR = 0xF28969;
  static constexpr std::uint32_t WRONG_INNER_COLOR = 0xFFB09A;
  static constexpr std::uint32_t INNER_COLOR = 0xFFFFC4;
  static constexpr std::uint32_t OUTER_COLOR = 0xD1B951;
  static constexpr double INNER_THICKNESS = 2;
  static constexpr double OUTER_THICKNESS = 4;
  static constexpr double DASH_SIZE = 7;
  static constexpr double DASH_SPACING = 3;

  static std::shared_ptr<TK_JointView> create();
  // The view registered for the joint, or null.
  static TK_JointView* getView(const TK_Joint* joint);
  static bool existView(const TK_Joint* joint) { return getView(joint) != nullptr; }

  TK_JointView();

  // Keeps the joint, listens to its "close", makes the line and the axis circles, registers the
  // view and redraws when the first end is set.
  void setJoint(TK_Joint* joint);
  // A new joint with a generated id and name, whose first end is the object.
  void setFirstObject(TK_GameObject* object);
  // Completes the joint and redraws.
  void setSecondObject(TK_GameObject* object);
  void redraw(bool changeColor = false);
  bool selected() const { return _selected; }
  void setSelected(bool v);
  // Leaves its parent, stops listening, unregisters and returns to the pool.
  void dispose(runtime::Event* event = nullptr);

  TK_Joint* joint = nullptr;
  std::shared_ptr<runtime::Sprite> firstAxis;
  std::shared_ptr<runtime::Sprite> secondAxis;
  std::shared_ptr<runtime::Sprite> line;

 private:
  void onClose(runtime::Event& event);
  static std::shared_ptr<runtime::Sprite> makeAxis();

  bool _selected = false;
  runtime::EventListener closeListener_;
};

}  // namespace tavik
