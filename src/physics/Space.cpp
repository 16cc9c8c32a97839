#include "physics/Space.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "physics/Material.h"
#include "physics/Shape.h"

namespace physics {

using detail::Pair;

namespace {
Vec2 vec(cpVect v) { return {v.x, v.y}; }

std::uint64_t pairKey(std::uint32_t lo, std::uint32_t hi, InteractionKind kind) {
  return (std::uint64_t{lo} << 32) | (std::uint64_t{hi} << 1) |
         (kind == InteractionKind::Sensor ? 1u : 0u);
}

// Which way round the listener's types take the pair: 0 no match, 1 (a, b), 2 (b, a).
int orderFor(CallbackType typeA, CallbackType typeB, const Body& a, const Body& b) {
  if (typeA.matches(a.callbackTypes()) && typeB.matches(b.callbackTypes())) return 1;
  if (typeA.matches(b.callbackTypes()) && typeB.matches(a.callbackTypes())) return 2;
  return 0;
}

// Appends the arbiter's contacts, normals turned to run from `from`'s side.
void copyContacts(cpArbiter* arb, bool flip, std::vector<Contact>& out) {
  cpVect n = cpArbiterGetNormal(arb);
  Vec2 normal = flip ? Vec2{-n.x, -n.y} : vec(n);
  int count = cpArbiterGetCount(arb);
  for (int i = 0; i < count; ++i) {
    cpVect pa = cpArbiterGetPointA(arb, i), pb = cpArbiterGetPointB(arb, i);
    out.push_back({{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}, normal, -cpArbiterGetDepth(arb, i)});
  }
}
}  // namespace

Space::Space() : cp_(cpSpaceNew()) {
  cpSpaceSetIterations(cp_, 10);
  cpCollisionHandler* h = cpSpaceAddDefaultCollisionHandler(cp_);
  h->beginFunc = &Space::beginThunk;
  h->preSolveFunc = &Space::preSolveThunk;
  h->postSolveFunc = &Space::postSolveThunk;
  h->separateFunc = &Space::separateThunk;
  h->userData = this;
  ground_ = Body::create(BodyType::Static);
  add(ground_);
}

Space::~Space() {
  destroying_ = true;
  ops_.clear();
  while (!constraints_.empty()) remove(ConstraintPtr(constraints_.back()));
  while (!bodies_.empty()) remove(BodyPtr(bodies_.back()));
  cpSpaceFree(cp_);
}

Vec2 Space::gravity() const { return vec(cpSpaceGetGravity(cp_)); }
void Space::setGravity(Vec2 g) {
  if (std::isfinite(g.x) && std::isfinite(g.y)) cpSpaceSetGravity(cp_, cpv(g.x, g.y));
}
int Space::velocityIterations() const { return cpSpaceGetIterations(cp_); }
void Space::setVelocityIterations(int n) { cpSpaceSetIterations(cp_, std::max(n, 1)); }

// ---- membership ----

void Space::add(const BodyPtr& body) {
  if (!body || queued({body, nullptr, true})) return;
  if (body->space_ == this) return;
  if (body->space_) {
    if (body->space_->locked()) throw std::logic_error("a body cannot change spaces while its space steps");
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
  if (!body || queued({body, nullptr, false})) return;
  if (body->space_ != this) return;
  BodyPtr keep = body;
  body->space_ = nullptr;
  refreshConstraints(*body);
  for (auto& s : body->shapes_) {
    if (s->inSpace_) {
      cpSpaceRemoveShape(cp_, s->cp());  // ends its contacts
      s->inSpace_ = false;
    }
  }
  cpSpaceRemoveBody(cp_, body->cp_);
  while (!body->pairs_.empty()) endPair(body->pairs_.back());
  BodyPtr& last = bodies_.back();
  last->slot_ = body->slot_;
  std::swap(bodies_[body->slot_], last);
  bodies_.pop_back();
}

void Space::add(const ConstraintPtr& c) {
  if (!c || queued({nullptr, c, true})) return;
  if (c->space_ == this) return;
  if (c->space_) c->space_->remove(c);
  c->space_ = this;
  constraints_.push_back(c);
  refreshConstraint(*c);
}

void Space::remove(const ConstraintPtr& c) {
  if (!c || queued({nullptr, c, false})) return;
  if (c->space_ != this) return;
  ConstraintPtr keep = c;
  c->space_ = nullptr;
  refreshConstraint(*c);
  constraints_.erase(std::find(constraints_.begin(), constraints_.end(), c));
}

bool Space::queued(Op op) {
  if (!locked_) return false;
  ops_.push_back(std::move(op));
  return true;
}

void Space::refreshConstraints(const Body& body) {
  for (auto& c : constraints_)
    if (c->a_.get() == &body || c->b_.get() == &body) refreshConstraint(*c);
}

void Space::refreshConstraint(Constraint& c) {
  bool want = c.space_ == this && c.a_->space_ == this && c.b_->space_ == this;
  if (want == c.active_) return;
  if (want)
    cpSpaceAddConstraint(cp_, c.cp_);
  else
    cpSpaceRemoveConstraint(cp_, c.cp_);
  c.active_ = want;
}

void Space::deferRefresh(Body& body) { dirty_.push_back(body.shared_from_this()); }

void Space::applyQueued() {
  // Handlers of the refreshes and removals may queue nothing: the space is unlocked by now.
  std::vector<BodyPtr> dirty;
  dirty.swap(dirty_);
  for (auto& b : dirty) b->refresh();
  std::vector<Op> ops;
  ops.swap(ops_);
  for (auto& op : ops) {
    if (op.body)
      op.add ? add(op.body) : remove(op.body);
    else
      op.add ? add(op.constraint) : remove(op.constraint);
  }
}

// ---- listeners ----

namespace {
template <class Entries, class L>
bool holds(const Entries& entries, const L& l) {
  return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.live && e.listener == l; });
}

// Marks the entry dead; the caller compacts once no walk is under way.
template <class Entries, class L>
bool retire(Entries& entries, const L& l) {
  bool any = false;
  for (auto& e : entries)
    if (e.live && e.listener == l) e.live = false, any = true;
  return any;
}
}  // namespace

