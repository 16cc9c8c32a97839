#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "physics/CallbackType.h"
#include "physics/Interaction.h"
#include "physics/UserData.h"
#include "physics/Vec2.h"

struct cpBody;

namespace physics {

class Constraint;
class Material;
class Shape;
class Space;
namespace detail {
struct Pair;
class ContactLedger;
struct ContinuousCollision;
}  // namespace detail

enum class BodyType { Static, Kinematic, Dynamic };

class Body;
using BodyPtr = std::shared_ptr<Body>;

// A rigid body. Held by std::shared_ptr: the game keeps its bodies, a space keeps its members alive.
// Units: px, px/s, radians (clockwise on screen, as y grows downward), rad/s.
// A dynamic body that may not move is driven like a kinematic one: only a velocity set on it moves
// it (no gravity, no pushes, no turning by contacts), and it still reports contacts with every body.
// A dynamic body that may not rotate keeps the angular velocity set on it.
// Mass, moment and centre of mass come from the shapes' densities unless a fixed mass is set.
// Every setter may be called at any time; structural changes made during a step (type, mass,
// shapes) reach the simulation when the step returns.
class Body : public std::enable_shared_from_this<Body> {
 public:
  static BodyPtr create(BodyType type = BodyType::Dynamic);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  BodyType type() const { return type_; }
  void setType(BodyType type);
  bool allowMovement() const { return allowMovement_; }
  void setAllowMovement(bool on);
  bool allowRotation() const { return allowRotation_; }
  void setAllowRotation(bool on);
  // Whether the solver moves this body (a dynamic body that may move).
  bool isSimulated() const { return type_ == BodyType::Dynamic && allowMovement_; }

  // Position of the body's origin; rotation turns about the origin. Values that are not finite are
  // ignored; coordinates, speeds and spins are clamped to Limits.
  Vec2 position() const;
  void setPosition(Vec2 p);
  double rotation() const;
  void setRotation(double radians);
  // Velocity of the centre of mass.
  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  double angularVelocity() const;
  void setAngularVelocity(double w);

  double mass() const { return mass_; }
  double moment() const { return moment_; }
  // A fixed mass (> 0) overrides the shapes' densities; 0 goes back to density-based mass. Either
  // stays within Limits::kMinMass .. kMaxMass, and the moment at least mass × kMinGyration².
  void setMass(double mass);
  bool massFixed() const { return fixedMass_ > 0.0; }
  // Centre of mass in the body's frame; the origin for driven (static, kinematic) bodies.
  Vec2 centreOfMass() const { return centre_; }

  // A dynamic body with continuous collision never passes through static or kinematic shapes, at
  // any speed: a step that would carry one of its shapes' centres into such a shape stops the body
  // where it first touches it (a polygon is followed as its inscribed circle; kinematic shapes are
  // taken where they stand when the step starts). Pairs that a pre-listener ignores, sensors, and
  // bodies joined by a constraint that does not collide them are passed as usual. Bodies without
  // it pay nothing.
  bool continuousCollision() const { return continuousCollision_; }
  void setContinuousCollision(bool on);

  // Shapes are owned by the body. A null material gives the shape a fresh default material. Adding a
  // shape costs the same however many the body has (composed ground bodies add hundreds).
  Shape& addCircle(double radius, Vec2 offset = {}, std::shared_ptr<Material> material = nullptr);
  // Convex hull of the points; throws runtime::ArgumentError for fewer than three points off one line.
  Shape& addPolygon(std::span<const Vec2> points, std::shared_ptr<Material> material = nullptr);
  Shape& addBox(double width, double height, Vec2 centre = {}, std::shared_ptr<Material> material = nullptr);
  std::span<const std::unique_ptr<Shape>> shapes() const { return shapes_; }
  // Gives every shape this material.
  void setMaterial(const std::shared_ptr<Material>& material);

  void addCallbackType(CallbackType t) { callbackTypes_ |= t.mask(); }
  void removeCallbackType(CallbackType t) { callbackTypes_ &= ~t.mask(); }
  bool hasCallbackType(CallbackType t) const { return t.isAny() || (callbackTypes_ & t.mask()) != 0; }
  std::uint64_t callbackTypes() const { return callbackTypes_; }

  UserData& userData() { return userData_; }
  const UserData& userData() const { return userData_; }

  // The space the body is in, or null. Adds and removes queued during a step show after it.
  Space* space() const { return space_; }
  bool inSpace() const { return space_ != nullptr; }

  Vec2 localToWorld(Vec2 local) const;
  Vec2 worldToLocal(Vec2 world) const;

  // The body's present interactions, as of the last step, in the order they began; contact
  // normals point from this body to the other. Ignored pairs (a pre-listener's lasting ignore)
  // are left out unless asked for.
  std::vector<Interaction> interactions(bool includeIgnored = false) const;
  // The same, without copying: calls visit(const InteractionView&) for each. Removals that the
  // visitor makes may leave out interactions later in the walk.
  template <class Visit>
  void forEachInteraction(Visit&& visit, bool includeIgnored = false) const {
    InteractionView view;
    for (std::size_t i = 0; i < pairs_.size(); ++i)
      if (viewInteraction(i, includeIgnored, view)) visit(static_cast<const InteractionView&>(view));
  }

  // Engine-internal.
  cpBody* cp() const { return cp_; }
  static Body* of(const cpBody* b);
  void massChanged();

 private:
  friend class Space;
  friend class Material;
  friend class Shape;
  friend class detail::ContactLedger;
  friend struct detail::ContinuousCollision;
  explicit Body(BodyType type);
  Shape& attach(std::unique_ptr<Shape> shape, std::shared_ptr<Material> material);
  // Brings the simulation in line with type, flags, mass and shapes; deferred while locked.
  void refresh();
  void applyType();
  void applyMass();
  void sumMass();
  void addToSums(const Shape& shape);
  bool deferred();
  bool viewInteraction(std::size_t i, bool includeIgnored, InteractionView& out) const;

  // Running sums over the shapes, by density and (for bodies whose shapes have none) by area alone.
  struct MassSums {
    double mass = 0.0;
    Vec2 weighted;  // centroids times masses
    double moment = 0.0;  // about the origin
  };

  cpBody* cp_;
  BodyType type_;
  bool allowMovement_ = true;
  bool allowRotation_ = true;
  bool continuousCollision_ = false;
  bool dirty_ = false;
  bool massStale_ = false;  // the sums need adding up again (a density changed)
  bool reindex_ = false;    // a static body moved: the space's index needs its shapes' new place
  double fixedMass_ = 0.0;
  double mass_ = 0.0;
  double moment_ = 0.0;
  Vec2 centre_;
  MassSums byDensity_;
  MassSums byArea_;
  std::vector<std::unique_ptr<Shape>> shapes_;
  std::size_t placed_ = 0;  // shapes already in the space's solver, from the front
  std::uint64_t callbackTypes_ = 0;
  UserData userData_;
  Space* space_ = nullptr;
  std::uint32_t order_ = 0;              // when it joined its space, for a stable order of pairs
  std::size_t slot_ = 0;                 // index in the space's member list
  std::vector<detail::Pair*> pairs_;     // live interactions, oldest first
  std::vector<Constraint*> joints_;      // constraints that link it, added to a space
};

}  // namespace physics
