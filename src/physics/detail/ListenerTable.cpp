/*
 * Stores listeners in insertion order and finds those that take a pair of type sets through one
 * index per slot. Adding and compacting rebuild the indexes; removing just clears a live flag, so
 * entry numbers already handed out keep their meaning until compact(). A caller matches first,
 * then looks each entry up by number, and gets null for one that died in between. The yes-or-no
 * query reads bit masks alone and never walks the entries.
 */
#include "physics/detail/ListenerTable.h"

#include <algorithm>
#include <bit>

namespace physics::detail {

namespace {
// Two kinds per event: event 2 with kind 1 gives slot 5, the last of the six.
int slotOf(const InteractionListener& l) { return static_cast<int>(l.event) * 2 + static_cast<int>(l.kind); }
int slotOf(const PreListener& l) { return static_cast<int>(l.kind); }
int slotOf(InteractionEvent event, InteractionKind kind) { return static_cast<int>(event) * 2 + static_cast<int>(kind); }

// Which way round the listener takes the pair: 0 not at all, 1 (a, b), 2 (b, a).
int orderFor(CallbackType typeA, CallbackType typeB, std::uint64_t typesA, std::uint64_t typesB) {
  // The straight order is tried first, so a pair that fits both ways is reported once, unswapped.
  if (typeA.matches(typesA) && typeB.matches(typesB)) return 1;
  if (typeA.matches(typesB) && typeB.matches(typesA)) return 2;
  return 0;
}
}  // namespace

unsigned ListenerTable::bucketOf(CallbackType a, CallbackType b) {
  CallbackType key = a.isAny() ? b : a;  // a listener is found through either of its types
  // The bucket is the number of the mask's lowest set bit: (0b1000, any) and (any, 0b1000) both
  // land in bucket 3.
  return key.isAny() ? kAnyBucket : static_cast<unsigned>(std::countr_zero(key.mask()));
}

template <class L, std::size_t Slots>
void ListenerTable::Registry<L, Slots>::rebuild() {
  // A counting sort in three passes: count per bucket, turn the counts into start offsets, then
  // place the entry numbers.
  std::vector<std::array<std::uint32_t, 66>> counts(indexes_.size());
  for (auto& c : counts) c.fill(0);
  for (Index& index : indexes_) index.partners.fill(0), index.paired = index.withAny = index.ofAny = 0;
  for (const auto& e : entries_) {
    if (!e.live) continue;
    auto s = static_cast<std::size_t>(slotOf(e.listener));
    ++counts[s][bucketOf(e.listener.typeA, e.listener.typeB)];
    CallbackType a = e.listener.typeA, b = e.listener.typeB;
    Index& index = indexes_[s];
    if (a.isAny()) {
      index.ofAny |= b.mask();
    } else if (b.isAny()) {
      index.withAny |= a.mask();
    } else {
      index.partners[static_cast<std::size_t>(std::countr_zero(a.mask()))] |= b.mask();
      index.paired |= a.mask();
    }
  }
  for (std::size_t s = 0; s < indexes_.size(); ++s) {
    Index& index = indexes_[s];
    index.buckets = 0;
    index.anyBucket = counts[s][kAnyBucket] > 0;
    std::uint32_t at = 0;
    // With two listeners in bucket 0 and one in bucket 3, start[0] is 0, start[1] to start[3] are
    // 2 and start[4] is 3; an empty bucket has equal bounds.
    for (unsigned b = 0; b <= kAnyBucket; ++b) {
      index.start[b] = at;
      at += counts[s][b];
      if (b < kAnyBucket && counts[s][b]) index.buckets |= std::uint64_t{1} << b;
    }
    index.start[kAnyBucket + 1] = at;
    index.items.assign(at, 0);
  }
  // Write cursors, copied from the offsets so that `start` itself stays intact while the buckets
  // fill.
  std::vector<std::array<std::uint32_t, 66>> fill(indexes_.size());
  for (std::size_t s = 0; s < indexes_.size(); ++s) fill[s] = indexes_[s].start;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const auto& e = entries_[i];
    if (!e.live) continue;
    auto s = static_cast<std::size_t>(slotOf(e.listener));
    // Entries are visited by rising number, so each bucket comes out sorted; match() relies on
    // that when it skips its own sort.
    indexes_[s].items[fill[s][bucketOf(e.listener.typeA, e.listener.typeB)]++] = static_cast<std::uint32_t>(i);
  }
}