void Space::addListener(const InteractionListener& l) {
  if (!holds(listeners_, l)) listeners_.push_back({l, true});
}

void Space::removeListener(const InteractionListener& l) {
  listenersDirty_ |= retire(listeners_, l);
  compactListeners();
}

bool Space::hasListener(const InteractionListener& l) const { return holds(listeners_, l); }

void Space::addPreListener(const PreListener& l) {
  if (!holds(preListeners_, l)) preListeners_.push_back({l, true});
}

void Space::removePreListener(const PreListener& l) {
  listenersDirty_ |= retire(preListeners_, l);
  compactListeners();
}

bool Space::hasPreListener(const PreListener& l) const { return holds(preListeners_, l); }

void Space::compactListeners() {
  if (!listenersDirty_ || locked_ || dispatching_) return;  // entries are walked by index meanwhile
  std::erase_if(listeners_, [](auto& e) { return !e.live; });
  std::erase_if(preListeners_, [](auto& e) { return !e.live; });
  listenersDirty_ = false;
}

bool Space::wanted(InteractionEvent ev, InteractionKind k, const Body& a, const Body& b) const {
  for (auto& e : listeners_) {
    const InteractionListener& l = e.listener;
    if (e.live && l.event == ev && l.kind == k && orderFor(l.typeA, l.typeB, a, b)) return true;
  }
  return false;
}

// ---- step ----

