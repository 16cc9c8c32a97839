#include "runtime/Delegate.h"

#include <gtest/gtest.h>

namespace {
struct Counter {
  int hits = 0;
  void add(int n) { hits += n; }
  void twice(int n) { hits += 2 * n; }
};
int freeHits = 0;
void freeAdd(int n) { freeHits += n; }
}  // namespace

TEST(Delegate, CallsAndComparesByTarget) {
  Counter a, b;
  auto da = runtime::delegate<&Counter::add>(&a);
  auto da2 = runtime::Delegate<void(int)>::bind<&Counter::add>(&a);
  auto db = runtime::delegate<&Counter::add>(&b);
  auto dt = runtime::delegate<&Counter::twice>(&a);
  da(3);
  dt(1);
  EXPECT_EQ(a.hits, 5);
  EXPECT_EQ(da, da2);
  EXPECT_NE(da, db);
  EXPECT_NE(da, dt);
  EXPECT_EQ(da.object(), &a);

  auto f1 = runtime::Delegate<void(int)>::function(&freeAdd);
  auto f2 = runtime::Delegate<void(int)>::function(&freeAdd);
  f1(4);
  EXPECT_EQ(freeHits, 4);
  EXPECT_EQ(f1, f2);
  EXPECT_NE(f1, da);

  int seen = 0;
  auto c1 = runtime::Delegate<void(int)>::closure([&seen](int n) { seen += n; });
  auto c2 = runtime::Delegate<void(int)>::closure([&seen](int n) { seen += n; });
  auto c1copy = c1;
  c1copy(7);
  EXPECT_EQ(seen, 7);
  EXPECT_EQ(c1, c1copy);
  EXPECT_NE(c1, c2);
  EXPECT_FALSE(runtime::Delegate<void(int)>());
}

namespace {
// A recyclable object whose life the test ends by hand, as a free list would.
struct Recycled : runtime::Recyclable {
  int hits = 0;
  void add(int n) { hits += n; }
  int value() const { return 7; }
  void endLife() {
    fileInFreeList();
    takeFromFreeList();
  }
};
}  // namespace

TEST(Delegate, BoundToARecycledObjectItExpiresWithTheLife) {
  Recycled r;
  auto old = runtime::delegate<&Recycled::add>(&r);
  auto read = runtime::delegate<&Recycled::value>(&r);
  old(1);
  EXPECT_FALSE(old.expired());
  r.endLife();  // the same object, handed out again
  auto fresh = runtime::delegate<&Recycled::add>(&r);
  EXPECT_TRUE(old.expired());
  EXPECT_FALSE(fresh.expired());
  old(5);        // dropped
  EXPECT_EQ(read(), 0);  // a dropped call returns R()
  fresh(2);
  EXPECT_EQ(r.hits, 3);
  EXPECT_NE(old, fresh);  // a registration of the old life does not stand for the new one
  EXPECT_EQ(fresh, runtime::delegate<&Recycled::add>(&r));

  Counter plain;  // not recyclable: never expires
  auto d = runtime::delegate<&Counter::add>(&plain);
  EXPECT_FALSE(d.expired());
}
