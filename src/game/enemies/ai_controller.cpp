/*
 * Pilots an enemy aircraft by running a small state machine over its FlightSystem. Each Update
 * looks for the player, probes the way ahead, takes up a pending climb or scene request and then
 * runs the handler of the current AIstate. The handlers steer mostly by writing the model's target
 * point and gains; FlyUP sets the rotation itself. An attack run breaks off into TurnPosition and
 * later returns to Attacking, while an obstacle or low flight forces FlyUP from whatever state is
 * current. The handlers use flight unchecked and rely on Update returning first when there is
 * none.
 */
#include "game/enemies/ai_controller.h"

#include <utility>

#include "game/enemies/flight_system.h"
#include "game/player/weapon_controller.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr int kLockRoll = 80;         // a roll of 0..99 above this locks on
constexpr float kSamePlace = 1e-10f;  // squared distance under which the target has not moved
constexpr float kLevelHeight = 0.5f;  // height change up to which the target counts as driving
constexpr float kClimbPitch = 340;    // a climb of 20 degrees
constexpr float kLevelled = 0.3f;
constexpr float kLevelledPitch = 359.9f;  // where the pull-up starts from a levelled nose

// A hit without an object counts as no projectile, so it is treated as an obstacle.
bool IsProjectile(const SceneObject* o) {
  return o && (o->CompareTag("missile") || o->CompareTag("bullet"));
}

// Reads an enum from content as an exact, case-sensitive name or as a number. An empty result
// means success; on an error the field keeps its old value.
template <class E, size_t N>
FieldError AssignEnum(E& f, const Value& v, const std::pair<const char*, E> (&names)[N],
                      const char* expected) {
  if (const std::string* s = v.string()) {
    for (const auto& [name, value] : names)
      if (*s == name) {
        f = value;
        return std::nullopt;
      }
    return std::string("expected ") + expected + ", got \"" + *s + "\"";
  }
  auto i = detail::ToInt(v);
  if (!i) return "expected a name or number, got " + v.KindName();
  f = static_cast<E>(*i);
  return std::nullopt;
}

}  // namespace

FieldError FieldTraits<AIState>::Assign(AIState& f, const Value& v, LoadContext&) {
  static constexpr std::pair<const char*, AIState> kNames[] = {
      {"Idle", AIState::Idle},
      {"Patrol", AIState::Patrol},
      {"Attacking", AIState::Attacking},
      {"TurnPosition", AIState::TurnPosition},
      {"FlyUP", AIState::FlyUP}};
  return AssignEnum(f, v, kNames, "Idle, Patrol, Attacking, TurnPosition or FlyUP");
}

FieldError FieldTraits<TargetBehavior>::Assign(TargetBehavior& f, const Value& v, LoadContext&) {
  static constexpr std::pair<const char*, TargetBehavior> kNames[] = {
      {"Static", TargetBehavior::Static},
      {"Moving", TargetBehavior::Moving},
      {"Flying", TargetBehavior::Flying}};
  return AssignEnum(f, v, kNames, "Static, Moving or Flying");
}

void AIController::Describe(TypeInfo<AIController>& t) {
  t.Field("attakingflag", &AIController::attakingflag)
      .Field("Target", &AIController::Target)
      .Field("TimeToLock", &AIController::TimeToLock)
      .Field("AttackDirection", &AIController::AttackDirection)
      .Field("DistanceLock", &AIController::DistanceLock)
      .Field("DistanceAttack", &AIController::DistanceAttack)
      .Field("FlyDistance", &AIController::FlyDistance)
      .Field("AIstate", &AIController::AIstate)
      .Field("WeaponSelected", &AIController::WeaponSelected)
      .Field("AttackRate", &AIController::AttackRate)
      .Field("timestatetemp", &AIController::timestatetemp)
      .Field("timetolockcount", &AIController::timetolockcount)
      .Field("flight", &AIController::flight)
      .Field("Sang360", &AIController::Sang360)
      .Field("Urofalg", &AIController::Urofalg)
      .Field("directionTurn", &AIController::directionTurn)
      .Field("targetHavior", &AIController::targetHavior)
      .Field("targetpositionTemp", &AIController::targetpositionTemp)
      .Field("SangValuex", &AIController::SangValuex)
      .Field("SangValuez", &AIController::SangValuez)
      .Field("player", &AIController::player)
      .Field("myTransform", &AIController::myTransform)
      .Field("dot", &AIController::dot)
      .Field("battleposition", &AIController::battleposition)
      .Method("turnPosition", &AIController::turnPosition)
      .Method("gotoCenter", &AIController::gotoCenter)
      .Method("TargetBehaviorCal", &AIController::TargetBehaviorCal);
}

