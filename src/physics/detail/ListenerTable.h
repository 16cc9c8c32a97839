#pragma once
// Private to the physics layer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "physics/InteractionListener.h"
#include "physics/PreListener.h"

namespace physics::detail {

// A space's interaction listeners and pre-listeners, indexed by event, kind and callback type, so
// that finding the listeners of a pair costs as many checks as there are listeners on the pair's
// own types, however many are registered. Entries live in the order they were added and keep their
// address: one removed during a walk goes dead and is dropped by compact(), which runs outside every
// walk; one added during a walk is not seen by it (a walk matches first, then calls).
class ListenerTable {
 public:
  struct Match {
    std::uint32_t entry;
    bool swapped;  // the listener's type A is carried by the pair's second body
  };

  bool add(const InteractionListener& l);     // false when an equal one is registered
  bool remove(const InteractionListener& l);  // true when one went dead
  bool has(const InteractionListener& l) const;
  bool add(const PreListener& l);
  bool remove(const PreListener& l);
  bool has(const PreListener& l) const;

  // Whether a listener of the event and kind takes two bodies carrying these type sets (one that
  // went dead during a walk may still count until compact()).
  bool wants(InteractionEvent event, InteractionKind kind, std::uint64_t typesA, std::uint64_t typesB) const;
  // The listeners that take the pair, in the order they were added; valid until the next match of
  // the same sort (walks of listeners never nest, and neither do walks of pre-listeners).
  std::span<const Match> match(InteractionEvent event, InteractionKind kind, std::uint64_t typesA,
                               std::uint64_t typesB) const;
  std::span<const Match> matchPre(InteractionKind kind, std::uint64_t typesA, std::uint64_t typesB) const;
  // The entry's listener, or null once it went dead.
  const InteractionListener* listener(std::uint32_t entry) const;
  const PreListener* preListener(std::uint32_t entry) const;

  // Drops dead entries; only outside every walk.
  void compact();
  bool needsCompact() const { return dead_; }

 private:
  static constexpr unsigned kAnyBucket = 64;  // listeners whose two types are both `any`
  // One index per event and kind: entry numbers grouped by the listener's first specific type,
  // and for wants() the type pairs as masks: partners[k] holds the types B of listeners (k, B),
  // `withAny` the types k of listeners (k, any), `ofAny` the types B of listeners (any, B).
  struct Index {
    std::array<std::uint32_t, 66> start{};  // bucket b holds items[start[b] .. start[b + 1])
    std::vector<std::uint32_t> items;
    std::uint64_t buckets = 0;  // which type buckets hold anything
    bool anyBucket = false;     // listeners of (any, any)
    std::array<std::uint64_t, 64> partners{};
    std::uint64_t paired = 0;   // which partners[k] hold anything
    std::uint64_t withAny = 0;
    std::uint64_t ofAny = 0;
  };
  template <class L>
  struct Entry {
    L listener;
    bool live;
  };
  // One sort of listener: its entries in the order they were added, an index per slot (event
  // and kind, or kind alone) and the buffer its matches are returned in.
  template <class L, std::size_t Slots>
  class Registry {
   public:
    bool add(const L& l);
    bool remove(const L& l);  // true when one went dead
    bool has(const L& l) const;
    std::span<const Match> match(std::size_t slot, std::uint64_t typesA, std::uint64_t typesB) const;
    const L* at(std::uint32_t entry) const;
    const Index& index(std::size_t slot) const { return indexes_[slot]; }
    void compact();  // drops dead entries

   private:
    void rebuild();

    std::deque<Entry<L>> entries_;
    std::array<Index, Slots> indexes_;
    mutable std::vector<Match> matches_;
  };

  static unsigned bucketOf(CallbackType a, CallbackType b);

  Registry<InteractionListener, 6> listeners_;  // by event and kind
  Registry<PreListener, 2> preListeners_;       // by kind
  bool dead_ = false;
};

}  // namespace physics::detail