void Space::step(double dt) {
  if (locked_ || dispatching_) throw std::logic_error("Space::step called from inside a step or a listener");
  if (!(dt > 0.0) || !std::isfinite(dt)) return;
  ++steps_;
  touched_.clear();
  locked_ = true;
  cpSpaceStep(cp_, dt);
  locked_ = false;
  if (preError_) {
    std::exception_ptr error = std::exchange(preError_, nullptr);
    stepEnds_.clear();
    touched_.clear();
    applyQueued();
    std::rethrow_exception(error);
  }
  // Separations come out of the solver in no stable order: sort them by pair.
  std::sort(stepEnds_.begin(), stepEnds_.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
  for (auto& e : stepEnds_) events_.push_back(std::move(e));
  stepEnds_.clear();
  for (Pair* p : touched_) {
    if (p->ignored) continue;
    InteractionEvent ev = p->beganStep == steps_ ? InteractionEvent::Begin : InteractionEvent::Ongoing;
    if (wanted(ev, p->kind, *p->a, *p->b)) queue(ev, *p, true);
  }
  touched_.clear();
  applyQueued();
  compactListeners();
  dispatch();
}

void Space::queue(InteractionEvent ev, const Pair& p, bool withContacts) {
  Event e{ev, p.kind, p.a->shared_from_this(), p.b->shared_from_this(), p.serial, p.key,
          static_cast<std::uint32_t>(eventContacts_.size()), 0};
  if (withContacts) {
    eventContacts_.insert(eventContacts_.end(), p.contacts.begin(), p.contacts.end());
    e.contactCount = static_cast<std::uint32_t>(p.contacts.size());
  }
  (locked_ ? stepEnds_ : events_).push_back(std::move(e));
}

void Space::dispatch() {
  dispatching_ = true;
  try {
    for (std::size_t i = 0; i < events_.size(); ++i) {
      Event e = events_[i];  // handlers may append to events_
      if (e.event == InteractionEvent::End) {
        if (std::find(skipped_.begin(), skipped_.end(), e.serial) == skipped_.end()) deliver(e);
      } else {
        deliver(e);
      }
    }
  } catch (...) {
    events_.clear();
    eventContacts_.clear();
    skipped_.clear();
    dispatching_ = false;
    throw;
  }
  events_.clear();
  eventContacts_.clear();
  skipped_.clear();
  dispatching_ = false;
  compactListeners();
}

void Space::deliver(const Event& e) {
  std::size_t n = listeners_.size();  // listeners added meanwhile wait for the next event
  bool delivered = false;
  for (std::size_t j = 0; j < n; ++j) {
    if (!listeners_[j].live) continue;
    const InteractionListener& l = listeners_[j].listener;
    if (l.event != e.event || l.kind != e.kind) continue;
    // A body taken out of the space by an earlier handler gets no further Begin or Ongoing,
    // and a Begin that reached nobody has no End either.
    if (e.event != InteractionEvent::End && (e.a->space_ != this || e.b->space_ != this)) {
      if (e.event == InteractionEvent::Begin && !delivered) skipped_.push_back(e.serial);
      return;
    }
    int order = orderFor(l.typeA, l.typeB, *e.a, *e.b);
    if (!order) continue;
    std::span<const Contact> contacts(eventContacts_.data() + e.contactOffset, e.contactCount);
    if (order == 2) {
      scratch_.assign(contacts.begin(), contacts.end());
      for (Contact& c : scratch_) c.normal = -c.normal;
      contacts = scratch_;
    }
    InteractionHandler handler = l.handler;
    Body& first = order == 1 ? *e.a : *e.b;
    Body& second = order == 1 ? *e.b : *e.a;
    delivered = true;
    handler(InteractionReport{e.event, e.kind, first, second, contacts});
  }
}

// ---- solver callbacks ----

cpBool Space::beginThunk(cpArbiter* arb, cpSpace*, void* self) { return static_cast<Space*>(self)->onBegin(arb); }
cpBool Space::preSolveThunk(cpArbiter* arb, cpSpace*, void* self) { return static_cast<Space*>(self)->onPreSolve(arb); }
void Space::postSolveThunk(cpArbiter* arb, cpSpace*, void* self) { static_cast<Space*>(self)->onPostSolve(arb); }
void Space::separateThunk(cpArbiter* arb, cpSpace*, void* self) { static_cast<Space*>(self)->onSeparate(arb); }

Pair* Space::pairFor(Body* x, Body* y, InteractionKind kind, bool& created) {
  if (y->order_ < x->order_) std::swap(x, y);
  std::uint64_t key = pairKey(x->order_, y->order_, kind);
  auto [it, fresh] = pairs_.try_emplace(key, nullptr);
  created = fresh;
  if (!fresh) return it->second;
  Pair* p;
  if (freePairs_.empty()) {
    pairStore_.push_back(std::make_unique<Pair>());
    p = pairStore_.back().get();
  } else {
    p = freePairs_.back();
    freePairs_.pop_back();
  }
  p->a = x;
  p->b = y;
  p->kind = kind;
  p->key = key;
  p->serial = nextSerial_++;
  p->arbiters = 0;
  p->ignored = false;
  p->beganStep = steps_;
  p->touchedStep = 0;
  p->contacts.clear();
  x->pairs_.push_back(p);
  y->pairs_.push_back(p);
  it->second = p;
  return p;
}

bool Space::onBegin(cpArbiter* arb) {
  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  InteractionKind kind =
      (cpShapeGetSensor(sa) || cpShapeGetSensor(sb)) ? InteractionKind::Sensor : InteractionKind::Collision;
  bool created = false;
  Pair* p = pairFor(Body::of(cpShapeGetBody(sa)), Body::of(cpShapeGetBody(sb)), kind, created);
  ++p->arbiters;
  cpArbiterSetUserData(arb, p);
  if (created) decide(*p, arb);
  return !p->ignored;  // a lasting ignore covers every shape pair of the two bodies
}

void Space::decide(Pair& p, cpArbiter* arb) {
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  Body* solverFirst = Body::of(ba);
  (void)bb;
  cpVect n = cpArbiterGetNormal(arb);
  std::vector<Contact> contacts;
  std::size_t count = preListeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!preListeners_[i].live) continue;
    const PreListener& l = preListeners_[i].listener;
    if (l.kind != p.kind) continue;
    int order = orderFor(l.typeA, l.typeB, *p.a, *p.b);
    if (!order) continue;
    Body& first = order == 1 ? *p.a : *p.b;
    Body& second = order == 1 ? *p.b : *p.a;
    bool swapped = solverFirst != &first;
    contacts.clear();
    copyContacts(arb, swapped, contacts);
    PreHandler handler = l.handler;
    try {
      if (handler(PreReport{p.kind, first, second, vec(n), swapped, contacts}) == PreAnswer::Ignore) p.ignored = true;
    } catch (...) {  // never unwind through the solver: rethrown when the step returns
      if (!preError_) preError_ = std::current_exception();
    }
  }
}