void AIController::Start() {
  // Counting from now makes a new pilot wait TimeToLock seconds before its first lock.
  timetolockcount = static_cast<float>(Time::time());
  flight = GetComponent<FlightSystem>();
  timestatetemp = 0;
  player = FindObject("Player");
  myTransform = &gameObject();
}

void AIController::Update() {
  // A pilot that started while no gunship was about (one shot down and not yet revived) keeps
  // looking for it, so that it does not cruise off for good.
  if (!player) player = FindObject("Player");
  Transform& me = transform();
  FlightSystem* model = flight.get();
  if (player) {
    const float apart = Distance(me.position(), player->transform().position());
    if (model && !model->enabled() && apart < kWakeUpDistance) model->SetEnabled(true);
    // Snaps the nose round at once instead of steering, and does so before Probes so that the ray
    // follows the new heading.
    if (apart > kFarTurnDistance) me.LookAt(player->transform().position());
  }
  Probes();
  // Runs right after Probes so that an obstacle seen in this frame changes the state before a
  // handler is chosen.
  if (Urofalg) BeginClimb();
  // Comes after the climb, so a request in the same frame overrides FlyUP with Attacking.
  SceneRequest();
  if (!model) return;

  battleposition = model->transform().position();
  // Must precede the switch: TurnPosition reads the class found for this frame.
  TargetBehaviorCal();
  switch (AIstate) {
    case AIState::Idle:
      Idle();
      break;
    case AIState::Patrol:
      Patrol();
      break;
    case AIState::Attacking:
      Attacking();
      break;
    case AIState::TurnPosition:
      TurnPosition();
      break;
    case AIState::FlyUP:
      FlyUP();
      break;
  }
}

void AIController::Probes() {
  const Transform& me = transform();
  RaycastHit hit;
  // One ray serves both probes: the nearest thing within the look-ahead is also the nearest
  // within the nose probe's 3 units when it lies that close.
  if (Physics::Raycast(me.position(), me.forward(), &hit, kLookAhead,
                      Physics::DefaultRaycastLayers())) {
    // Shots in flight do not count as obstacles, or the aircraft would climb away from passing
    // fire.
    if (!IsProjectile(hit.gameObject)) Urofalg = true;
    if (hit.distance <= kNoseProbe && hit.gameObject && hit.gameObject->name() != "Player")
      if (FlightSystem* model = flight.get()) model->Sangsung = false;
  } else if (me.position().y < kLowFlight) {
    Urofalg = true;
  }
}

// Starts the climb from the present attitude: pitch and roll are copied into the fields FlyUP
// works on, and Sang360 is cleared so that levelling comes first. While the way stays blocked this
// runs again each frame, from the attitude reached so far.
void AIController::BeginClimb() {
  Urofalg = false;
  AIstate = AIState::FlyUP;
  const Vec3 e = transform().eulerAngles();
  SangValuex = e.x;
  SangValuez = e.z;
  if (FlightSystem* model = flight.get()) model->Sangsung = true;
  Sang360 = false;
}

