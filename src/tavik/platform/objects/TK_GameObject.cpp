/*
 * Carries game objects through repeated lives. createObject() takes one from the pool of its
 * class's short name or has the factory make one, setLayer() builds its bounds, joints list and
 * view, and setID() files it in the id registry. destructor() is an ordinary method that undoes
 * all this, resets the fields and puts the object back in the pool. The registry, the pools and
 * the constructor permission are shared by all objects, and filingChanges counts changes of layer,
 * pointers and bounds.
 */
#include "tavik/platform/objects/TK_GameObject.h"

#include <limits>
#include <typeinfo>
#include <unordered_map>

#include <algorithm>
#include <cctype>
#include <map>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Errors.h"
#include "runtime/Numbers.h"
#include "runtime/ProcessState.h"
#include "runtime/gpu/GpuDisplayObjectContainer.h"
#include "tavik/platform/data/TK_Bounds.h"
#include "tavik/platform/data/TK_ObjectPointer.h"
#include "tavik/platform/display/TK_Layer.h"
#include "tavik/platform/objects/TK_Joint.h"
#include "tavik/platform/pools/TK_PointPool.h"
#include "tavik/platform/tweener/TK_TweenPool.h"

namespace tavik {
namespace {

// Ordered, so that every walk of the registry is the same on every run.
std::map<std::uint32_t, TK_GameObject*>& registry() {
  // Allocated once and not deleted, so the registry can still be used while other static objects
  // are being destroyed at exit.
  static auto* table = new std::map<std::uint32_t, TK_GameObject*>();
  return *table;
}

std::uint32_t& lastID() {
  // Ids start at 1 because 0 marks an object without an id, as destructor() leaves it.
  static std::uint32_t id = 1;
  return id;
}

// The id a new object takes: the one after the highest given, or, once that has passed the
// largest id, the smallest id that no object holds.
std::int32_t nextFreeID() {
  constexpr std::uint32_t kLargest = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  // The counter is unsigned, so after id 2147483647 it can hold 2147483648, which fails this test
  // and leads to the search for a gap.
  if (lastID() <= kLargest) return static_cast<std::int32_t>(lastID());
  std::uint32_t id = 1;
  // The keys come in rising order, so the first one above id proves that id is free: with 1, 2 and
  // 4 filed, id goes to 2, then 3, and 4 ends the walk with 3.
  for (const auto& entry : registry()) {
    if (entry.first > id) break;
    if (entry.first == id) ++id;
  }
  return static_cast<std::int32_t>(id);
}

}  // namespace

bool TK_GameObject::enablePooling = true;

namespace {
// The id registry and its next id, the pooling switch and the filing count, as at start.
[[maybe_unused]] const bool resetRegistered = runtime::ProcessState::addReset(runtime::ProcessState::Layer::Engine, [] {
  TK_GameObject::clearIDs();
  TK_GameObject::enablePooling = true;
  TK_GameObject::filingChanges = 0;
});
}  // namespace

// A permission for one construction: createObject() sets it just before calling the factory, and
// the TK_GameObject constructor takes it back.
bool& TK_GameObject::allowConstructor() {
  static bool allow = false;
  return allow;
}

TK_GameObject* TK_GameObject::createObject(const runtime::ClassInfo& objectClass) {
  const Factory* factory = objectClass.factoryAs<Factory>();
  if (!factory || !*factory)
    throw runtime::ArgumentError("Class " + objectClass.qualifiedName + " is not a game object class.");
  // A pool that two classes of one short name share hands each only objects of its own type:
  // the type a factory makes is learnt from the first object it makes.
  static auto* madeTypes = new std::unordered_map<Factory, const std::type_info*>();
  auto make = [&] {
    allowConstructor() = true;
    TK_GameObject* made = (*factory)();
    madeTypes->emplace(*factory, &typeid(*made));
    made->poolKey_ = objectClass.shortName;
    return made;
  };
  TK_GameObject* object = nullptr;
  if (enablePooling) {
    if (TK_GameObject* pooled = NamedPools<TK_GameObject>::take(objectClass.shortName)) {
      auto known = madeTypes->find(*factory);
      // Nothing is known yet about what this factory makes, so one object is made to learn its
      // type before the pooled one can be judged.
      if (known == madeTypes->end()) {
        object = make();
        known = madeTypes->find(*factory);
      }
      if (typeid(*pooled) == *known->second) {
        if (object) NamedPools<TK_GameObject>::put(objectClass.shortName, object);  // a spare for later
        object = pooled;
      } else {
        // The pooled object belongs to another class with the same short name, so it goes back.
        // Only one pooled object is tried per call; after a mismatch the object just made to learn
        // the type is used, or a new one is made below.
        NamedPools<TK_GameObject>::put(objectClass.shortName, pooled);
      }
    }
  }
  if (!object) object = make();
  object->poolKey_ = objectClass.shortName;
  // Runs for reused objects as well as new ones, because the C++ constructor of a pooled object
  // ran only in its first life.
  object->runConstructorHook();
  return object;
}

std::size_t TK_GameObject::poolLength(std::string_view className) {
  return NamedPools<TK_GameObject>::length(className);
}

bool TK_GameObject::existObjectID(std::uint32_t id) { return registry().count(id) != 0; }

TK_GameObject* TK_GameObject::getObjectByID(std::uint32_t id) {
  auto it = registry().find(id);
  return it == registry().end() ? nullptr : it->second;
}

void TK_GameObject::removeID(std::uint32_t id) { registry().erase(id); }

void TK_GameObject::clearIDs() {
  // The objects keep their own id fields, so one from before the clearing may share its number
  // with a later object; destructor() allows for this when it removes its entry.
  registry().clear();
  lastID() = 1;
}

TK_GameObject::TK_GameObject() {
  // With pooling off, objects may also be constructed directly.
  if (enablePooling && !allowConstructor()) throw runtime::Error(CONSTRUCTOR_ERROR);
  // Taken back here, before the constructors of derived classes run, so while pooling is on a game
  // object constructed directly inside one of them throws too.
  allowConstructor() = false;
}

TK_GameObject::~TK_GameObject() = default;

void TK_GameObject::constructor() {
  if (className.empty()) className = getClassName(*this);
  type = "simple_object";
  // A recycled object starts like a new one; Button, Monster and MovingGear set it again.
  autoSycnJoints = false;
  // destructor() disposed of the signals and the layer pointer of the last life, so each life gets
  // its own.
  onDestroy = Signal::create();
  onUpdate = Signal::create();
  layerPointer = TK_ObjectPointer::create(this);
  TK_ViewContainer::constructor();
}

void TK_GameObject::setLayer(TK_Layer* newLayer) {
  ++filingChanges;
  layer = newLayer;
  // Clears the mark left by destructor(); while it is set, another destructor() call would return
  // at once and the object would not be torn down.
  _isDestroyed = false;
  // A later call only changes the layer; the view, bounds and joints list are built once per life.
  if (isConstructed) return;
  bounds = TK_Bounds::create();
  pointers.clear();
  jointsList = TK_JointsList::create();
  createView();
  isConstructed = true;
}

void TK_GameObject::setID(std::int32_t newId) {
  // Zero or a negative number asks for a free id.
  if (newId <= 0) newId = nextFreeID();
  id = newId;
  auto key = static_cast<std::uint32_t>(newId);
  // If another object already holds this id, lookups give the new one from here on.
  registry()[key] = this;
  // Keeps the counter above the highest id given: setting id 10 while the counter is 3 moves it to
  // 11, and 3 to 9 are passed over until the counter runs out.
  if (key >= lastID()) lastID() = key + 1;
}

void TK_GameObject::generateID() { setID(nextFreeID()); }

void TK_GameObject::setEnableHotUpdate(bool v) {
  _enableHotUpdate = v;
  if (onUpdate) onUpdate->dispatch(this);
}

TK_TweenPool* TK_GameObject::tweenPool() {
  if (!_tweenPool) _tweenPool = TK_TweenPool::create();
  return _tweenPool;
}

std::string TK_GameObject::name() const {
  if (!_name.empty()) return _name;
  std::string n = runtime::ClassRegistry::shortNameOf(className);
  // The unsigned char parameter matters: std::tolower is undefined for a negative char value other
  // than EOF.
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return n;
}

void TK_GameObject::setName(const std::string& n) { _name = n; }

std::string TK_GameObject::toString() const { return "TK_GameObject [" + name() + "]"; }

void TK_GameObject::refreshBounds() {
  if (!bounds || !hasView()) return;
  if (!pointers.empty()) ++filingChanges;
  lastX = runtime::toInt32(x());
  lastY = runtime::toInt32(y());
  runtime::Rectangle rect = getBounds(this);
  // A flip mirrors the rectangle about the object's origin: x -10 with width 30 covers -10 to 20,
  // and mirrored it covers -20 to 10, so x becomes -(-10 + 30) = -20.
  if (_flipH) rect.x = -(rect.x + rect.width);
  if (_flipV) rect.y = -(rect.y + rect.height);
  bounds->setFromRectangle(rect, x(), y());
}

void TK_GameObject::updateBounds() { refreshBounds(); }

bool TK_GameObject::setPosition(double px, double py) {
  if (!hasView()) return false;
  setX(runtime::toInt32(px));
  setY(runtime::toInt32(py));
  refreshBounds();
  return true;
}

void TK_GameObject::setObjectScale(double scale) {
  if (!hasView()) return;
  setScaleX(scale);
  setScaleY(scale);
  refreshBounds();
}

void TK_GameObject::setFlipH(bool v) {
  _flipH = v;
  if (!hasView()) return;
  // Taking the absolute value keeps the size of the scale and makes repeated calls harmless: scale
  // -2 stays -2 when flipped again and becomes 2 when the flip is removed.
  double s = std::abs(scaleX());
  setScaleX(v ? -s : s);
  refreshBounds();
}

void TK_GameObject::setFlipV(bool v) {
  _flipV = v;
  if (!hasView()) return;
  double s = std::abs(scaleY());
  setScaleY(v ? -s : s);
  refreshBounds();
}

PooledPoint* TK_GameObject::position() const {
  return hasView() ? TK_PointPool::create(x(), y()) : TK_PointPool::create(0, 0);
}

// Index 0 is also the answer for an object without a layer.
std::uint32_t TK_GameObject::layerIndex() const { return layer ? layer->index : 0; }

runtime::Rectangle TK_GameObject::getEditorRect(const TK_View* target) const {
  return hasView() ? getBounds(target) : runtime::Rectangle{};
}

void TK_GameObject::redrawJoints() {
  if (!jointsList) return;
  for (TK_JointAxis* axis = jointsList->firstItem; axis; axis = axis->next)
    if (axis->joint) axis->joint->redrawView();
}

void TK_GameObject::addRelationship(TK_GameObject* object, bool) {
  if (!object) return;
  if (!relationships) relationships = std::make_unique<std::vector<TK_GameObject*>>();
  relationships->push_back(object);
  // The link is kept on both sides, so that whichever object is destroyed first can take itself
  // out of the other's list. Adding the same object twice lists it twice, and removal drops both
  // entries.
  object->relatedBy.push_back(this);
}

void TK_GameObject::forgetRelationship(TK_GameObject* object) {
  if (!relationships) return;
  auto& r = *relationships;
  r.erase(std::remove(r.begin(), r.end(), object), r.end());
}

void TK_GameObject::dropRelationships() {
  if (relationships) {
    for (TK_GameObject* other : *relationships) {
      auto& back = other->relatedBy;
      back.erase(std::remove(back.begin(), back.end(), this), back.end());
    }
  }
  std::vector<TK_GameObject*> holders;
  // The list is moved out first, so the walk below does not depend on relatedBy. This object is
  // skipped as its own holder because its relationships are dropped as a whole afterwards.
  holders.swap(relatedBy);
  for (TK_GameObject* holder : holders)
    if (holder != this) holder->forgetRelationship(this);
  relationships.reset();
}

TK_ObjectPointer* TK_GameObject::getPointer() {
  ++filingChanges;
  TK_ObjectPointer* p = TK_ObjectPointer::create(this);
  pointers.push_back(p);
  return p;
}

void TK_GameObject::removePointers() {
  if (!pointers.empty()) ++filingChanges;
  while (!pointers.empty()) {
    TK_ObjectPointer* p = pointers.back();
    // Taken off the list before dispose(), so the loop moves on whatever dispose() does.
    pointers.pop_back();
    p->dispose();
  }
}

void TK_GameObject::destructor() {
  if (_isDestroyed) return;
  ++filingChanges;
  // Listeners are told first, while the id, layer, view and bounds are still in place.
  if (onDestroy) onDestroy->dispatch(this);
  dropRelationships();

  // A shown object sits in its layer's back-end container without being one of the layer's
  // child views: take it out there, so that the container's dispose finds no parent to ask.
  if (parent_ && std::find(parent_->_children.begin(), parent_->_children.end(), this) == parent_->_children.end()) {
    if (bmdView && bmdView->parent()) bmdView->parent()->removeChild(bmdView.get());
    if (gpuView && gpuView->parent()) gpuView->parent()->removeChild(gpuView.get());
    parent_ = nullptr;
  }
  if (!disposed) TK_ViewContainer::dispose();

  removePointers();
  if (id > 0) {
    auto it = registry().find(static_cast<std::uint32_t>(id));
    // The entry is removed only if it is this object's own, since the id may have passed to
    // another object through setID() or after clearIDs().
    if (it != registry().end() && it->second == this) registry().erase(it);
  }
  if (_tweenPool) _tweenPool->destroy();
  // Must happen before objectList, next and prev are cleared below.
  if (objectList) objectList->removeItem(this);
  if (jointsList) jointsList->dispose();
  if (bounds) bounds->dispose();
  if (onDestroy) onDestroy->dispose();
  if (onUpdate) onUpdate->dispose();
  if (layerPointer) layerPointer->dispose();

  // The next life does not run the C++ constructor again, so what this life changed is put back by
  // hand here; a new field that must not carry over needs a line here or in constructor().
  id = 0;
  core_ = nullptr;
  sortingPriority = 0;
  editorPivot = {};
  lastX = lastY = 0;
  _selected = false;
  _enableHotUpdate = false;
  _enablePhysics = false;
  _flipH = _flipV = false;
  enableUpdate = enableTweener = enableExactSize = enableAltResize = false;
  staticBounds = false;
  _isAdded = false;
  _isActivePhysic = false;
  isConstructed = false;
  _isDestroyed = true;
  autoSycnJoints = true;
  editorMode = false;
  _name.clear();
  pointers.clear();
  layer = nullptr;
  className.clear();
  next = prev = nullptr;
  objectList = nullptr;
  jointsList = nullptr;
  _tweenPool = nullptr;
  bounds = nullptr;
  onDestroy = nullptr;
  onUpdate = nullptr;
  layerPointer = nullptr;
  removeAll();
  // Comes last because from here on createObject() may hand the object out again. poolKey_ is not
  // cleared above, since it names the pool; an object constructed directly has none and is filed
  // under its class name.
  if (enablePooling) NamedPools<TK_GameObject>::put(poolKey_.empty() ? getClassName(*this) : poolKey_, this);
}

bool TK_GameObject::setProperty(std::string_view propertyName, const PropertyValue& value) {
  // Built on the first call and shared afterwards. Entries that name a setter run its side
  // effects, such as the bounds refresh of flipH, while the others write the field directly.
  static const PropertyTable<TK_GameObject> table{
      {"enableHotUpdate", &TK_GameObject::setEnableHotUpdate},
      {"enableUpdate", &TK_GameObject::enableUpdate},
      {"enableTweener", &TK_GameObject::enableTweener},
      {"staticBounds", &TK_GameObject::staticBounds},
      {"autoSycnJoints", &TK_GameObject::autoSycnJoints},
      {"sortingPriority", &TK_GameObject::sortingPriority},
      {"name", &TK_GameObject::setName},
      {"flipH", &TK_GameObject::setFlipH},
      {"flipV", &TK_GameObject::setFlipV},
  };
  return table.set(*this, propertyName, value).value_or(false);
}

}  // namespace tavik
