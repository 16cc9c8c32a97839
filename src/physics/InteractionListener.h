#pragma once
#include <span>

#include "physics/CallbackType.h"
#include "physics/Contact.h"
#include "physics/Interaction.h"
#include "runtime/Delegate.h"

namespace physics {

class Body;

// What an interaction handler receives: the two bodies in the order of the listener's types
// (`first` carries type A) and the contacts of the step, normals from `first` to `second`.
// An End report has no contacts.
struct InteractionReport {
  InteractionEvent event;
  InteractionKind kind;
  Body& first;
  Body& second;
  std::span<const Contact> contacts;
};

using InteractionHandler = runtime::Delegate<void(const InteractionReport&)>;

// Calls `handler` for one event of one kind between a body carrying `typeA` and one carrying
// `typeB` (either may be CallbackType::any()). Handlers run after the step returns and may add and
// remove bodies and constraints and change velocities and materials. Begin comes on the first step
// of contact, Ongoing on every later step of it, End on the first step without it (or when either
// body leaves the space). A handler that throws stops neither the other handlers nor the pairing
// of Begin and End: the first exception comes out of Space::step at its end.
struct InteractionListener {
  InteractionEvent event;
  InteractionKind kind;
  CallbackType typeA;
  CallbackType typeB;
  InteractionHandler handler;

  bool operator==(const InteractionListener&) const = default;
};

}  // namespace physics