bool Space::onPreSolve(cpArbiter* arb) {
  Pair* p = static_cast<Pair*>(cpArbiterGetUserData(arb));
  if (!p) return true;
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  if (p->touchedStep != steps_) {
    p->touchedStep = steps_;
    p->contacts.clear();
    touched_.push_back(p);
  }
  copyContacts(arb, Body::of(ba) != p->a, p->contacts);
  if (p->kind == InteractionKind::Sensor) return true;

  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  const Material& ma = *Shape::of(sa)->material();
  const Material& mb = *Shape::of(sb)->material();
  cpArbiterSetRestitution(arb, Material::combineElasticity(ma.elasticity(), mb.elasticity()));
  // Static friction holds a contact that barely slides; dynamic friction brakes one that slides.
  double friction = Material::combineFriction(ma.dynamicFriction(), mb.dynamicFriction());
  double grip = Material::combineFriction(ma.staticFriction(), mb.staticFriction());
  if (grip != friction) {
    cpVect point = cpArbiterGetPointA(arb, 0);
    cpVect rel = cpvsub(cpBodyGetVelocityAtWorldPoint(bb, point), cpBodyGetVelocityAtWorldPoint(ba, point));
    if (std::abs(cpvdot(rel, cpvperp(cpArbiterGetNormal(arb)))) < Material::kStaticSlipSpeed) friction = grip;
  }
  cpArbiterSetFriction(arb, friction);
  return true;
}

void Space::onPostSolve(cpArbiter* arb) {
  // Rolling friction: an angular impulse against the bodies' relative spin, of the combined
  // coefficient times the normal impulse (times 1 px), never more than stops that spin.
  CP_ARBITER_GET_SHAPES(arb, sa, sb);
  double mu = Material::combineFriction(Shape::of(sa)->material()->rollingFriction(),
                                        Shape::of(sb)->material()->rollingFriction());
  if (!(mu > 0.0)) return;
  CP_ARBITER_GET_BODIES(arb, ba, bb);
  double ia = 1.0 / cpBodyGetMoment(ba), ib = 1.0 / cpBodyGetMoment(bb);
  if (cpBodyGetType(ba) != CP_BODY_TYPE_DYNAMIC) ia = 0.0;
  if (cpBodyGetType(bb) != CP_BODY_TYPE_DYNAMIC) ib = 0.0;
  if (!(ia + ib > 0.0)) return;
  double relative = cpBodyGetAngularVelocity(ba) - cpBodyGetAngularVelocity(bb);
  if (relative == 0.0) return;
  double normalImpulse = std::abs(cpvdot(cpArbiterTotalImpulse(arb), cpArbiterGetNormal(arb)));
  double impulse = std::min(mu * normalImpulse, std::abs(relative) / (ia + ib));
  double sign = relative > 0.0 ? 1.0 : -1.0;
  if (ia > 0.0) cpBodySetAngularVelocity(ba, cpBodyGetAngularVelocity(ba) - sign * impulse * ia);
  if (ib > 0.0) cpBodySetAngularVelocity(bb, cpBodyGetAngularVelocity(bb) + sign * impulse * ib);
}

void Space::onSeparate(cpArbiter* arb) {
  Pair* p = static_cast<Pair*>(cpArbiterGetUserData(arb));
  if (!p) return;
  cpArbiterSetUserData(arb, nullptr);
  if (--p->arbiters <= 0) endPair(p);
}

void Space::endPair(Pair* p) {
  if (!p->ignored && !destroying_ && wanted(InteractionEvent::End, p->kind, *p->a, *p->b))
    queue(InteractionEvent::End, *p, false);
  std::erase(p->a->pairs_, p);
  std::erase(p->b->pairs_, p);
  pairs_.erase(p->key);
  p->a = p->b = nullptr;
  freePairs_.push_back(p);
}

std::vector<Interaction> Space::interactionsOf(const Body& body, bool includeIgnored) const {
  std::vector<Interaction> out;
  for (const Pair* p : body.pairs_) {
    if (p->ignored && !includeIgnored) continue;
    bool mine = p->a == &body;
    Interaction it{mine ? p->b : p->a, p->kind, p->ignored, {}};
    if (p->touchedStep == steps_) {
      it.contacts = p->contacts;
      if (!mine)
        for (Contact& c : it.contacts) c.normal = -c.normal;
    }
    out.push_back(std::move(it));
  }
  return out;
}

}  // namespace physics
