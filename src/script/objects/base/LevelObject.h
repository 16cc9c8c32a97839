#pragma once
// The one pattern of the game's level objects. A class is one pair of files, one line in the class
// table (ObjectClasses.cpp) and one row in the per-class test (tests/script/objects/ObjectClassesTest.cpp):
//
//   // Spring.h
//   class Spring : public ObjectClass<Spring, tavik::TK_PhysicObject> {     // the direct base, once
//    public:
//     static constexpr const char* QUALIFIED_NAME = "script.objects.gear.Spring";
//     void springContact(physics::Body& other, const ContactPoint& point) override;  // a rule's hook
//     bool setProperty(std::string_view name, const tavik::PropertyValue& value) override;
//     void createPhysic(const physics::BodyPtr& groundBody) override;
//     void update() override;
//     double angle = 0;                 // level variables and state; their defaults: resetFields()
//     std::int32_t power = 900;
//     tavik::TK_TavikClip* clip = nullptr;
//     physics::BodyPtr body;
//    protected:
//     void resetFields() override;
//     void createView() override;
//   };
//
//   // Spring.cpp
//   void Spring::resetFields() {        // every field of the class, written once: at each hand-out
//     Super::resetFields();             // and again when the life ends
//     enableUpdate = true;
//     angle = 0;
//     power = 900;
//     clip = nullptr;                   // the view itself is kept (below) and disposed before this
//     body.reset();
//   }
//   void Spring::createView() { clip = createTavikClip("spring"); }  // the factories keep what they make
//   void Spring::createPhysic(const physics::BodyPtr&) {
//     body = physics::Body::create(physics::BodyType::Dynamic);
//     ...
//     tagBody(*body, {CallbackTypes::SPRING});   // the rules find the spring through this body
//     addBody(body, this);
//   }
//   void Spring::springContact(physics::Body& other, const ContactPoint& point) {
//     ...
//     playSound(Sounds::Spring);                  // sounds and the game through context()
//     gameTimeout(20, [this] { clip->stop(); });  // dropped uncalled if the life ends first
//   }
//   bool Spring::setProperty(std::string_view name, const tavik::PropertyValue& value) {
//     static const tavik::PropertyTable<Spring> table{{"angle", &Spring::angle}, {"power", &Spring::power}};
//     if (auto stored = table.set(*this, name, value)) return *stored;
//     return Super::setProperty(name, value);
//   }
//
//   // ObjectClasses.cpp, the class table:           levelObject<Spring>(),
//   // ObjectClassesTest.cpp, the table of classes:  {"Spring", {{"angle", "number", "30"}, {"power", "number", "700"}}},
//
// Rules:
// - Derive through ObjectClass<Self, DirectBase> and declare QUALIFIED_NAME: the class table takes
//   the short name and the base's qualified name from them (a class that does either wrong does
//   not compile). Intermediate bases (Monster, PushedObject, ...) derive the same way.
// - Life, in the engine's order: TK_GameObject::createObject (the constructor() hook: the base's,
//   then resetFields(), then onLifeStart()), name and setLayer (the first of each life runs
//   createView(), so views exist before any level variable), id and transform, the level
//   variables in document order through the class's PropertyTable (the Super's table after the
//   class's own), joints, then TK_Core::createObject: enterWorld (the context), createPhysic
//   (bodies at the view's position, each handed to addBody, with the object itself as the view
//   when the body carries the picture), onObjectCreated(), the game's enteredGame(); streaming
//   (onViewAdded/onViewRemoved, onPhysicsAdded/onPhysicsRemoved), update() each tick while
//   listed; destructor(): onLifeEnd(), then what the life kept is released, then resetFields(),
//   then the engine's base. destructor() and constructor() are final: a second destructor() does
//   nothing, and no class repeats the guard or the order.
// - resetFields() resets every field the class declares, directly (never through setters, which
//   may touch views), and calls Super::resetFields() first. It holds the class's flags too
//   (enableUpdate, enableTweener, sortingPriority, autoSycnJoints, ...). Nothing else resets fields.
// - onLifeStart() makes what each life needs anew (per-life signals: lifeSignal()); onLifeEnd()
//   undoes what the object registered outside itself (a sound loop, a game list) and calls
//   Super::onLifeEnd() last. onLifeEnd() still sees the views of the life; onLifeStart() runs
//   before createView(), so it sees none.
// - Views: createViewContainer/createSpriteView/createClipView/createTavikClip of the object keep
//   what they make; a view made otherwise (TK_SpriteView::create, a child container's factories)
//   is handed to keep(). Kept views are disposed when the life ends, newest first, unless they
//   were disposed (and perhaps handed out again) meanwhile; the class only nulls its pointers.
// - Signals of one life: lifeSignal<S>(), disposed when the life ends.
// - Timeouts and tweens on the object's tweenPool() end with the life. On the game's tweener:
//   gameTimeout(), tied to this life (dropped uncalled once it ends, and removed at its end). Any
//   other closure that can outlive the life is wrapped in guarded().
// - The game, its core and its sounds come from context() (set in enterWorld, before createPhysic),
//   never from statics or singletons.
// - Collisions: the game's Collider keeps the rules; each rule finds the object that owns a
//   touching body with owner<T>(body) and calls one hook below. A class overrides the hooks of
//   the rules its bodies' callback types take part in, and never edits the rules.
// - Bodies carry the callback types of their class and, where the class has one, the user-data
//   type tag, both through tagBody().
// - Level variables are the entries of each class's PropertyTable: nothing else is reachable by
//   name. Values a body depends on are set before createPhysic (variables come first).
// - The class's row in ObjectClassesTest checks the rules above for it: a life taken from the pool
//   with every variable set, streamed and destroyed leaves nothing behind for the next one.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "physics/Body.h"
#include "physics/CallbackType.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Recyclable.h"
#include "script/gameplay/ContactPoint.h"
#include "script/objects/base/ObjectContext.h"
#include "tavik/platform/display/views/TK_ClipView.h"
#include "tavik/platform/display/views/TK_SpriteView.h"
#include "tavik/platform/display/views/TK_TavikClip.h"
#include "tavik/platform/objects/BodyUserData.h"
#include "tavik/platform/objects/TK_GameObject.h"

