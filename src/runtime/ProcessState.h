#pragma once

namespace runtime {

// The one form of process-wide state. What must stay process-wide is either fixed by the system
// for the run (the stage, the global tweener, the class, asset and alias registries, the stores,
// the sound system, the native extensions) or a cache of a C library (fonts, drawing layers, art
// documents, the HTTP client). Each is a function-local `static auto* state = new State();`:
// made on first use and never destroyed, so a static destroyed later may still use it, and
// reachable to the leak checker. A state a test may change registers a reset that puts it back
// to its first form; resetAll() runs them all. The test runner calls resetAll() before every
// test; the game never does. Main thread only.
class ProcessState {
 public:
  // Upper layers' states are reset before the layers they build on.
  enum class Layer { Runtime, Physics, Engine, Game };

  // Registers a reset (usually from a namespace-scope registration in the state's own source
  // file). Within a layer, the last registered runs first.
  static bool addReset(Layer layer, void (*reset)());
  static void resetAll();
};

}  // namespace runtime