// Works as a toggle. During an attack it returns to Patrol with the player as Target; from other
// states it starts an attack. With no Target set, Attacking drops back to Patrol in the same
// frame. The flag is cleared so that one request acts once.
void AIController::SceneRequest() {
  if (!attakingflag) return;
  if (AIstate == AIState::Attacking) {
    AIstate = AIState::Patrol;
    if (player) Target = player;
  } else {
    AIstate = AIState::Attacking;
    if (FlightSystem* model = flight.get()) model->SpeedUp();
  }
  attakingflag = false;
}

void AIController::TargetBehaviorCal() {
  SceneObject* target = Target.get();
  if (!target) return;
  const Vec3 now = target->transform().position();
  if (SqrLength(now - targetpositionTemp) < kSamePlace)
    targetHavior = TargetBehavior::Static;
  else if (Mathf::Abs(now.y - targetpositionTemp.y) <= kLevelHeight)
    targetHavior = TargetBehavior::Moving;
  else
    targetHavior = TargetBehavior::Flying;
  targetpositionTemp = now;
}

// Waits until the aircraft is within FlyDistance of its target point, then patrols.
void AIController::Idle() {
  if (Distance(flight->PositionTarget, transform().position()) <= FlyDistance) {
    AIstate = AIState::Patrol;
    timestatetemp = static_cast<float>(Time::time());
  }
}

void AIController::Patrol() {
  SceneObject* gunship = player.get();
  // With no gunship to measure against, the aircraft keeps flying in TurnPosition.
  if (!gunship) {
    AIstate = AIState::TurnPosition;
    return;
  }
  const float now = static_cast<float>(Time::time());
  // The roll comes last, so it is made only when the other tests pass. Rolls 81 to 99 succeed, a
  // 19 in 100 chance per frame. An existing Target blocks a new lock until gotoCenter clears it or
  // the object is gone.
  if (now > timetolockcount + TimeToLock &&
      Distance(transform().position(), gunship->transform().position()) < DistanceLock && !Target &&
      Rng().Range(0, 100) > kLockRoll) {
    Target = gunship;
    flight->FollowTarget = true;
    AIstate = AIState::Attacking;
    timestatetemp = now;
    // A flight model that has not had its first frame knows no weapons yet: the lock holds,
    // and this frame fires nothing.
    const WeaponController* weapons = flight->WeaponControl.get();
    if (!weapons) return;
    // The upper bound is exclusive, so a filled list gives a valid index.
    WeaponSelected = Rng().Range(0, static_cast<int>(weapons->WeaponLists.size()));
  }
  // Patrol fires with or without a lock. At close range this call can replace the Attacking state
  // just set with TurnPosition.
  shootTarget(gunship->transform().position());
}

void AIController::Attacking() {
  SceneObject* target = Target.get();
  // A destroyed target ends the attack here, before its position is read.
  if (!target) {
    AIstate = AIState::Patrol;
    timestatetemp = static_cast<float>(Time::time());
    return;
  }
  SetGains(0.3f, 0.3f, 1);
  flight->PositionTarget = target->transform().position();
  shootTarget(flight->PositionTarget);
  Leash();
}

void AIController::TurnPosition() {
  SetGains(0.5f, 0.5f, 0.2f);
  // A new length of 25 to 29 seconds is drawn every frame, so the turn usually ends soon after 25
  // seconds, at the first draw below the time elapsed.
  const int cruise = Rng().Range(25, 30);
  const float now = static_cast<float>(Time::time());
  if (now > timestatetemp + static_cast<float>(cruise)) {
    timestatetemp = now;
    AIstate = AIState::Attacking;
  }
  Leash();
  // Against a target that stands still the turn stays flat, apart from what the nose direction
  // adds.
  if (targetHavior == TargetBehavior::Static) directionTurn.y = 0;
  flight->PositionTarget += directionTurn + transform().forward();
}

