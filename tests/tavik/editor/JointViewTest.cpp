#include "tavik/WorldFixture.h"
#include "tavik/editor/components/TK_JointView.h"
#include "tavik/platform/objects/TK_Joint.h"

namespace world_test {
namespace {

class JointViewTest : public WorldTest {};

TEST_F(JointViewTest, TheEditorViewDrawsTheJointBetweenItsEndsAndGoesWithIt) {
  auto* a = TK_GameObject::createObject<TestMarker>();
  auto* b = TK_GameObject::createObject<TestMarker>();
  for (auto* o : {a, b}) o->setLayer(core->findLayer("Dynamic_Back"));
  a->setPosition(100, 100);
  b->setPosition(100, 200);

  std::shared_ptr<TK_JointView> view = TK_JointView::create();
  view->setFirstObject(a);
  TK_Joint* joint = view->joint;
  ASSERT_TRUE(joint);
  EXPECT_EQ(TK_JointView::getView(joint), view.get());
  EXPECT_FALSE(view->secondAxis->visible());
  view->setSecondObject(b);
  EXPECT_TRUE(joint->complete());
  EXPECT_TRUE(view->secondAxis->visible());
  EXPECT_EQ(view->line->x(), 100);
  EXPECT_NEAR(view->line->rotation(), 90, 1e-9);  // straight down
  EXPECT_EQ(view->secondAxis->y(), 200);
  runtime::Rectangle drawn;
  ASSERT_TRUE(view->line->graphics().bounds(true, drawn));
  EXPECT_NEAR(drawn.width, 100 + 8, 1e-6);  // the length and the widest line's caps

  view->setSelected(true);
  ASSERT_TRUE(view->graphics().bounds(false, drawn));  // the selection circles on the view
  b->destructor();  // the joint closes, and its view goes with it
  EXPECT_TRUE(view->isPooled());
  EXPECT_EQ(TK_JointView::getView(joint), nullptr);
  a->destructor();
}

}  // namespace
}  // namespace world_test
