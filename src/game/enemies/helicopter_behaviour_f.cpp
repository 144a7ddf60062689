/*
 * Flies an attacking helicopter as a state machine. Update stores the level offset, distance and
 * angle to the target, and the current state's method works from them. The normal cycle is Attack,
 * then Idle to fly clear, then Turn to come about, then Attack again. In those three states
 * ProbesClear can switch to Avoid, which ends in Idle. Only Attack turns on the shootable flag of
 * the ShootGuideMissile, and the other states turn it off.
 */
#include "game/enemies/helicopter_behaviour_f.h"

#include "game/enemies/shoot_guide_missile.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kBreakAwayDistance = 15;
constexpr float kBreakAwayAngle = 60;
constexpr float kAttackAngle = 20;
constexpr float kComeAboutSpeed = 50;  // degrees per second, always to the right
constexpr float kSidestepSpeed = 10;   // degrees per second while avoiding
constexpr float kClimbSpeed = 5;       // units per second over ground
constexpr float kGroundGrace = 3;      // extra seconds of Avoid after ground below
constexpr float kSeparation = 20;

}  // namespace

// Accepts an exact, case-sensitive state name or a number. A returned message means failure and
// leaves the field unchanged; nullopt means success.
FieldError FieldTraits<HeliState>::Assign(HeliState& f, const Value& v, LoadContext&) {
  if (const std::string* s = v.string()) {
    static constexpr std::pair<const char*, HeliState> kNames[] = {{"Attack", HeliState::Attack},
                                                                   {"Idle", HeliState::Idle},
                                                                   {"Turn", HeliState::Turn},
                                                                   {"Avoid", HeliState::Avoid}};
    for (const auto& [name, state] : kNames)
      if (*s == name) {
        f = state;
        return std::nullopt;
      }
    return "expected Attack, Idle, Turn or Avoid, got \"" + *s + "\"";
  }
  auto i = detail::ToInt(v);
  if (!i) return "expected a state name or number, got " + v.KindName();
  f = static_cast<HeliState>(*i);
  return std::nullopt;
}

void HelicopterBehaviourF::Describe(TypeInfo<HelicopterBehaviourF>& t) {
  t.Field("Target", &HelicopterBehaviourF::Target)
      .Field("moveSpeed", &HelicopterBehaviourF::moveSpeed)
      .Field("angularSpeed", &HelicopterBehaviourF::angularSpeed)
      .Field("deltaPos1", &HelicopterBehaviourF::deltaPos1)
      .Field("distY", &HelicopterBehaviourF::distY)
      .Field("angle", &HelicopterBehaviourF::angle)
      .Field("turnTime", &HelicopterBehaviourF::turnTime)
      .Field("initTurnTime", &HelicopterBehaviourF::initTurnTime)
      .Field("idleTime", &HelicopterBehaviourF::idleTime)
      .Field("initIdleTime", &HelicopterBehaviourF::initIdleTime)
      .Field("UDSpeed", &HelicopterBehaviourF::UDSpeed)
      .Field("myTransform", &HelicopterBehaviourF::myTransform)
      .Field("sgm", &HelicopterBehaviourF::sgm)
      .Field("heliState", &HelicopterBehaviourF::heliState);
}

void HelicopterBehaviourF::Start() {
  if (!Target) Target = FindObject("Player");
  myTransform = &gameObject();
  sgm = GetComponent<ShootGuideMissile>();
}

void HelicopterBehaviourF::Update() {
  // The state methods rely on this check: VerticalSeparation uses Target without testing it again.
  if (!Target) return;
  const Vec3 own = transform().position();
  const Vec3 target = Target->transform().position();
  // Height is dropped, so distY is a horizontal distance: an offset of (3, 50, 4) gives 5.
  deltaPos1 = Vec3{target.x - own.x, 0, target.z - own.z};
  distY = Length(deltaPos1);
  angle = sky::Angle(transform().forward(), deltaPos1);
  switch (heliState) {
    case HeliState::Attack:
      Attack();
      break;
    case HeliState::Idle:
      Idle();
      break;
    case HeliState::Turn:
      Turn();
      break;
    case HeliState::Avoid:
      Avoid();
      break;
  }
}

void HelicopterBehaviourF::Attack() {
  VerticalSeparation();
  // A false result ends the frame without forward flight. The state is then Avoid, or still Attack
  // if a projectile was what the probe met.
  if (!ProbesClear()) {
    SetShootable(false);
    return;
  }
  // Too close or too far off the nose, the helicopter stops aiming and flies straight on in Idle
  // to gain room for another pass.
  if (distY < kBreakAwayDistance || angle > kBreakAwayAngle) {
    SetShootable(false);
    heliState = HeliState::Idle;
    initIdleTime = static_cast<float>(Time::time());
    return;
  }
  // The distance check above guarantees a level offset of at least 15 units, so there is a
  // direction to normalize. Being level, it also brings the nose back to the horizon.
  const Quat toward = Quat::LookRotation(Normalized(deltaPos1), Vec3::up());
  transform().SetRotation(Lerp(transform().rotation(), toward, Time::deltaTime() * angularSpeed));
  FlyStraight();
  SetShootable(true);
}

