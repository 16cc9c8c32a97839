/*
 * Tracks which bodies touch and queues what the listeners are to hear. Pairs live under a key
 * built from their bodies' join orders: pairFor finds or makes one, touch gathers its contacts for
 * the step, and release hands the record back for reuse. A report copies what it needs, so its
 * pair may be recycled before delivery. Reports made inside a step wait in stepReports_ until
 * takeStepReports sorts them onto reports_.
 */
#include "physics/detail/ContactLedger.h"

#include <chipmunk/chipmunk.h>

#include <algorithm>
#include <utility>

namespace physics::detail {

std::uint64_t ContactLedger::keyOf(const Body& x, const Body& y, InteractionKind kind) {
  // Orders 3 and 5 give 3 in the upper half and 10 below for Collision, 11 for Sensor, whichever
  // body comes first. The higher order must stay under 2^31 to keep clear of the upper half.
  std::uint32_t lo = std::min(x.order_, y.order_), hi = std::max(x.order_, y.order_);
  return (std::uint64_t{lo} << 32) | (std::uint64_t{hi} << 1) | (kind == InteractionKind::Sensor ? 1u : 0u);
}

Pair& ContactLedger::pairFor(Body* x, Body* y, InteractionKind kind, std::uint64_t step, bool& created) {
  if (y->order_ < x->order_) std::swap(x, y);
  std::uint64_t key = keyOf(*x, *y, kind);
  auto [it, fresh] = pairs_.try_emplace(key, nullptr);
  created = fresh;
  if (!fresh) return *it->second;
  Pair* p;
  if (free_.empty()) {
    store_.push_back(std::make_unique<Pair>());
    p = store_.back().get();
  } else {
    p = free_.back();
    free_.pop_back();
  }
  p->a = x;
  p->b = y;
  p->kind = kind;
  p->key = key;
  p->serial = nextSerial_++;
  p->arbiters = 0;
  p->ignored = false;
  p->beganStep = step;
  // Space counts steps from 1, so 0 makes the first touch start a fresh list.
  p->touchedStep = 0;
  p->contacts.clear();
  x->pairs_.push_back(p);
  y->pairs_.push_back(p);
  it->second = p;
  return *p;
}

const Pair* ContactLedger::find(const Body& x, const Body& y, InteractionKind kind) const {
  auto it = pairs_.find(keyOf(x, y, kind));
  return it == pairs_.end() ? nullptr : it->second;
}

void ContactLedger::copyContacts(cpArbiter* arb, bool flip, std::vector<Contact>& out) {
  cpContactPointSet set = cpArbiterGetContactPointSet(arb);
  Vec2 normal = flip ? Vec2{-set.normal.x, -set.normal.y} : Vec2{set.normal.x, set.normal.y};
  for (int i = 0; i < set.count; ++i) {
    cpVect pa = set.points[i].pointA, pb = set.points[i].pointB;
    // Chipmunk's distance is negative for an overlap, so -2 is stored as 2.
    out.push_back({{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}, normal, -set.points[i].distance});
  }
}

void ContactLedger::touch(Pair& p, cpArbiter* arb, bool flip, std::uint64_t step) {
  // A second shape pair in the same step only appends, so the pair is listed once.
  if (p.touchedStep != step) {
    p.touchedStep = step;
    p.contacts.clear();
    touched_.push_back(&p);
  }
  copyContacts(arb, flip, p.contacts);
}

void ContactLedger::release(Pair& p) {
  std::erase(p.a->pairs_, &p);
  std::erase(p.b->pairs_, &p);
  pairs_.erase(p.key);
  p.a = p.b = nullptr;
  free_.push_back(&p);
}

void ContactLedger::queue(InteractionEvent event, const Pair& p, bool withContacts, bool inStep) {
  // The offset is taken before the contacts go in: with 5 stored and 2 to add, it is 5 and the
  // count becomes 2.
  Report r{event, p.kind, p.a, p.b, p.serial, p.key,
           static_cast<std::uint32_t>(reportContacts_.size()), 0};
  if (withContacts) {
    reportContacts_.insert(reportContacts_.end(), p.contacts.begin(), p.contacts.end());
    r.contactCount = static_cast<std::uint32_t>(p.contacts.size());
  }
  (inStep ? stepReports_ : reports_).push_back(r);
}

namespace {
bool byPair(const Report& x, const Report& y) { return x.key < y.key; }
}  // namespace

void ContactLedger::takeStepReports() {
  std::stable_sort(stepReports_.begin(), stepReports_.end(), byPair);
  reports_.insert(reports_.end(), stepReports_.begin(), stepReports_.end());
  stepReports_.clear();
}

// A mark holds only until clearReports, as the subtraction is unsigned.
void ContactLedger::sortSince(std::size_t mark) {
  if (reports_.size() - mark > 1)
    std::stable_sort(reports_.begin() + static_cast<std::ptrdiff_t>(mark), reports_.end(), byPair);
}

void ContactLedger::clearReports() {
  reports_.clear();
  reportContacts_.clear();
  skipped_.clear();
}

bool ContactLedger::skipped(std::uint64_t serial) const {
  return std::find(skipped_.begin(), skipped_.end(), serial) != skipped_.end();
}

}  // namespace physics::detail