namespace physics {
struct PreReport;
}
namespace tavik {
class TK_Tween;
}

namespace script {

class Hero;
class Key;

// What every level object is besides its engine base: its context, the hooks the collision rules
// and the game call, and the bookkeeping of one life. Classes get it through ObjectClass.
class LevelObject {
 public:
  virtual ~LevelObject() = default;
  LevelObject(const LevelObject&) = delete;
  LevelObject& operator=(const LevelObject&) = delete;

  // The object as the engine's game object.
  virtual tavik::TK_GameObject& gameObject() = 0;

  // --- What the object reaches of the game (empty until it enters a world, and after its life).
  const ObjectContext& context() const { return context_; }
  Game* game() const { return context_.game; }
  // The channel of the sound (null when nothing plays), for an object that may stop it.
  std::shared_ptr<runtime::SoundChannel> playSound(std::string_view soundClass) const {
    return context_.sounds->play(soundClass);
  }
  // This life: alive() until destructor() ends it.
  runtime::LifeToken life();

  // --- Collision hooks: what the object does when a rule finds it. All do nothing by default.
  // The hero's body enters this object's CHECK_POINT sensor.
  virtual void heroAtCheckPoint() {}
  // The hero is in this object's LOCK sensor while the game holds `key`: true when the object
  // took the key (the game then holds it no more).
  virtual bool heroAtLock(Key& key) {
    (void)key;
    return false;
  }
  // The hero's body begins to touch this object's CLOUD body.
  virtual void heroOnCloud(Hero& hero) { (void)hero; }
  // The hero touches this object's ENEMY body (every step), after the hero's own reaction (a stomp
  // or a hurt) to it.
  virtual void heroContact(Hero& hero) { (void)hero; }
  // The hero was crushed (killed) by this object's ELEVATOR or DOOR body.
  virtual void heroCrushed() {}
  // This object's ENEMY body begins to touch SPIKES or a SAW.
  virtual void hazardHit() {}
  // This object's ENEMY body touches a BOX (every step).
  virtual void boxContact() {}
  // A BULLET body begins to touch one of this object's bodies; the bullet itself is told too,
  // after what it hit.
  virtual void bulletHit(const ContactPoint& point) { (void)point; }
  // This object's SPRING body touches `other` (every step); `point` is none without a contact.
  virtual void springContact(physics::Body& other, const ContactPoint& point) {
    (void)other;
    (void)point;
  }
  // A CAN_SWITCH body (the hero's, a box's, a walking spider's) is in this object's LEVER sensor
  // (every step); `hero` is the level's hero (null when it has none).
  virtual void switchContact(physics::Body& switcher, Hero* hero) {
    (void)switcher;
    (void)hero;
  }
  // Before the hero's body and this object's CHEST body resolve their contact: true accepts it
  // (the contact then holds until they part), false lets the hero pass.
  virtual bool heroLandsOn(Hero& hero, const physics::PreReport& report) {
    (void)hero;
    (void)report;
    return false;
  }
  // This object's bodies meet ONE_WAY_PLATFORM bodies from every side (otherwise only from above).
  virtual bool solidOnOneWayPlatforms() const { return false; }

