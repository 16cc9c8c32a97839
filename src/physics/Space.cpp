/*
 * Drives a Chipmunk space and turns its callbacks into reports for the game's listeners. While
 * cpSpaceStep runs, the callbacks open, fill and end pairs in the contact ledger, and adds,
 * removes and errors are set aside. Afterwards step queues the Begin and Ongoing reports, applies
 * the changes that waited, delivers the reports and rethrows the first error. locked_ marks the
 * solver's part and dispatching_ the delivery; membership changes made outside the solver's part
 * take effect at once and may queue End reports of their own.
 */
#include "physics/Space.h"

#include <chipmunk/chipmunk.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "physics/Limits.h"
#include "physics/Shape.h"
#include "physics/detail/ContactLedger.h"
#include "physics/detail/ListenerTable.h"
#include "physics/detail/SurfaceResponse.h"
#include "runtime/Errors.h"

namespace physics {

using detail::Pair;
using detail::Report;

namespace {
Vec2 vec(cpVect v) { return {v.x, v.y}; }
bool simulated(const Body& b) { return cpBodyGetType(b.cp()) == CP_BODY_TYPE_DYNAMIC; }

// Chipmunk's debug build prints a banner on standard output when the process makes its first
// space. That first space is made with standard output sent to /dev/null, so the banner never
// reaches a player's terminal; later spaces print nothing.
cpSpace* newSpace() {
  static const bool quiet = [] {
    // Text already buffered must go out first, or it would end up in /dev/null.
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const bool swapped = saved >= 0 && null >= 0 && ::dup2(null, STDOUT_FILENO) >= 0;
    cpSpaceFree(cpSpaceNew());
    // Pushes the banner out of the buffer while it still leads to /dev/null; after the swap back
    // it would show.
    std::fflush(stdout);
    if (swapped) ::dup2(saved, STDOUT_FILENO);
    if (saved >= 0) ::close(saved);
    if (null >= 0) ::close(null);
    return swapped;
  }();
  (void)quiet;
  return cpSpaceNew();
}
}  // namespace

Space::Space()
    : cp_(nullptr),
      ledger_(std::make_unique<detail::ContactLedger>()),
      listeners_(std::make_unique<detail::ListenerTable>()) {
  cp_ = newSolver();
  cpSpaceSetIterations(cp_, 10);
  ground_ = Body::create(BodyType::Static);
  add(ground_);
}

cpSpace* Space::newSolver() const {
  cpSpace* space = newSpace();
  if (cp_) {
    cpSpaceSetIterations(space, cpSpaceGetIterations(cp_));
    cpSpaceSetGravity(space, cpSpaceGetGravity(cp_));
    cpSpaceSetDamping(space, cpSpaceGetDamping(cp_));
    cpSpaceSetIdleSpeedThreshold(space, cpSpaceGetIdleSpeedThreshold(cp_));
    cpSpaceSetSleepTimeThreshold(space, cpSpaceGetSleepTimeThreshold(cp_));
    cpSpaceSetCollisionSlop(space, cpSpaceGetCollisionSlop(cp_));
    cpSpaceSetCollisionBias(space, cpSpaceGetCollisionBias(cp_));
    cpSpaceSetCollisionPersistence(space, cpSpaceGetCollisionPersistence(cp_));
  }
  cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(space);
  h->beginFunc = &Space::beginThunk;
  h->preSolveFunc = &Space::preSolveThunk;
  h->postSolveFunc = &Space::postSolveThunk;
  h->separateFunc = &Space::separateThunk;
  h->userData = const_cast<Space*>(this);
  return space;
}

void Space::clear() {
  // Inside a step remove would only queue, and the loop below would never see constraints_ shrink.
  if (locked_ || dispatching_) throw runtime::Error("Space::clear called from inside a step or a listener");
  while (!constraints_.empty()) remove(ConstraintPtr(constraints_.back()));
  // Every body leaves, the ground body too, while the old solver still holds them.
  while (!bodies_.empty()) detach(BodyPtr(bodies_.back()));
  // Detaching may just have queued End reports that point to the bodies, so the reports are
  // dropped before departed_ lets the bodies go.
  ledger_->clearReports();
  departed_.clear();
  dirty_.clear();
  cpSpace* old = cp_;
  // Built while cp_ still points to the old solver, whose settings it copies; freeing comes after.
  cp_ = newSolver();
  cpSpaceFree(old);
  // The ground body takes order 1 again, so bodies that join in the same order get the same pair
  // keys as in a new space.
  nextOrder_ = 1;
  add(ground_);
}

Space::~Space() {
  // Keeps the detaching below from queueing End reports or filling departed_.
  destroying_ = true;
  ops_.clear();
  while (!constraints_.empty()) remove(ConstraintPtr(constraints_.back()));
  while (!bodies_.empty()) detach(BodyPtr(bodies_.back()));
  cpSpaceFree(cp_);
}

Vec2 Space::gravity() const { return vec(cpSpaceGetGravity(cp_)); }
void Space::setGravity(Vec2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  const double most = Limits::kMaxAcceleration;
  cpSpaceSetGravity(cp_, cpv(std::clamp(g.x, -most, most), std::clamp(g.y, -most, most)));
}
int Space::velocityIterations() const { return cpSpaceGetIterations(cp_); }
void Space::setVelocityIterations(int n) { cpSpaceSetIterations(cp_, std::max(n, 1)); }

// ---- membership ----

void Space::add(const BodyPtr& body) {
  if (!body) return;
  // Tested before queueing, so the caller gets the error even inside a step.
  if (body->space_ && body->space_ != this && body->space_->ground_ == body)
    throw runtime::ArgumentError("the ground body of a space cannot join another space");
  // Queued before the membership test: a member removed and added again in one step must end up
  // inside, which it would not if the add were dropped for a body that has not left yet.
  if (queued({body, nullptr, true})) return;
  if (body->space_ == this) return;
  if (body->space_) {
    // A locked space would only queue the removal, and the body would be in two spaces at once.
    if (body->space_->locked()) throw runtime::Error("a body cannot change spaces while its space steps");
    body->space_->remove(body);
  }
  body->space_ = this;
  body->order_ = nextOrder_++;
  body->slot_ = bodies_.size();
  bodies_.push_back(body);
  cpSpaceAddBody(cp_, body->cp_);
  body->refresh();  // adds the shapes
  refreshConstraints(*body);
}

void Space::remove(const BodyPtr& body) {
  if (!body) return;
  if (body == ground_) throw runtime::ArgumentError("the ground body stays in its space");
  if (queued({body, nullptr, false})) return;
  if (body->space_ == this) detach(body);
}

void Space::detach(const BodyPtr& body) {
  BodyPtr keep = body;
  std::size_t mark = ledger_->mark();
  // Cleared first, so refreshConstraints finds each of the body's constraints unwanted and takes
  // it out of the solver before the body goes.
  body->space_ = nullptr;
  refreshConstraints(*body);
  for (auto& s : body->shapes_) {
    if (s->inSpace_) {
      cpSpaceRemoveShape(cp_, s->cp());  // ends its contacts, in an order of the solver's own
      s->inSpace_ = false;
    }
  }
  body->placed_ = 0;
  cpSpaceRemoveBody(cp_, body->cp_);
  while (!body->pairs_.empty()) endPair(*body->pairs_.back());
  ledger_->sortSince(mark);
  if (ledger_->pending() && !destroying_) departed_.push_back(body);  // reports about it wait
  // The last body fills the gap, so nothing else has to move: with five members and slot 1
  // leaving, the body of slot 4 moves to slot 1. If the leaving body is itself the last, the swap
  // changes nothing.
  BodyPtr& last = bodies_.back();
  last->slot_ = body->slot_;
  std::swap(bodies_[body->slot_], last);
  bodies_.pop_back();
}

// placed_ counts the leading shapes the solver already has, so a second call adds only newer ones:
// with 3 shapes and placed_ at 2, just shapes_[2] goes in.
void Space::placeShapes(Body& body) {
  for (; body.placed_ < body.shapes_.size(); ++body.placed_) {
    Shape& s = *body.shapes_[body.placed_];
    cpSpaceAddShape(cp_, s.cp());
    s.inSpace_ = true;
  }
}

void Space::add(const ConstraintPtr& c) {
  if (!c || queued({nullptr, c, true})) return;
  if (c->space_ == this) return;
  if (c->space_) c->space_->remove(c);
  c->space_ = this;
  c->slot_ = constraints_.size();
  constraints_.push_back(c);
  // Both bodies list the constraint even while it rests, so that the arrival or departure of
  // either can refresh it.
  c->a_->joints_.push_back(c.get());
  c->b_->joints_.push_back(c.get());
  refreshConstraint(*c);
}

void Space::remove(const ConstraintPtr& c) {
  if (!c || queued({nullptr, c, false})) return;
  if (c->space_ != this) return;
  ConstraintPtr keep = c;
  c->space_ = nullptr;
  refreshConstraint(*c);
  std::erase(c->a_->joints_, c.get());
  std::erase(c->b_->joints_, c.get());
  ConstraintPtr& last = constraints_.back();
  last->slot_ = c->slot_;
  std::swap(constraints_[c->slot_], last);
  constraints_.pop_back();
}

// On true the caller must return at once, for applyQueued will make the same call again after the
// step.
bool Space::queued(Op op) {
  if (!locked_) return false;
  ops_.push_back(std::move(op));
  return true;
}

void Space::refreshConstraints(const Body& body) {
  for (Constraint* c : body.joints_)
    if (c->space_ == this) refreshConstraint(*c);
}

// active_ records whether the solver holds the constraint, so repeated calls cannot add or remove
// it twice.
void Space::refreshConstraint(Constraint& c) {
  // The solver cannot hold two bodies that neither moves: such a constraint rests.
  bool want = c.space_ == this && c.a_->space_ == this && c.b_->space_ == this && (simulated(*c.a_) || simulated(*c.b_));
  if (want == c.active_) return;
  if (want)
    cpSpaceAddConstraint(cp_, c.cp_);
  else
    cpSpaceRemoveConstraint(cp_, c.cp_);
  c.active_ = want;
}

void Space::deferRefresh(Body& body) { dirty_.push_back(body.shared_from_this()); }

void Space::applyQueued() {
  // The space is unlocked by now: nothing below queues anything.
  for (auto& b : dirty_) {
    try {
      b->refresh();
    } catch (...) {
      park(std::current_exception());
    }
  }
  dirty_.clear();
  for (auto& op : ops_) {
    try {
      if (op.body)
        op.add ? add(op.body) : remove(op.body);
      else
        op.add ? add(op.constraint) : remove(op.constraint);
    } catch (...) {
      park(std::current_exception());
    }
  }
  ops_.clear();
}

std::size_t Space::reportMark() const { return ledger_->mark(); }
void Space::sortReportsSince(std::size_t mark) { ledger_->sortSince(mark); }

void Space::park(std::exception_ptr error) noexcept {
  if (!error_) error_ = std::move(error);
}

// ---- listeners ----

void Space::addListener(const InteractionListener& l) { listeners_->add(l); }

void Space::removeListener(const InteractionListener& l) {
  listeners_->remove(l);
  compactListeners();
}

bool Space::hasListener(const InteractionListener& l) const { return listeners_->has(l); }

void Space::addPreListener(const PreListener& l) { listeners_->add(l); }

void Space::removePreListener(const PreListener& l) {
  listeners_->remove(l);
  compactListeners();
}

bool Space::hasPreListener(const PreListener& l) const { return listeners_->has(l); }

void Space::compactListeners() {
  if (locked_ || dispatching_) return;  // entries are walked meanwhile
  listeners_->compact();
}

// ---- step ----

void Space::step(double dt) {
  if (locked_ || dispatching_) throw runtime::Error("Space::step called from inside a step or a listener");
  // Written as a negation so that NaN, which fails this comparison, returns here as well.
  if (!(dt >= Limits::kMinStep) || !std::isfinite(dt)) return;
  dt = std::min(dt, Limits::kMaxStep);
  ++steps_;
  ledger_->clearTouched();
  locked_ = true;
  cpSpaceStep(cp_, dt);
  locked_ = false;
  // Separations come out of the solver in no stable order: the ledger sorts them by pair.
  ledger_->takeStepReports();
  // The step's End reports are on the queue by now, ahead of these. A pair made in step 7 has
  // beganStep 7: it gives Begin in that step and Ongoing when touched in step 8.
  for (Pair* p : ledger_->touched()) {
    if (p->ignored) continue;
    InteractionEvent ev = p->beganStep == steps_ ? InteractionEvent::Begin : InteractionEvent::Ongoing;
    if (listeners_->wants(ev, p->kind, p->a->callbackTypes(), p->b->callbackTypes()))
      ledger_->queue(ev, *p, true, false);
  }
  ledger_->clearTouched();
  // Comes before dispatch, so handlers see the new membership, and the End reports of bodies that
  // left are delivered in the same step.
  applyQueued();
  compactListeners();
  dispatch();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void Space::dispatch() {
  dispatching_ = true;
  auto& reports = ledger_->reports();
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // The copy and the index survive a growing queue: a handler that removes a body may queue End
    // reports, and they are delivered in this same loop.
    Report r = reports[i];  // handlers may queue more
    if (r.event == InteractionEvent::End && ledger_->skipped(r.serial)) continue;
    deliver(r);
  }
  // Done before the departed bodies are released, since reports point to them.
  ledger_->clearReports();
  dispatching_ = false;
  std::vector<BodyPtr> departed;
  departed.swap(departed_);  // their last holder may be this
  compactListeners();
}

void Space::deliver(const Report& r) {
  // A body taken out of the space (also by an earlier handler) gets no further Begin or Ongoing,
  // and a Begin that reached nobody has no End either.
  auto gone = [&] { return r.event != InteractionEvent::End && (r.a->space_ != this || r.b->space_ != this); };
  bool delivered = false;
  auto matches = listeners_->match(r.event, r.kind, r.a->callbackTypes(), r.b->callbackTypes());
  for (const auto& m : matches) {
    const InteractionListener* l = listeners_->listener(m.entry);
    if (!l) continue;  // removed by an earlier handler
    if (gone()) break;
    std::span<const Contact> contacts = ledger_->contactsOf(r);
    if (m.swapped) {
      flipped_.assign(contacts.begin(), contacts.end());
      for (Contact& c : flipped_) c.normal = -c.normal;
      contacts = flipped_;
    }
    Body& first = m.swapped ? *r.b : *r.a;
    Body& second = m.swapped ? *r.a : *r.b;
    // Set before the call, so a handler that throws still counts as reached and the End is not
    // skipped.
    delivered = true;
    try {
      l->handler(InteractionReport{r.event, r.kind, first, second, contacts});
    } catch (...) {
      park(std::current_exception());
    }
  }
  // The departure has already queued any End of this pair, so the mark need last only for this
  // dispatch.
  if (r.event == InteractionEvent::Begin && !delivered && gone()) ledger_->skip(r.serial);
}

// ---- solver callbacks ----

cpBool Space::beginThunk(cpArbiter* arb, cpSpace*, void* self) noexcept {
  Space& s = *static_cast<Space*>(self);
  try {
    return s.onBegin(arb);
  } catch (...) {
    s.park(std::current_exception());
    // The contact stands after an error; onPreSolve and onSeparate accept an arbiter without a
    // pair.
    return cpTrue;
  }
}

cpBool Space::preSolveThunk(cpArbiter* arb, cpSpace*, void* self) noexcept {
  Space& s = *static_cast<Space*>(self);
  try {
    return s.onPreSolve(arb);
  } catch (...) {
    s.park(std::current_exception());
    return cpTrue;
  }
}

void Space::postSolveThunk(cpArbiter* arb, cpSpace*, void*) noexcept { detail::SurfaceResponse::afterSolve(arb); }

void Space::separateThunk(cpArbiter* arb, cpSpace*, void* self) noexcept {
  Space& s = *static_cast<Space*>(self);
  try {
    s.onSeparate(arb);
  } catch (...) {
    s.park(std::current_exception());
  }
}

bool Space::onBegin(cpArbiter* arb) {
  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  InteractionKind kind =
      (cpShapeGetSensor(sa) || cpShapeGetSensor(sb)) ? InteractionKind::Sensor : InteractionKind::Collision;
  bool created = false;
  // Shape pairs of the same two bodies and kind share one Pair. If two shape pairs touch, arbiters
  // reaches 2, the pre-listeners are asked once, and the Pair ends when the second contact does.
  Pair& p = ledger_->pairFor(Body::of(cpShapeGetBody(sa)), Body::of(cpShapeGetBody(sb)), kind, steps_, created);
  ++p.arbiters;
  cpArbiterSetUserData(arb, &p);
  if (created) decide(p, arb);
  return !p.ignored;  // a lasting ignore covers every shape pair of the two bodies
}

void Space::decide(Pair& p, cpArbiter* arb) {
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  Body* solverFirst = Body::of(ba);
  (void)bb;
  cpVect n = cpArbiterGetNormal(arb);
  auto matches = listeners_->matchPre(p.kind, p.a->callbackTypes(), p.b->callbackTypes());
  for (const auto& m : matches) {
    const PreListener* l = listeners_->preListener(m.entry);
    if (!l) continue;
    Body& first = m.swapped ? *p.b : *p.a;
    Body& second = m.swapped ? *p.a : *p.b;
    // The contacts are turned to run from first to second, but the normal is passed as the solver
    // gave it, with this flag beside it.
    bool swapped = solverFirst != &first;
    preContacts_.clear();
    detail::ContactLedger::copyContacts(arb, swapped, preContacts_);
    try {
      if (l->handler(PreReport{p.kind, first, second, vec(n), swapped, preContacts_}) == PreAnswer::Ignore)
        p.ignored = true;
    } catch (...) {  // the pair stands unless another pre-listener ignores it
      park(std::current_exception());
    }
  }
}

bool Space::onPreSolve(cpArbiter* arb) {
  Pair* p = static_cast<Pair*>(cpArbiterGetUserData(arb));
  if (!p) return true;
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  (void)bb;
  ledger_->touch(*p, arb, Body::of(ba) != p->a, steps_);
  if (p->kind == InteractionKind::Collision) detail::SurfaceResponse::beforeSolve(arb);
  return true;
}

void Space::onSeparate(cpArbiter* arb) {
  Pair* p = static_cast<Pair*>(cpArbiterGetUserData(arb));
  if (!p) return;
  // The pair may be recycled next, so the arbiter must not keep pointing to it.
  cpArbiterSetUserData(arb, nullptr);
  if (--p->arbiters <= 0) endPair(*p);
}

void Space::endPair(Pair& p) {
  if (!p.ignored && !destroying_ &&
      listeners_->wants(InteractionEvent::End, p.kind, p.a->callbackTypes(), p.b->callbackTypes()))
    ledger_->queue(InteractionEvent::End, p, false, locked_);
  // Comes last: release clears the pair's bodies, which the listener test and the report above
  // still need.
  ledger_->release(p);
}

std::vector<Interaction> Space::interactionsOf(const Body& body, bool includeIgnored) const {
  return body.space_ == this ? body.interactions(includeIgnored) : std::vector<Interaction>{};
}

}  // namespace physics
