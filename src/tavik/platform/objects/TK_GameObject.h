#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassRegistry.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"
#include "tavik/platform/data/TK_JointsList.h"
#include "tavik/platform/data/TK_ObjectList.h"
#include "tavik/platform/display/views/TK_ViewContainer.h"
#include "tavik/platform/pools/NamedPools.h"
#include "tavik/platform/pools/TK_PointPool.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/utils/PropertyTable.h"

namespace tavik {

class TK_Bounds;
class TK_Core;
class TK_Layer;
class TK_ObjectPointer;
class TK_TweenPool;

// The base of every level object: a view container (its children are the pictures its class
// builds) with an id in a class-wide registry, a world layer, integer pixel bounds kept current
// by every transform here, grid pointers, flips, joint links, the signals onDestroy and onUpdate
// and the hooks that the level loader, the engine core, the game's tick and the objects camera
// call. Objects come from a pool per exact class (createObject) and go back at destructor(),
// which runs once per life; never delete one. Constructing a class directly while pooling is on
// throws "Use method TK_GameObject.create() for creation of game objects.". Positions in px.
// Life: createObject, name, setLayer (the first time: createView), setID, transform, level
// variables, joints, the core's createObject (createPhysic, onObjectCreated, filing), streaming
// and update() each tick while listed, destructor().
class TK_GameObject : public TK_ViewContainer, public PropertyTarget {
 public:
  using Signal = TK_Signal<TK_GameObject*>;
  // The factory a game-object class's ClassInfo holds: a new instance (createObject permits it).
  using Factory = TK_GameObject* (*)();

  static constexpr const char* QUALIFIED_NAME = "tavik.platform.objects.TK_GameObject";
  static constexpr const char* CONSTRUCTOR_ERROR = "Use method TK_GameObject.create() for creation of game objects.";

  // When false, objects are constructed directly and never pooled (their maker deletes them).
  static bool enablePooling;

  // An object of the class from the pool of its short name (re-initialised by constructor()),
  // or a new one. runtime::ArgumentError for a class without a game-object factory.
  static TK_GameObject* createObject(const runtime::ClassInfo& objectClass);
  template <class T>
  static T* createObject();
  // The class record of T with its factory: register it with the class registry and
  // TK_Definitions so that level documents can name it.
  template <class T>
  static runtime::ClassInfo classInfo(std::string qualifiedName, std::string baseName = QUALIFIED_NAME);
  // Free objects in the pool of a short class name.
  static std::size_t poolLength(std::string_view className);

  static bool existObjectID(std::uint32_t id);
  static TK_GameObject* getObjectByID(std::uint32_t id);
  // Drops the id from the registry.
  static void removeID(std::uint32_t id);
  // Empties the registry; the next free id is 1 again.
  static void clearIDs();

  TK_GameObject();
  ~TK_GameObject() override;

  // Raises onDestroy, leaves every list, cell, registry and relationship of the world, releases
  // its records, resets its flags and returns the object to its pool. The child views are not
  // disposed here: each class disposes the views it made in its own destructor(). A second call
  // does nothing until the object is made again.
  virtual void destructor();
  virtual void onCreatePreview() {}
  // Once, from the engine core's createObject, after the object is set up (and its physics made).
  virtual void onObjectCreated() {}
  // Every tick while the object is on the game's dynamic or hot list.
  virtual void update() {}
  virtual void onViewAdded() {}
  virtual void onViewRemoved() {}
  virtual const runtime::ClassInfo* getEditorPreview() const { return nullptr; }
  // The core that put the object into the world in this life (TK_Core::createObject, before
  // createPhysic), or null before that and after destructor().
  TK_Core* core() const { return core_; }
  // engine-internal: TK_Core::createObject tells the object its world; an override calls the base.
  virtual void enterWorld(TK_Core& core) { core_ = &core; }
  // The view moves to whole pixels (fractions cut off); the bounds are refreshed.
  bool setPosition(double x, double y) override;
  virtual void setObjectScale(double scale);
  // Appends to `relationships` (no test for duplicates); `syncronize` matters to physics objects.
  virtual void addRelationship(TK_GameObject* object, bool syncronize);
  // "TK_GameObject [" name "]".
  std::string toString() const override;
  // A non-zero id registers the object under it (replacing any object there) and moves the next
  // free id above it; 0 (or a negative id) takes the next free id (past the largest id, the
  // smallest one no object holds).
  virtual void setID(std::int32_t id);
  virtual void generateID();
  virtual runtime::Rectangle getEditorRect(const TK_View* target) const;
  // engine-internal (editor): redraws the editor views of the object's joints.
  virtual void redrawJoints();

