/*
 * Ties two game objects together and keeps a process-wide table of joints by id. A joint gets its
 * ends through two setObject calls; the second fills both axes, makes each object a relationship
 * of the other and puts the axes into the ends' joints lists. setID and generateID share the table
 * and one id counter. dispose takes the axes and the table entry away again but leaves the
 * relationships to the objects.
 */
#include "tavik/platform/objects/TK_Joint.h"

#include <map>

#include "runtime/Event.h"
#include "runtime/ProcessState.h"
#include "tavik/editor/components/TK_JointView.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace tavik {
namespace {

std::map<std::uint32_t, TK_Joint*>& registry() {
  static auto* table = new std::map<std::uint32_t, TK_Joint*>();
  return *table;
}

std::uint32_t& lastID() {
  static std::uint32_t id = 1;
  return id;
}

// The joint registry and its next id, as at start.
[[maybe_unused]] const bool resetRegistered =
    runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] { TK_Joint::clearIDs(); });

}  // namespace

TK_JointAxis* TK_JointAxis::create() { return acquire(); }

void TK_JointAxis::constructor(TK_Joint* j, TK_GameObject* o) {
  joint = j;
  object = o;
}

void TK_JointAxis::dispose() {
  if (list) list->removeItem(this);
  object = nullptr;
  joint = nullptr;
  list = nullptr;
  next = prev = nullptr;
  release();
}

TK_Joint* TK_Joint::create() { return acquire(); }

bool TK_Joint::existJointID(std::uint32_t id) { return registry().count(id) != 0; }

TK_Joint* TK_Joint::getJointByID(std::uint32_t id) {
  auto it = registry().find(id);
  return it == registry().end() ? nullptr : it->second;
}

void TK_Joint::removeID(std::uint32_t id) { registry().erase(id); }

// A joint left open (its other end never named it) is in no object's list: nothing else would
// ever release it.
void TK_Joint::clearIDs() {
  // dispose erases from the table, which would break a loop over it, so the open joints are
  // gathered first. Complete joints only lose their entry here and live on.
  std::vector<TK_Joint*> open;
  for (auto& [key, joint] : registry())
    if (!joint->complete()) open.push_back(joint);
  registry().clear();
  lastID() = 1;
  for (TK_Joint* joint : open) joint->dispose();
}

std::vector<TK_Joint*> TK_Joint::getAllJoints() {
  std::vector<TK_Joint*> out;
  for (auto& [key, joint] : registry()) out.push_back(joint);
  return out;
}

void TK_Joint::setObject(TK_GameObject* object) {
  if (!object || secondObject) return;
  if (!firstObject) {
    firstObject = object;
    // The axis is filled in conscturctJoint, once the other end is known.
    firstAxis = TK_JointAxis::create();
    return;
  }
  secondObject = object;
  secondAxis = TK_JointAxis::create();
  conscturctJoint();
}

void TK_Joint::conscturctJoint() {
  firstAxis->constructor(this, secondObject);
  secondAxis->constructor(this, firstObject);
  // One request is enough for both directions: with flags false, true and false, sync is true. The
  // joint reads the flags only now, so set them before the second setObject.
  bool sync = firstObject->autoSycnJoints || secondObject->autoSycnJoints || syncronize;
  firstObject->addRelationship(secondObject, sync);
  secondObject->addRelationship(firstObject, sync);
  if (firstObject->jointsList) firstObject->jointsList->addItem(firstAxis);
  if (secondObject->jointsList) secondObject->jointsList->addItem(secondAxis);
}

void TK_Joint::setID(std::uint32_t newId) {
  id = static_cast<std::int32_t>(newId);
  registry()[newId] = this;
  // With the counter at 1, id 7 moves it to 8, and a later id 3 leaves it at 8.
  if (newId >= lastID()) lastID() = newId + 1;
}

void TK_Joint::generateID() {
  std::uint32_t next = lastID();
  _name = "joint_" + std::to_string(next);
  setID(next);
}

void TK_Joint::setName(const std::string& name) { _name = name.empty() ? "joint_" + std::to_string(id) : name; }

std::string TK_Joint::firstObjectName() const { return firstObject ? firstObject->name() : "none"; }
std::string TK_Joint::secondObjectName() const { return secondObject ? secondObject->name() : "none"; }

void TK_Joint::redrawView() {
  if (TK_JointView* view = TK_JointView::getView(this)) view->redraw();
}

void TK_Joint::dispose() {
  if (isPooled()) return;
  for (TK_JointAxis* axis : {firstAxis, secondAxis})
    if (axis) axis->dispose();
  firstAxis = secondAxis = nullptr;
  firstObject = secondObject = nullptr;
  auto it = registry().find(static_cast<std::uint32_t>(id));
  // Another joint may have taken over this id through setID; its entry must stay.
  if (it != registry().end() && it->second == this) registry().erase(it);
  release();
  // Listeners run last, so they find both ends already null.
  runtime::Event close(runtime::Event::CLOSE);
  dispatchEvent(close);
}

}  // namespace tavik