// Works in two phases on angles of 0 to 360, where 0 to 90 is nose down and values just under 360
// are nose up. A lowered nose is first levelled, then pulled up toward kClimbPitch. From 30
// degrees levelling takes about 2.3 seconds, since the angle shrinks by a factor of e every half
// second.
void AIController::FlyUP() {
  const float dt = Time::deltaTime();
  SangValuez = Mathf::Lerp(SangValuez, 0, 0.5f * dt);
  float x = SangValuex;
  bool pull = Sang360;
  if (x >= 0 && x < 90 && !Sang360) {
    // A nose held exactly level has nothing left to level: it is pulled up like a levelled one.
    if (x > 0) x = Mathf::Lerp(x, 0, 2 * dt);
    SangValuex = x;
    if (x >= 0 && x < kLevelled) {
      // Almost the same attitude as 0, but on the upper side of the wrap. Easing from 0.2 straight
      // to 340 would swing the nose down and all the way round; from 359.9 it rises 19.9 degrees.
      x = kLevelledPitch;
      Sang360 = true;
      pull = true;
    }
  } else if (x > 300 && x <= 360) {
    // A nose already raised by less than 60 degrees needs no levelling and goes straight to the
    // pull-up.
    Sang360 = true;
    pull = true;
  }
  if (pull) {
    x = Mathf::Lerp(x, kClimbPitch, dt);
    SangValuex = x;
  }
  Transform& me = transform();
  me.SetEulerAngles({x, me.eulerAngles().y, SangValuez});
  // Height alone ends the climb, whatever the pitch. timestatetemp is left as it was, so time
  // spent climbing counts toward the wait in TurnPosition.
  if (me.position().y > kClimbedOut) {
    AIstate = AIState::TurnPosition;
    SetGains(1, 1, 1);
    flight->Sangsung = false;
  }
}

// Speeds up when the target is beyond DistanceAttack, otherwise tries a shot and may break off.
// The result is true on each path, and the callers here ignore it.
bool AIController::shootTarget(Vec3 targetPos) {
  const Transform& me = transform();
  const Vec3 toTarget = targetPos - me.position();
  // The cosine of the angle off the nose: 1 is dead ahead, 0 is abeam. AttackDirection is compared
  // with it, so a higher value means a narrower cone.
  dot = Dot(me.forward(), Normalized(toTarget));
  const float d = Length(toTarget);
  if (d > DistanceAttack) {
    flight->SpeedUp();
    return true;
  }
  if (dot >= AttackDirection) {
    // A higher AttackRate means fewer shots: at 80 only rolls 81 to 99 fire, about 19 frames in
    // 100.
    if (Rng().Range(0, 100) > AttackRate)
      if (WeaponController* weapons = flight->WeaponControl.get())
        weapons->LaunchWeapon(WeaponSelected);
    // Breaks off in the last third of the range, so at DistanceAttack 900 from under 300 units,
    // and only with the target inside the cone.
    if (d < DistanceAttack / 3) turnPosition();
  }
  return true;
}

void AIController::turnPosition() {
  const int a = Rng().Range(-2, 1);
  const int b = Rng().Range(-2, 2);
  const int c = Rng().Range(-2, 1);
  // The 0.2 keeps each part away from zero, so the turn always has a direction: x and z are -1.8,
  // -0.8 or 0.2, and y can also be 1.2.
  directionTurn = Vec3{a + 0.2f, b + 0.2f, c + 0.2f};
  AIstate = AIState::TurnPosition;
  // Restarts the wait that TurnPosition measures before it attacks again.
  timestatetemp = static_cast<float>(Time::time());
}

void AIController::gotoCenter() {
  if (FlightSystem* model = flight.get()) model->PositionTarget = battleposition;
  // Dropping the target is what allows Patrol to lock on again.
  Target = nullptr;
  timestatetemp = static_cast<float>(Time::time());
  AIstate = AIState::Idle;
}

void AIController::Leash() {
  if (Distance(battleposition, transform().position()) > FlyDistance) gotoCenter();
}

void AIController::SetGains(float roll, float pitch, float rotation) {
  flight->relx = roll;
  flight->rely = pitch;
  flight->RotationSpeed = rotation;
}

}  // namespace sky
