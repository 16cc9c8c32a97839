#pragma once
// Private to the physics layer.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "physics/Body.h"
#include "physics/Contact.h"
#include "physics/Interaction.h"

struct cpArbiter;

namespace physics::detail {

// The interaction of two bodies of one kind, over all their shape pairs.
struct Pair {
  Body* a = nullptr;  // the body that joined the space first
  Body* b = nullptr;
  InteractionKind kind = InteractionKind::Collision;
  std::uint64_t key = 0;     // stable across runs: from the bodies' join order and the kind
  std::uint64_t serial = 0;  // one per life of a pair
  int arbiters = 0;          // shape pairs in contact
  bool ignored = false;
  std::uint64_t beganStep = 0;
  std::uint64_t touchedStep = 0;
  std::vector<Contact> contacts;  // of `touchedStep`, normals from a to b
};

// A report queued for the interaction listeners; its contacts live in the ledger's report store.
// Its bodies are members of the space when it is queued, and the space keeps those that leave
// alive until the reports are delivered.
struct Report {
  InteractionEvent event;
  InteractionKind kind;
  Body* a;
  Body* b;
  std::uint64_t serial;
  std::uint64_t key;
  std::uint32_t contactOffset;
  std::uint32_t contactCount;
};

// The ledger of a space's contacts: the pairs of touching bodies (made on first touch, recycled when
// their last shape pair separates, listed on both bodies oldest first) and the reports queued for
// the listeners. Reports made while the solver runs wait apart and join the queue sorted by pair,
// as do those of a change made outside the solver (a body leaving), so that no order that the
// solver takes from addresses or hashes ever reaches a listener.
class ContactLedger {
 public:
  ContactLedger() = default;
  ContactLedger(const ContactLedger&) = delete;
  ContactLedger& operator=(const ContactLedger&) = delete;

  static std::uint64_t keyOf(const Body& x, const Body& y, InteractionKind kind);
  // Appends the arbiter's contacts, normals turned round when `flip` (to run from its second body).
  static void copyContacts(cpArbiter* arb, bool flip, std::vector<Contact>& out);

  // The pair of the two bodies for `kind`, made now when `created` comes back true.
  Pair& pairFor(Body* x, Body* y, InteractionKind kind, std::uint64_t step, bool& created);
  // The live pair of two bodies, or null.
  const Pair* find(const Body& x, const Body& y, InteractionKind kind) const;
  // Records the arbiter's contacts for this step (the first time this step starts the list).
  void touch(Pair& p, cpArbiter* arb, bool flip, std::uint64_t step);
  // Pairs touched in the step under way, in the order the solver touched them.
  const std::vector<Pair*>& touched() const { return touched_; }
  void clearTouched() { touched_.clear(); }
  // Unlinks the pair from both bodies and recycles it.
  void release(Pair& p);

  // Reports: `inStep` ones wait for takeStepReports().
  void queue(InteractionEvent event, const Pair& p, bool withContacts, bool inStep);
  void takeStepReports();  // sorted by pair, onto the queue
  std::size_t mark() const { return reports_.size(); }
  bool pending() const { return !reports_.empty(); }
  void sortSince(std::size_t mark);  // sorts the reports queued since `mark` by pair
  std::vector<Report>& reports() { return reports_; }
  std::span<const Contact> contactsOf(const Report& r) const {
    return {reportContacts_.data() + r.contactOffset, r.contactCount};
  }
  void clearReports();
  // A Begin that reached no listener (a body had left): its End is not reported either.
  void skip(std::uint64_t serial) { skipped_.push_back(serial); }
  bool skipped(std::uint64_t serial) const;

 private:
  std::unordered_map<std::uint64_t, Pair*> pairs_;
  std::vector<std::unique_ptr<Pair>> store_;
  std::vector<Pair*> free_;
  std::vector<Pair*> touched_;
  std::uint64_t nextSerial_ = 1;
  std::vector<Report> reports_;
  std::vector<Report> stepReports_;
  std::vector<Contact> reportContacts_;
  std::vector<std::uint64_t> skipped_;
};

}  // namespace physics::detail