  // --- Game hooks. The game sees the object enter its world (after onObjectCreated).
  virtual void enteredGame(Game& game) { (void)game; }

 protected:
  LevelObject() = default;

  // --- The bookkeeping of one life.
  // Keeps a pooled view or signal of this life: disposed when the life ends, unless it was
  // disposed meanwhile. Returns it.
  template <class T>
  T* keep(T* pooled);
  // A new signal of this life.
  template <class S>
  S* lifeSignal() {
    return keep(S::create());
  }
  // A timeout on the game's tweener (it runs while the game runs, also off screen) that belongs to
  // this life; null outside a world. remove(object) on that tweener drops it too.
  std::shared_ptr<tavik::TK_Tween> gameTimeout(double ticks, std::function<void()> callback);
  // The callback, called only while this life lasts.
  std::function<void()> guarded(std::function<void()> callback);

  // --- Life hooks (see the rules above); each chains its Super's.
  virtual void resetFields() {}
  virtual void onLifeStart() {}
  virtual void onLifeEnd() {}

  // engine side (ObjectClass): the context from the world; what the life kept released.
  void joinWorld(tavik::TK_Core& core) { context_ = ObjectContext::of(core); }
  void releaseLife();

 private:
  struct Held {
    void* object;
    runtime::LifeToken life;
    void (*dispose)(void*);
  };
  std::vector<Held> held_;
  ObjectContext context_;
};

template <class T>
T* LevelObject::keep(T* pooled) {
  static_assert(std::is_base_of_v<runtime::Recyclable, T>, "keep() holds pooled views and signals");
  if (!pooled) return pooled;
  held_.push_back({pooled, runtime::LifeToken(pooled), [](void* p) {
                     T* held = static_cast<T*>(p);
                     if constexpr (requires { held->disposed; }) {
                       if (held->disposed) return;
                     }
                     held->dispose();
                   }});
  return pooled;
}

namespace detail {

// The engine base of a level-object family with the life of LevelObject wired in.
template <class Base>
class LifeOf : public Base, public LevelObject {
 public:
  tavik::TK_GameObject& gameObject() final { return *this; }

  void destructor() final {
    if (this->_isDestroyed) return;
    this->onLifeEnd();
    this->releaseLife();
    this->resetFields();
    Base::destructor();
  }
  void enterWorld(tavik::TK_Core& core) override {
    Base::enterWorld(core);
    this->joinWorld(core);
  }

  // The container's factories; the views they make are kept.
  tavik::TK_ViewContainer* createViewContainer(int x = 0, int y = 0) {
    return this->keep(Base::createViewContainer(x, y));
  }
  tavik::TK_SpriteView* createSpriteView(const runtime::ClassInfo& spriteClass, bool smoothing = false, int x = 0,
                                         int y = 0) {
    return this->keep(Base::createSpriteView(spriteClass, smoothing, x, y));
  }
  tavik::TK_ClipView* createClipView(const runtime::ClassInfo& clipClass, bool smoothing = false, int fps = 60,
                                     int x = 0, int y = 0) {
    return this->keep(Base::createClipView(clipClass, smoothing, fps, x, y));
  }
  tavik::TK_TavikClip* createTavikClip(const std::string& name, bool smoothing = true, int x = 0, int y = 0) {
    return this->keep(Base::createTavikClip(name, smoothing, x, y));
  }

 protected:
  void constructor() final {
    Base::constructor();
    this->resetFields();
    this->onLifeStart();
  }
};

template <class Base>
using WithLife = std::conditional_t<std::is_base_of_v<LevelObject, Base>, Base, LifeOf<Base>>;

}  // namespace detail

// Every level-object class derives through this, naming itself and its direct base:
//   class Box : public ObjectClass<Box, PushedObject> { ... };
// Super is the base (as the class's own code calls it); Class is the class itself.
template <class Self, class Base>
class ObjectClass : public detail::WithLife<Base> {
 public:
  using Super = detail::WithLife<Base>;
  using Class = Self;
};

// The library class (an art symbol) of that name; the asset store's error
// "Невозможно найти класс с именем " + name when the library has none.
const runtime::ClassInfo& art(std::string_view name);

// Adds the callback types to the body and, when given, sets its user-data type tag (one of the
// ObjectType names; an unknown name leaves it untagged).
void tagBody(physics::Body& body, std::initializer_list<physics::CallbackType> types, const char* objectType = nullptr);
// The body's user-data type tag ("hero", "star", ...), or "" when it has none.
std::string_view bodyType(const physics::Body& body);

// The game object of the class T (or with the contract T) that owns the body in its present life,
// or null.
template <class T>
T* owner(const physics::Body& body) {
  return dynamic_cast<T*>(tavik::body_data::object(body));
}

}  // namespace script