void HelicopterBehaviourF::Idle() {
  VerticalSeparation();
  SetShootable(false);
  if (!ProbesClear()) return;
  // initIdleTime was stamped when Attack broke off, so the straight run lasts idleTime seconds
  // from there.
  if (Time::time() - initIdleTime > idleTime)
    heliState = HeliState::Turn;
  else
    FlyStraight();
}

void HelicopterBehaviourF::Turn() {
  VerticalSeparation();
  SetShootable(false);
  if (!ProbesClear()) return;
  // Attack is left above 60 degrees but entered again only at 20 or less, which keeps the two
  // states from flickering. The helicopter turns on the spot: a still target directly behind takes
  // about (180 - 20) / 50 = 3.2 seconds.
  if (angle > kAttackAngle)
    Yaw(kComeAboutSpeed * Time::deltaTime());
  else
    heliState = HeliState::Attack;
}

void HelicopterBehaviourF::Avoid() {
  SetShootable(false);
  const Vec3 own = transform().position();
  const float dt = Time::deltaTime();
  // The way ahead is handled before the ground, so while something is in front the helicopter does
  // not climb.
  if (Probe(transform().forward(), kAheadProbe, hit)) {
    // A passing projectile is waited out: no movement, and the timer is not restarted.
    if (IsProjectile(hit)) return;
    // Restarted in each frame with an obstacle, so turnTime counts from the last blocked frame.
    initTurnTime = static_cast<float>(Time::time());
    const bool blockedRight = Probe(transform().right(), kRightProbe, hit1);
    Yaw((blockedRight ? kSidestepSpeed : -kSidestepSpeed) * dt);
    return;
  }
  if (Probe(Vec3::down(), kBelowProbe, hit)) {
    if (IsProjectile(hit)) return;
    // The start time lies in the future, so the wait after the ground clears is turnTime plus
    // three seconds.
    initTurnTime = static_cast<float>(Time::time()) + kGroundGrace;
    transform().SetPosition(own + Vec3{0, kClimbSpeed * dt, 0});
    return;
  }
  // Both probes are clear here, but the helicopter keeps flying straight until the wait is over,
  // to put the obstacle behind it before it resumes the cycle.
  if (Time::time() - initTurnTime > turnTime)
    heliState = HeliState::Idle;
  else
    FlyStraight();
}

void HelicopterBehaviourF::SetShootable(bool allowed) {
  // The launcher is optional; a helicopter without one flies the same states unarmed.
  if (sgm) sgm->shootable = allowed;
}

// Keeps the helicopter from sharing the target's height. At 12 units above it climbs until the gap
// reaches 20, and at 5 below it sinks until it is 20 below. At exactly equal height neither branch
// runs.
void HelicopterBehaviourF::VerticalSeparation() {
  const float gap = transform().position().y - Target->transform().position().y;
  const float step = UDSpeed * Time::deltaTime();
  if (gap > 0 && gap < kSeparation)
    transform().Translate(transform().up() * step, Space::World);
  else if (-gap > 0 && -gap < kSeparation)
    transform().Translate(transform().up() * -step, Space::World);
}

bool HelicopterBehaviourF::Probe(Vec3 direction, float length, RaycastHit& into) const {
  return Physics::Raycast(transform().position(), direction, &into, length,
                         Physics::DefaultRaycastLayers());
}

// Tests ahead and then below, and stops at the first hit, which stays in the shared field hit. It
// also changes state: an obstacle or the ground selects Avoid, while a projectile leaves the state
// alone. Callers must return on false so that they don't overwrite that choice.
bool HelicopterBehaviourF::ProbesClear() {
  for (auto [direction, length] :
       {std::pair{transform().forward(), kAheadProbe}, std::pair{Vec3::down(), kBelowProbe}}) {
    if (!Probe(direction, length, hit)) continue;
    if (!IsProjectile(hit)) heliState = HeliState::Avoid;
    return false;
  }
  return true;
}

void HelicopterBehaviourF::FlyStraight() {
  // The step follows the nose, so a pitched helicopter also gains or loses height.
  transform().Translate(transform().forward() * (moveSpeed * Time::deltaTime()), Space::World);
}

void HelicopterBehaviourF::Yaw(float degrees) {
  transform().Rotate(Vec3{0, degrees, 0}, Space::Self);
}

bool HelicopterBehaviourF::IsProjectile(const RaycastHit& h) {
  // A hit without an object counts as an obstacle, not a projectile.
  return h.gameObject &&
         (h.gameObject->CompareTag("missile") || h.gameObject->CompareTag("bullet"));
}

}  // namespace sky
