#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <unordered_map>
#include <vector>

#include "physics/Body.h"
#include "physics/Constraint.h"
#include "physics/InteractionListener.h"
#include "physics/PreListener.h"
#include "physics/Vec2.h"

struct cpSpace;
struct cpArbiter;

namespace physics {

namespace detail {
// Engine-internal: the interaction of two bodies of one kind, over all their shape pairs.
struct Pair {
  Body* a = nullptr;  // the body added first
  Body* b = nullptr;
  InteractionKind kind = InteractionKind::Collision;
  std::uint64_t key = 0;
  std::uint64_t serial = 0;
  int arbiters = 0;  // shape pairs in contact
  bool ignored = false;
  std::uint64_t beganStep = 0;
  std::uint64_t touchedStep = 0;
  std::vector<Contact> contacts;  // of `touchedStep`, normals from a to b
};
}  // namespace detail

// The simulation world. Owns nothing of the game's but keeps its member bodies and constraints
// alive while they are in it. Units: px, seconds, px/s². One thread.
// Add and remove are idempotent; during a step (that is, inside a pre-listener) they are queued
// and take effect, in order, when the step returns.
class Space {
 public:
  Space();
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  Vec2 gravity() const;
  void setGravity(Vec2 g);
  // Solver passes per step (at least 1).
  int velocityIterations() const;
  void setVelocityIterations(int n);
  // Stored only: the solver corrects overlaps within its velocity passes.
  int positionIterations() const { return positionIterations_; }
  void setPositionIterations(int n) { positionIterations_ = n; }

  // Advances by dt seconds (nothing for dt <= 0), then runs the interaction listeners.
  // Throws std::logic_error when called from a listener or pre-listener; an exception thrown by a
  // pre-listener comes out of step() once the solver is done (that step's listeners then do not run).
  void step(double dt);
  // True while a step runs (pre-listeners see it).
  bool locked() const { return locked_; }
  std::uint64_t stepCount() const { return steps_; }

  void add(const BodyPtr& body);
  void add(Body& body) { add(body.shared_from_this()); }
  void remove(const BodyPtr& body);
  void remove(Body& body) { remove(body.shared_from_this()); }
  void add(const ConstraintPtr& constraint);
  void remove(const ConstraintPtr& constraint);
  bool contains(const Body& body) const { return body.space() == this; }
  bool contains(const Constraint& c) const { return c.space() == this; }
  // Member bodies, in no particular order.
  const std::vector<BodyPtr>& bodies() const { return bodies_; }
  // A static body that is always in the space, for constraints to the world.
  const BodyPtr& groundBody() const { return ground_; }

  // An equal listener (same event, kind, types and handler) is registered once.
  void addListener(const InteractionListener& listener);
  void removeListener(const InteractionListener& listener);
  bool hasListener(const InteractionListener& listener) const;
  void addPreListener(const PreListener& listener);
  void removePreListener(const PreListener& listener);
  bool hasPreListener(const PreListener& listener) const;

  // Engine-internal.
  cpSpace* cp() const { return cp_; }
  std::vector<Interaction> interactionsOf(const Body& body, bool includeIgnored) const;
  void deferRefresh(Body& body);

 private:
  struct Event {
    InteractionEvent event;
    InteractionKind kind;
    BodyPtr a;
    BodyPtr b;
    std::uint64_t serial;
    std::uint64_t key;
    std::uint32_t contactOffset;
    std::uint32_t contactCount;
  };
  template <class L>
  struct Entry {
    L listener;
    bool live;
  };
  struct Op {
    BodyPtr body;
    ConstraintPtr constraint;
    bool add;
  };

  static unsigned char beginThunk(cpArbiter* arb, cpSpace* space, void* self);
  static unsigned char preSolveThunk(cpArbiter* arb, cpSpace* space, void* self);
  static void postSolveThunk(cpArbiter* arb, cpSpace* space, void* self);
  static void separateThunk(cpArbiter* arb, cpSpace* space, void* self);
  bool onBegin(cpArbiter* arb);
  bool onPreSolve(cpArbiter* arb);
  void onPostSolve(cpArbiter* arb);
  void onSeparate(cpArbiter* arb);

  detail::Pair* pairFor(Body* x, Body* y, InteractionKind kind, bool& created);
  void decide(detail::Pair& p, cpArbiter* arb);
  void endPair(detail::Pair* p);
  bool wanted(InteractionEvent e, InteractionKind k, const Body& a, const Body& b) const;
  void queue(InteractionEvent e, const detail::Pair& p, bool withContacts);
  void dispatch();
  void deliver(const Event& e);
  bool queued(Op op);  // while locked: keeps the add or remove for when the step returns
  void applyQueued();
  void refreshConstraints(const Body& body);
  void refreshConstraint(Constraint& c);
  void compactListeners();

  cpSpace* cp_;
  BodyPtr ground_;
  std::vector<BodyPtr> bodies_;
  std::vector<ConstraintPtr> constraints_;
  std::vector<Entry<InteractionListener>> listeners_;
  std::vector<Entry<PreListener>> preListeners_;
  std::unordered_map<std::uint64_t, detail::Pair*> pairs_;
  std::vector<std::unique_ptr<detail::Pair>> pairStore_;
  std::vector<detail::Pair*> freePairs_;
  std::vector<detail::Pair*> touched_;
  std::vector<Event> events_;
  std::vector<Event> stepEnds_;
  std::vector<Contact> eventContacts_;
  std::vector<Contact> scratch_;
  std::vector<std::uint64_t> skipped_;
  std::vector<Op> ops_;
  std::vector<BodyPtr> dirty_;
  std::exception_ptr preError_;
  std::uint64_t steps_ = 0;
  std::uint64_t nextSerial_ = 1;
  std::uint32_t nextOrder_ = 1;
  int positionIterations_ = 10;
  bool locked_ = false;
  bool dispatching_ = false;
  bool destroying_ = false;
  bool listenersDirty_ = false;
};

}  // namespace physics
