// The per-frame paths of the engine foundation: signal dispatch, list churn and tweener steps.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "tavik/platform/data/TK_ObjectList.h"
#include "tavik/platform/signals/TK_Signal.h"
#include "tavik/platform/tweener/TK_Tweener.h"

namespace {

struct Listener {
  int calls = 0;
  void onSignal() { ++calls; }
};

void SignalDispatch(benchmark::State& state) {
  std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
  auto* signal = tavik::TK_Signal<>::create();
  for (auto& l : listeners) signal->add(runtime::delegate<&Listener::onSignal>(&l));
  for (auto _ : state) signal->dispatch();
  signal->dispose();
}
BENCHMARK(SignalDispatch)->Arg(1)->Arg(16);

// A signal made, filled with once-callbacks, dispatched and disposed: pooled, so steady state.
void SignalLifecycle(benchmark::State& state) {
  std::vector<Listener> listeners(8);
  for (auto _ : state) {
    auto* signal = tavik::TK_Signal<>::create();
    for (auto& l : listeners) signal->addOnce(runtime::delegate<&Listener::onSignal>(&l));
    signal->dispatch();
    signal->dispose();
  }
}
BENCHMARK(SignalLifecycle);

struct Obj {
  Obj* next = nullptr;
  Obj* prev = nullptr;
  tavik::ObjectListOf<Obj>* objectList = nullptr;
  void destructor() {}
};

// Objects moving between two lists, as the objects camera sorts them each frame.
void ObjectListChurn(benchmark::State& state) {
  std::vector<Obj> objects(256);
  tavik::ObjectListOf<Obj> a, b;
  for (auto& o : objects) a.addItem(&o);
  bool toB = true;
  for (auto _ : state) {
    for (auto& o : objects) (toB ? b : a).addItem(&o);
    toB = !toB;
  }
}
BENCHMARK(ObjectListChurn);

struct View : tavik::TweenTarget {
  double x = 0, alpha = 1;
  bool hasTweenProperty(std::string_view n) const override { return n == "x" || n == "alpha"; }
  double getTweenProperty(std::string_view n) const override { return n == "x" ? x : alpha; }
  void setTweenProperty(std::string_view n, double v) override { (n == "x" ? x : alpha) = v; }
};

// One update of a tweener holding N endlessly running two-property tweens.
void TweenerUpdate(benchmark::State& state) {
  std::vector<View> views(static_cast<std::size_t>(state.range(0)));
  tavik::TK_Tweener tweener;
  tavik::TimeOptions options;
  options.time = 60;
  options.reverse = true;
  options.repeat = true;
  for (auto& v : views) tweener.addTween(&v, {{"x", 100}, {"alpha", 0}}, options);
  for (auto _ : state) tweener.update();
}
BENCHMARK(TweenerUpdate)->Arg(10)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
