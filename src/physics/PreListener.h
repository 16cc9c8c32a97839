#pragma once
#include <span>

#include "physics/CallbackType.h"
#include "physics/Contact.h"
#include "physics/Interaction.h"
#include "runtime/Delegate.h"

namespace physics {

class Body;

// What a pre-listener sees when two bodies start to touch. `first` carries type A. `normal` is the
// contact normal from the solver's first body to its second; `swapped` is true when the solver's
// first body is `second`, so the normal from `first` to `second` is `swapped ? -normal : normal`.
// Contact normals are given from `first` to `second`.
struct PreReport {
  InteractionKind kind;
  Body& first;
  Body& second;
  Vec2 normal;
  bool swapped;
  std::span<const Contact> contacts;
};

// A lasting answer: it holds for the pair until all their contacts end.
enum class PreAnswer { Accept, Ignore };

using PreHandler = runtime::Delegate<PreAnswer(const PreReport&)>;

// Decides whether an interaction between bodies carrying `typeA` and `typeB` takes place. Runs
// inside the step, once when the pair starts to touch: it may change velocities and materials;
// adds and removes of bodies and constraints wait until the step returns. When several
// pre-listeners match, all run in the order they were added and any Ignore wins; one that throws
// counts as Accept, and its exception comes out of Space::step once the step is done.
struct PreListener {
  InteractionKind kind;
  CallbackType typeA;
  CallbackType typeB;
  PreHandler handler;

  bool operator==(const PreListener&) const = default;
};

}  // namespace physics