template <class L, std::size_t Slots>
std::span<const ListenerTable::Match> ListenerTable::Registry<L, Slots>::match(std::size_t slot, std::uint64_t typesA,
                                                                              std::uint64_t typesB) const {
  const Index& index = indexes_[slot];
  std::vector<Match>& out = matches_;
  // The buffer is reused, so this ends the life of the span returned by the previous match.
  out.clear();
  auto bucket = [&](unsigned b) {
    for (std::uint32_t k = index.start[b]; k < index.start[b + 1]; ++k) {
      std::uint32_t i = index.items[k];
      const auto& e = entries_[i];
      // remove() leaves the index as it is, so dead entries can still be listed here.
      if (!e.live) continue;
      if (int order = orderFor(e.listener.typeA, e.listener.typeB, typesA, typesB)) out.push_back({i, order == 2});
    }
  };
  int buckets = 0;
  // Both type sets are searched because the listener's first type may be on either body. Each step
  // clears the lowest set bit: 0b0110 visits bucket 1, then 2. An entry sits in a single bucket,
  // so it cannot be found twice.
  for (std::uint64_t bits = (typesA | typesB) & index.buckets; bits; bits &= bits - 1, ++buckets)
    bucket(static_cast<unsigned>(std::countr_zero(bits)));
  if (index.anyBucket) bucket(kAnyBucket), ++buckets;
  // Each bucket holds its entries in order; several buckets interleave.
  if (buckets > 1 && out.size() > 1)
    std::sort(out.begin(), out.end(), [](const Match& x, const Match& y) { return x.entry < y.entry; });
  return out;
}

template <class L, std::size_t Slots>
bool ListenerTable::Registry<L, Slots>::add(const L& l) {
  // Dead entries do not count, so a listener that was removed can be added again; it then goes to
  // the end of the order.
  if (has(l)) return false;
  // Growing a deque at its end leaves references to its elements valid, so a listener pointer from
  // at() survives an add.
  entries_.push_back({l, true});
  rebuild();
  return true;
}

template <class L, std::size_t Slots>
bool ListenerTable::Registry<L, Slots>::remove(const L& l) {
  bool any = false;
  for (auto& e : entries_)
    if (e.live && e.listener == l) e.live = false, any = true;
  return any;
}

template <class L, std::size_t Slots>
bool ListenerTable::Registry<L, Slots>::has(const L& l) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.live && e.listener == l; });
}

template <class L, std::size_t Slots>
const L* ListenerTable::Registry<L, Slots>::at(std::uint32_t entry) const {
  // There is no range check: the number must come from a match made since the last compact().
  const auto& e = entries_[entry];
  return e.live ? &e.listener : nullptr;
}

template <class L, std::size_t Slots>
void ListenerTable::Registry<L, Slots>::compact() {
  // Erasing shifts the numbers of later entries, so the index has to be rebuilt and older matches
  // are void.
  std::erase_if(entries_, [](auto& e) { return !e.live; });
  rebuild();
}

bool ListenerTable::add(const InteractionListener& l) { return listeners_.add(l); }

bool ListenerTable::remove(const InteractionListener& l) {
  bool gone = listeners_.remove(l);
  // Or-ed in, so that a removal that finds nothing does not cancel an earlier one still waiting
  // for compact().
  dead_ |= gone;
  return gone;
}

bool ListenerTable::has(const InteractionListener& l) const { return listeners_.has(l); }

bool ListenerTable::add(const PreListener& l) { return preListeners_.add(l); }

bool ListenerTable::remove(const PreListener& l) {
  bool gone = preListeners_.remove(l);
  dead_ |= gone;
  return gone;
}

bool ListenerTable::has(const PreListener& l) const { return preListeners_.has(l); }

bool ListenerTable::wants(InteractionEvent event, InteractionKind kind, std::uint64_t typesA,
                          std::uint64_t typesB) const {
  const Index& index = listeners_.index(static_cast<std::size_t>(slotOf(event, kind)));
  // Against a listener with one `any` side, the specific type on either body is enough.
  if (index.anyBucket || ((typesA | typesB) & (index.ofAny | index.withAny))) return true;
  // First A on the first body and B on the second; the loop below tries the reverse. For a
  // listener (bit 1, bit 4), bit 1 in typesA leads to partners[1], which must share bit 4 with
  // typesB.
  for (std::uint64_t bits = typesA & index.paired; bits; bits &= bits - 1)
    if (index.partners[static_cast<std::size_t>(std::countr_zero(bits))] & typesB) return true;
  for (std::uint64_t bits = typesB & index.paired; bits; bits &= bits - 1)
    if (index.partners[static_cast<std::size_t>(std::countr_zero(bits))] & typesA) return true;
  return false;
}

std::span<const ListenerTable::Match> ListenerTable::match(InteractionEvent event, InteractionKind kind,
                                                           std::uint64_t typesA, std::uint64_t typesB) const {
  return listeners_.match(static_cast<std::size_t>(slotOf(event, kind)), typesA, typesB);
}

std::span<const ListenerTable::Match> ListenerTable::matchPre(InteractionKind kind, std::uint64_t typesA,
                                                              std::uint64_t typesB) const {
  return preListeners_.match(static_cast<std::size_t>(kind), typesA, typesB);
}

const InteractionListener* ListenerTable::listener(std::uint32_t entry) const { return listeners_.at(entry); }

const PreListener* ListenerTable::preListener(std::uint32_t entry) const { return preListeners_.at(entry); }

void ListenerTable::compact() {
  if (!dead_) return;
  listeners_.compact();
  preListeners_.compact();
  dead_ = false;
}

}  // namespace physics::detail
