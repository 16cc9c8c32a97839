#include "physics/detail/ListenerTable.h"

#include <algorithm>
#include <bit>

namespace physics::detail {

namespace {
int slotOf(const InteractionListener& l) { return static_cast<int>(l.event) * 2 + static_cast<int>(l.kind); }
int slotOf(const PreListener& l) { return static_cast<int>(l.kind); }
int slotOf(InteractionEvent event, InteractionKind kind) { return static_cast<int>(event) * 2 + static_cast<int>(kind); }

// Which way round the listener takes the pair: 0 not at all, 1 (a, b), 2 (b, a).
int orderFor(CallbackType typeA, CallbackType typeB, std::uint64_t typesA, std::uint64_t typesB) {
  if (typeA.matches(typesA) && typeB.matches(typesB)) return 1;
  if (typeA.matches(typesB) && typeB.matches(typesA)) return 2;
  return 0;
}

template <class Entries, class L>
bool holds(const Entries& entries, const L& l) {
  return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e.live && e.listener == l; });
}

template <class Entries, class L>
bool retire(Entries& entries, const L& l) {
  bool any = false;
  for (auto& e : entries)
    if (e.live && e.listener == l) e.live = false, any = true;
  return any;
}
}  // namespace

unsigned ListenerTable::bucketOf(CallbackType a, CallbackType b) {
  CallbackType key = a.isAny() ? b : a;  // a listener is found through either of its types
  return key.isAny() ? kAnyBucket : static_cast<unsigned>(std::countr_zero(key.mask()));
}

template <class L>
void ListenerTable::rebuild(const std::deque<Entry<L>>& entries, std::span<Index> indexes) {
  std::vector<std::array<std::uint32_t, 66>> counts(indexes.size());
  for (auto& c : counts) c.fill(0);
  for (Index& index : indexes) index.partners.fill(0), index.paired = index.withAny = index.ofAny = 0;
  for (const auto& e : entries) {
    if (!e.live) continue;
    auto s = static_cast<std::size_t>(slotOf(e.listener));
    ++counts[s][bucketOf(e.listener.typeA, e.listener.typeB)];
    CallbackType a = e.listener.typeA, b = e.listener.typeB;
    Index& index = indexes[s];
    if (a.isAny()) {
      index.ofAny |= b.mask();
    } else if (b.isAny()) {
      index.withAny |= a.mask();
    } else {
      index.partners[static_cast<std::size_t>(std::countr_zero(a.mask()))] |= b.mask();
      index.paired |= a.mask();
    }
  }
  for (std::size_t s = 0; s < indexes.size(); ++s) {
    Index& index = indexes[s];
    index.buckets = 0;
    index.anyBucket = counts[s][kAnyBucket] > 0;
    std::uint32_t at = 0;
    for (unsigned b = 0; b <= kAnyBucket; ++b) {
      index.start[b] = at;
      at += counts[s][b];
      if (b < kAnyBucket && counts[s][b]) index.buckets |= std::uint64_t{1} << b;
    }
    index.start[kAnyBucket + 1] = at;
    index.items.assign(at, 0);
  }
  std::vector<std::array<std::uint32_t, 66>> fill(indexes.size());
  for (std::size_t s = 0; s < indexes.size(); ++s) fill[s] = indexes[s].start;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!e.live) continue;
    auto s = static_cast<std::size_t>(slotOf(e.listener));
    indexes[s].items[fill[s][bucketOf(e.listener.typeA, e.listener.typeB)]++] = static_cast<std::uint32_t>(i);
  }
}

template <class L>
void ListenerTable::collect(const std::deque<Entry<L>>& entries, const Index& index, std::uint64_t typesA,
                            std::uint64_t typesB, std::vector<Match>& out) {
  out.clear();
  auto bucket = [&](unsigned b) {
    for (std::uint32_t k = index.start[b]; k < index.start[b + 1]; ++k) {
      std::uint32_t i = index.items[k];
      const auto& e = entries[i];
      if (!e.live) continue;
      if (int order = orderFor(e.listener.typeA, e.listener.typeB, typesA, typesB)) out.push_back({i, order == 2});
    }
  };
  int buckets = 0;
  for (std::uint64_t bits = (typesA | typesB) & index.buckets; bits; bits &= bits - 1, ++buckets)
    bucket(static_cast<unsigned>(std::countr_zero(bits)));
  if (index.anyBucket) bucket(kAnyBucket), ++buckets;
  // Each bucket holds its entries in order; several buckets interleave.
  if (buckets > 1 && out.size() > 1)
    std::sort(out.begin(), out.end(), [](const Match& x, const Match& y) { return x.entry < y.entry; });
}

bool ListenerTable::add(const InteractionListener& l) {
  if (holds(listeners_, l)) return false;
  listeners_.push_back({l, true});
  rebuild(listeners_, std::span<Index>(byEvent_));
  return true;
}

bool ListenerTable::remove(const InteractionListener& l) {
  bool gone = retire(listeners_, l);
  dead_ |= gone;
  return gone;
}

bool ListenerTable::has(const InteractionListener& l) const { return holds(listeners_, l); }

bool ListenerTable::add(const PreListener& l) {
  if (holds(preListeners_, l)) return false;
  preListeners_.push_back({l, true});
  rebuild(preListeners_, std::span<Index>(byKind_));
  return true;
}

bool ListenerTable::remove(const PreListener& l) {
  bool gone = retire(preListeners_, l);
  dead_ |= gone;
  return gone;
}

bool ListenerTable::has(const PreListener& l) const { return holds(preListeners_, l); }

bool ListenerTable::wants(InteractionEvent event, InteractionKind kind, std::uint64_t typesA,
                          std::uint64_t typesB) const {
  const Index& index = byEvent_[static_cast<std::size_t>(slotOf(event, kind))];
  if (index.anyBucket || ((typesA | typesB) & (index.ofAny | index.withAny))) return true;
  for (std::uint64_t bits = typesA & index.paired; bits; bits &= bits - 1)
    if (index.partners[static_cast<std::size_t>(std::countr_zero(bits))] & typesB) return true;
  for (std::uint64_t bits = typesB & index.paired; bits; bits &= bits - 1)
    if (index.partners[static_cast<std::size_t>(std::countr_zero(bits))] & typesA) return true;
  return false;
}

std::span<const ListenerTable::Match> ListenerTable::match(InteractionEvent event, InteractionKind kind,
                                                           std::uint64_t typesA, std::uint64_t typesB) const {
  collect(listeners_, byEvent_[static_cast<std::size_t>(slotOf(event, kind))], typesA, typesB, matches_);
  return matches_;
}

std::span<const ListenerTable::Match> ListenerTable::matchPre(InteractionKind kind, std::uint64_t typesA,
                                                              std::uint64_t typesB) const {
  collect(preListeners_, byKind_[static_cast<std::size_t>(kind)], typesA, typesB, preMatches_);
  return preMatches_;
}

const InteractionListener* ListenerTable::listener(std::uint32_t entry) const {
  const auto& e = listeners_[entry];
  return e.live ? &e.listener : nullptr;
}

const PreListener* ListenerTable::preListener(std::uint32_t entry) const {
  const auto& e = preListeners_[entry];
  return e.live ? &e.listener : nullptr;
}

void ListenerTable::compact() {
  if (!dead_) return;
  std::erase_if(listeners_, [](auto& e) { return !e.live; });
  std::erase_if(preListeners_, [](auto& e) { return !e.live; });
  rebuild(listeners_, std::span<Index>(byEvent_));
  rebuild(preListeners_, std::span<Index>(byKind_));
  dead_ = false;
}

}  // namespace physics::detail