  // Every assignment raises onUpdate with the object, also when the value does not change.
  virtual bool enableHotUpdate() const { return _enableHotUpdate; }
  virtual void setEnableHotUpdate(bool v);
  virtual bool onTheStage() const { return _isAdded; }
  virtual bool isAdded() const { return _isAdded; }
  // Made on first use and held until the destructor.
  virtual TK_TweenPool* tweenPool();
  // The explicit name, else the class name in lower case.
  virtual std::string name() const;
  virtual void setName(const std::string& name);
  virtual bool flipH() const { return _flipH; }
  // Mirrors the view by a negative x scale (the scale's size stays) and refreshes the bounds.
  virtual void setFlipH(bool v);
  virtual bool flipV() const { return _flipV; }
  virtual void setFlipV(bool v);
  // A point of TK_PointPool at the view's x and y; the caller gives it back to that pool.
  virtual PooledPoint* position() const;
  virtual std::uint32_t layerIndex() const;
  virtual bool selected() const { return _selected; }
  virtual void setSelected(bool v) { _selected = v; }
  virtual bool enablePhysics() const { return _enablePhysics; }
  virtual bool isDestroyed() const { return _isDestroyed; }
  virtual bool isActivePhysic() const { return _isActivePhysic; }

  // Sets the layer; the first call of each life also makes the bounds, the pointer and joint
  // lists and the views (createView()).
  void setLayer(TK_Layer* layer);
  // Unlinks every grid pointer and returns it to the pointer pool.
  void removePointers();
  // A new pointer to this object, kept in `pointers` (the objects grid links it into a cell).
  TK_ObjectPointer* getPointer();
  // `lastX`, `lastY` and `bounds` from the view's position and its content rectangle.
  void updateBounds();

  // Level variables: enableHotUpdate, enableUpdate, enableTweener, staticBounds, autoSycnJoints,
  // sortingPriority, name, flipH and flipV.
  bool setProperty(std::string_view name, const PropertyValue& value) override;
  PropertyTarget* propertyMember(std::string_view) override { return nullptr; }

  std::int32_t id = 0;
  std::string type = "simple_object";
  bool enableUpdate = false;
  bool enableTweener = false;
  bool enableExactSize = false;
  bool enableAltResize = false;
  bool autoSycnJoints = false;
  bool staticBounds = false;
  TK_Layer* layer = nullptr;
  TK_Bounds* bounds = nullptr;
  TK_JointsList* jointsList = nullptr;
  // Null until the first addRelationship.
  std::unique_ptr<std::vector<TK_GameObject*>> relationships;
  std::uint32_t sortingPriority = 0;
  bool editorMode = false;
  runtime::Point editorPivot;
  Signal* onDestroy = nullptr;
  Signal* onUpdate = nullptr;
  TK_GameObject* next = nullptr;
  TK_GameObject* prev = nullptr;

  // engine-internal
  TK_TweenPool* _tweenPool = nullptr;
  bool _enableHotUpdate = false;
  bool _isAdded = false;
  bool _enablePhysics = false;
  bool _isActivePhysic = false;
  bool _isDestroyed = false;
  bool isConstructed = false;
  TK_ObjectList* objectList = nullptr;
  std::string className;
  TK_ObjectPointer* layerPointer = nullptr;
  std::int32_t lastX = 0;
  std::int32_t lastY = 0;
  std::string preferredDragMode;
  std::vector<TK_ObjectPointer*> pointers;
  // The objects whose `relationships` list this one; they forget it when it is destroyed.
  std::vector<TK_GameObject*> relatedBy;
  // Takes `object` out of `relationships` (and of what a subclass keeps of it).
  virtual void forgetRelationship(TK_GameObject* object);
  // Counts every change to what the objects camera reads of filed objects (grid pointers, bounds
  // of a filed object, layer, physics flags, lives), process-wide: while it stands still and the
  // camera's rectangles do too, a scan of the grid finds what the previous one found.
  static inline std::uint64_t filingChanges = 0;

 protected:
  // Runs at the first construction and at every reuse: class name, type, autoSycnJoints false,
  // signals, layer pointer and a fresh back-end container. Subclasses call the base first, then set their defaults.
  void constructor() override;
  // The first setLayer of each life: the subclass builds its views.
  virtual void createView() {}

  bool _flipH = false;
  bool _flipV = false;

 private:
  static bool& allowConstructor();
  void dropRelationships();
  void refreshBounds();

  std::string _name;
  TK_Core* core_ = nullptr;
  bool _selected = false;
  std::string poolKey_;  // the pool this life's object came from and returns to
};

template <class T>
T* TK_GameObject::createObject() {
  if (enablePooling) {
    std::string key = getClassName<T>();
    if (TK_GameObject* pooled = NamedPools<TK_GameObject>::take(key)) {
      if (T* object = dynamic_cast<T*>(pooled); object && typeid(*object) == typeid(T)) {
        object->poolKey_ = std::move(key);
        object->runConstructorHook();
        return object;
      }
      NamedPools<TK_GameObject>::put(key, pooled);  // another class of that short name
    }
  }
  allowConstructor() = true;
  T* object = new T();
  object->poolKey_ = getClassName<T>();
  object->runConstructorHook();
  return object;
}

template <class T>
runtime::ClassInfo TK_GameObject::classInfo(std::string qualifiedName, std::string baseName) {
  runtime::ClassInfo info;
  info.shortName = runtime::ClassRegistry::shortNameOf(qualifiedName);
  info.qualifiedName = std::move(qualifiedName);
  info.baseName = std::move(baseName);
  info.factory = Factory([]() -> TK_GameObject* { return new T(); });
  return info;
}

}  // namespace tavik
