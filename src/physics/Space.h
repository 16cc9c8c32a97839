#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "physics/Body.h"
#include "physics/Constraint.h"
#include "physics/Contact.h"
#include "physics/InteractionListener.h"
#include "physics/PreListener.h"
#include "physics/Vec2.h"

struct cpSpace;
struct cpArbiter;

namespace physics {

namespace detail {
class ContactLedger;
class ListenerTable;
struct ContinuousCollision;
struct Report;
}  // namespace detail

// The simulation world. Owns nothing of the game's but keeps its member bodies and constraints
// alive while they are in it. Units: px, seconds, px/s². One thread.
// Add and remove are idempotent; during a step (that is, inside a pre-listener) they are queued
// and take effect, in order, when the step returns. Misuse throws the runtime's errors
// (runtime::Error, runtime::ArgumentError).
class Space {
 public:
  Space();
  ~Space();
  Space(const Space&) = delete;
  Space& operator=(const Space&) = delete;

  Vec2 gravity() const;
  // Components are clamped to ±Limits::kMaxAcceleration; a value that is not finite is ignored.
  void setGravity(Vec2 g);
  // Solver passes per step (at least 1).
  int velocityIterations() const;
  void setVelocityIterations(int n);
  // Stored only: the solver corrects overlaps within its velocity passes.
  int positionIterations() const { return positionIterations_; }
  void setPositionIterations(int n) { positionIterations_ = n; }

  // Advances by dt seconds (nothing for dt below Limits::kMinStep or not finite; at most
  // Limits::kMaxStep), then runs the interaction listeners.
  // Throws runtime::Error when called from a listener or pre-listener. An exception thrown by a
  // pre-listener or a listener stops nothing: the step and all its listeners run, every Begin still
  // gets its End, and the first exception comes out of step() at its end (later ones are dropped).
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
  // Takes every body but the ground body and every constraint out, and drops the reports still
  // waiting for the listeners: no listener hears of them. The solver starts afresh, so from here
  // the space steps exactly as a new one with the same settings and listeners would, whatever it
  // held before (the solver's order of contacts follows its own history). Not during a step or
  // from a listener (throws runtime::Error).
  void clear();
  bool contains(const Body& body) const { return body.space() == this; }
  bool contains(const Constraint& c) const { return c.space() == this; }
  // Member bodies, in no particular order.
  const std::vector<BodyPtr>& bodies() const { return bodies_; }
  // A static body that is always in the space, for constraints to the world: removing it, or
  // adding it to another space, throws runtime::ArgumentError.
  const BodyPtr& groundBody() const { return ground_; }

  // An equal listener (same event, kind, types and handler) is registered once. Finding the
  // listeners of a pair costs the same however many listeners on other types are registered.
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
  friend class Body;
  friend struct detail::ContinuousCollision;
  struct Op {
    BodyPtr body;
    ConstraintPtr constraint;
    bool add;
  };

  // The solver's callbacks: nothing unwinds through the solver, errors wait for the step's end.
  static unsigned char beginThunk(cpArbiter* arb, cpSpace* space, void* self) noexcept;
  static unsigned char preSolveThunk(cpArbiter* arb, cpSpace* space, void* self) noexcept;
  static void postSolveThunk(cpArbiter* arb, cpSpace* space, void* self) noexcept;
  static void separateThunk(cpArbiter* arb, cpSpace* space, void* self) noexcept;
  bool onBegin(cpArbiter* arb);
  bool onPreSolve(cpArbiter* arb);
  void onSeparate(cpArbiter* arb);

  void decide(detail::Pair& p, cpArbiter* arb);
  void endPair(detail::Pair& p);
  void dispatch();
  void deliver(const detail::Report& r);
  bool queued(Op op);  // while locked: keeps the add or remove for when the step returns
  void applyQueued();
  // A new solver with the settings and the collision handler of this space.
  cpSpace* newSolver() const;
  void detach(const BodyPtr& body);
  void placeShapes(Body& body);
  void refreshConstraints(const Body& body);
  void refreshConstraint(Constraint& c);
  void compactListeners();
  std::size_t reportMark() const;
  void sortReportsSince(std::size_t mark);
  // Keeps the first error of a step for its end.
  void park(std::exception_ptr error) noexcept;

  cpSpace* cp_;
  std::unique_ptr<detail::ContactLedger> ledger_;
  std::unique_ptr<detail::ListenerTable> listeners_;
  BodyPtr ground_;
  std::vector<BodyPtr> bodies_;
  std::vector<ConstraintPtr> constraints_;
  std::vector<Contact> flipped_;      // a report's contacts turned round for a listener
  std::vector<Contact> preContacts_;  // a pre-listener's contacts
  std::vector<Op> ops_;
  std::vector<BodyPtr> dirty_;
  std::vector<BodyPtr> departed_;     // left the space while reports about them wait
  std::exception_ptr error_;
  std::uint64_t steps_ = 0;
  std::uint32_t nextOrder_ = 1;
  int positionIterations_ = 10;
  bool locked_ = false;
  bool dispatching_ = false;
  bool destroying_ = false;
};

}  // namespace physics
