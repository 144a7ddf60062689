#include "game/player/autopilot.h"

#include <cmath>
#include <string>

#include "game/damage/anti_air_gun_destroyer.h"
#include "game/damage/ship_destroyer.h"
#include "game/damage/truck_destroyer.h"
#include "game/player/manage_health.h"
#include "game/state/fight_buttons.h"
#include "game/state/global_game_state.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kRestTilt = -0.5f;  // the phone held for level flight
constexpr float kTurnDeadZone = 0.1f;
constexpr float kMaxSideTilt = 0.6f;
constexpr float kMaxPitch = 40;     // degrees of nose up or down it asks for
constexpr float kCruisePitch = 15;  // at most, to get back to the cruise height
// Degrees above or below at which the guns cannot be brought to bear from where it is.
constexpr float kSteepest = 35;
constexpr float kAimRayLength = 2000;  // as far as the launchers look along the crosshair
constexpr float kAimFallback = 1000;
constexpr float kHardTurn = 45;  // degrees off the crosshair at which it eases off the stick
constexpr float kRocketRange = 260;
constexpr float kNearby = 1.5f;  // times the fire range within which it aims exactly
constexpr float kRocketTolerance = 2;
constexpr float kSwitchMargin = 1.25f;  // a new target must be this much nearer to take over
constexpr float kBehindLandSlack = 8;  // the last metres to a target are the ground it stands on
constexpr float kBehindLandFactor = 3;
constexpr float kGroundClearance = 20;
constexpr float kLookAhead = 60;  // how far ahead it looks for rising land
constexpr int kGroundCheckSteps = 10;
constexpr float kGroundProbeTop = 400;  // above the highest land
constexpr float kGroundProbe = 500;
constexpr float kClimbPitch = 15;
constexpr float kClimbStick = 0.5f;
constexpr float kCeiling = 108;  // the highest the gunship flies, less a little
constexpr float kWallTurn = 3;   // degrees a step of turn along a slope too high to climb
// Attack runs on ground and sea targets: the least stick on the way in, the level distance at
// which a pass is over, and how long it flies straight on after it.
constexpr float kRunInStick = 0.55f;
constexpr float kPassDistance = 45;
constexpr double kExtendTime = 2.5;
constexpr float kBehind = 150;  // degrees off the nose from which a turn keeps its side
constexpr float kMedkitShare = 0.35f;  // of full health, at which it takes a medkit
constexpr double kMedkitPause = 3;
constexpr float kRefillShare = 0.15f;  // of a full pool, at which it takes a weapon refill
constexpr double kRefillPause = 3;

float Degrees(float radians) {
  return radians * Mathf::Rad2Deg;
}

}  // namespace

void Autopilot::Start() {
  if (!pilot) pilot = GetComponent<PlayerControl>();
}

void Autopilot::Disengage() {
  engaged = false;
  Release();
}

void Autopilot::OnDisable() {
  Release();
}

void Autopilot::FixedUpdate() {
  if (!engaged || !pilot || !PlayerControl::LetsGo) {
    Release();
    return;
  }
  Choose();
  Apply(Fly());
  if (guns) TakeMedkit();
  if (guns) TakeRefill();
}

void Autopilot::TakeRefill() {
  // The pools carry over from one mission to the next, so a long campaign needs its refills.
  const double now = Time::time();
  if (now < nextRefill_) return;
  if (GlobalGameState::c_bulletCount > GlobalGameState::kFullBullets * kRefillShare &&
      GlobalGameState::c_missileCount > GlobalGameState::kFullMissiles * kRefillShare)
    return;
  nextRefill_ = now + kRefillPause;
  FightButtons::Press("WeaponRefill");
}

void Autopilot::TakeMedkit() {
  // As a player does: the medkit button once the armour runs low, one at a time.
  const double now = Time::time();
  if (now < nextMedkit_) return;
  if (GlobalGameState::myhealth > GlobalGameState::maxHealth * kMedkitShare) return;
  nextMedkit_ = now + kMedkitPause;
  FightButtons::Press("ApplyMedkit");
}

bool Autopilot::Alive(const SceneObject* enemy) {
  if (!enemy || !enemy->activeInHierarchy()) return false;
  if (!enemy->CompareTag("Enemy") && !enemy->CompareTag("AirEnemy")) return false;
  // A sinking ship still counts as an enemy for a moment, but there is nothing left to shoot.
  const ManageHealth* hull = enemy->GetComponent<ManageHealth>();
  return !(hull && hull->deadFlag) && !Wrecked(*enemy);
}

bool Autopilot::Wrecked(const SceneObject& enemy) {
  // Ground units, guns and ships stand a few seconds after their death before they go.
  if (const auto* d = enemy.GetComponent<TruckDestroyer>()) return d->health <= 0;
  if (const auto* d = enemy.GetComponent<AntiAirGunDestroyer>()) return d->health <= 0;
  if (const auto* d = enemy.GetComponent<ShipDestroyer>()) return d->deadFlag;
  return false;
}

SceneObject* Autopilot::NearestEnemy() const {
  const Vec3 from = transform().position();
  SceneObject* best = nullptr;
  float bestDistance = Mathf::Infinity;
  for (const char* tag : {"Enemy", "AirEnemy"})
    for (SceneObject* enemy : FindObjectsWithTag(tag)) {
      const Vec3 at = enemy->transform().position();
      float d = Distance(from, at);
      // One behind a hill counts as farther off than it is: its rounds would strike the hill.
      RaycastHit hit;
      if (d > kBehindLandSlack &&
          Physics::Raycast(from, (at - from) / d, &hit, d - kBehindLandSlack) && hit.gameObject &&
          hit.gameObject->CompareTag("Terrain"))
        d *= kBehindLandFactor;
      if (d < bestDistance && Alive(enemy)) {
        best = enemy;
        bestDistance = d;
      }
    }
  return best;
}

void Autopilot::Choose() {
  SceneObject* current = target.get();
  const bool alive = Alive(current);
  const double now = Time::time();
  if (alive && now < nextChoice_) return;
  nextChoice_ = now + retargetTime;
  SceneObject* nearest = NearestEnemy();
  if (alive && nearest) {
    const Vec3 from = transform().position();
    if (Distance(from, current->transform().position()) <
        Distance(from, nearest->transform().position()) * kSwitchMargin)
      return;
  }
  if (nearest != current) {
    target = nearest;
    tracking_ = false;
  }
}

Vec3 Autopilot::AimPoint(const SceneObject& enemy) {
  // The middle of what can be hit: a gun on a slope stands with its foot in the ground, and
  // rounds aimed at the foot meet the hillside.
  if (const auto* box = enemy.GetComponent<BoxCollider>())
    return enemy.transform().TransformPoint(box->center);
  return enemy.transform().position();
}

Vec3 Autopilot::Lead(Vec3 muzzle) {
  const Vec3 at = AimPoint(*target);
  const float dt = Time::deltaTime();
  if (!tracking_) {
    targetVelocity_ = Vec3::zero();
    tracking_ = true;
  } else if (dt > 0) {
    targetVelocity_ = Lerp(targetVelocity_, (at - lastTargetPosition_) / dt, 0.2f);
  }
  lastTargetPosition_ = at;
  // Two rounds of the usual fixed point: time of flight to where it will be.
  Vec3 meet = at + targetVelocity_ * (Distance(muzzle, at) / shotSpeed);
  meet = at + targetVelocity_ * (Distance(muzzle, meet) / shotSpeed);
  return meet;
}

Autopilot::Line Autopilot::ShotLine(bool nearby) const {
  // Where the gun's rounds go: from its first muzzle toward the point under the crosshair (or
  // far along the crosshair line when it meets nothing), as the launcher aims them. Far from
  // the target the point far along the line is near enough, and saves a probe.
  const Transform& me = transform();
  Vec3 muzzle = me.position();
  if (const WeaponLauncher* gun = pilot->b_WeaponLauncher.get())
    if (!gun->ShellOuter.empty() && gun->ShellOuter.front())
      muzzle = gun->ShellOuter.front()->transform().position();
  Vec3 aimPoint = me.position() + me.forward() * kAimFallback;
  if (const Camera* camera = Camera::main()) {
    const Ray ray =
        camera->ScreenPointToRay(Vec3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0));
    RaycastHit hit;
    aimPoint = nearby && Physics::Raycast(ray.origin, ray.direction, &hit, kAimRayLength)
                   ? hit.point
                   : ray.GetPoint(kAimFallback);
  }
  return {muzzle, Normalized(aimPoint - muzzle)};
}

float Autopilot::LandHeight(Vec3 at) {
  // Probing down, the nearest ground is the highest.
  RaycastHit hit;
  if (Physics::RaycastFirst(Vec3(at.x, kGroundProbeTop, at.z), Vec3::down(), &hit, kGroundProbe,
                            [](const Collider& c) {
                              const Rigidbody* body = c.attachedRigidbody();
                              return (body ? body->gameObject() : c.gameObject())
                                  .CompareTag("Terrain");
                            }))
    return hit.point.y;
  return -Mathf::Infinity;
}

Autopilot::Controls Autopilot::Fly() {
  Controls c;
  const Transform& me = transform();
  const Vec3 position = me.position();
  const float pitch = Mathf::DeltaAngle(0, me.eulerAngles().x);  // nose down is positive
  float pitchGoal = Mathf::Clamp((position.y - cruiseHeight) * 0.5f, -kCruisePitch, kCruisePitch);
  float yawStep = 0;
  float stick = 1;

  if (SceneObject* prey = target.get()) {
    const Line shot =
        ShotLine(Distance(position, prey->transform().position()) < fireRange * kNearby);
    const Vec3 meet = Lead(shot.from);
    const Vec3 toMeet = meet - shot.from;
    // The errors are measured from the line the rounds would take now.
    const Vec3 local = Inverse(Quat::LookRotation(shot.direction)) * toMeet;
    const float yawError = SteadyTurn(Degrees(std::atan2(local.x, local.z)));
    const float pitchError =
        Degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    const float maxStep = (kMaxSideTilt - kTurnDeadZone) * pilot->turnSpeed;
    yawStep = Mathf::Clamp(yawError * turnGain, -maxStep, maxStep);

    const bool aircraft = prey->CompareTag("AirEnemy");
    Vec3 apart = prey->transform().position() - position;
    const float rise = apart.y;
    apart.y = 0;
    const float level = Length(apart);
    const float elevation = Degrees(std::atan2(rise, level));
    const float keep = aircraft ? standOff : groundStandOff;
    if (Mathf::Abs(elevation) > kSteepest) {
      // Too steep to bring the guns to bear: level out and slide out from under or above it.
      pitchGoal = 0;
      stick = 0;
      c.stick.x = 1;
    } else {
      pitchGoal = Mathf::Clamp(pitch - pitchError, -kMaxPitch, kMaxPitch);
      stick = Mathf::Clamp((level - keep) / 60, 0.0f, 1.0f);
      // Let the nose come round before pushing on.
      if (Mathf::Abs(yawError) > kHardTurn) stick = Mathf::Min(stick, 0.3f);
    }
    if (!aircraft) StrafingRun(level, elevation, yawError, yawStep, stick, pitchGoal);

    if (guns) {
      const float along = Dot(toMeet, shot.direction);
      const float miss = Length(toMeet - shot.direction * along);
      const float range = Length(toMeet);
      c.gun = along > 0 && range < fireRange && miss < aimTolerance + range * 0.01f;
      c.rockets = !aircraft && along > 0 && range < kRocketRange && miss < kRocketTolerance;
      const WeaponLauncher* rail = pilot->gm_WeaponLauncher.get();
      c.missiles = rail && rail->target;
    }
  }

  // Rising land below or just ahead: climb over it rather than fly or aim into it. The land
  // changes slowly under a helicopter, so a look every few steps will do.
  if (--groundCheck_ <= 0) {
    Vec3 ahead = me.forward();
    ahead.y = 0;
    ahead = SqrLength(ahead) > 0 ? Normalized(ahead) * kLookAhead : Vec3::zero();
    groundUnder_ = LandHeight(position);
    groundAhead_ = LandHeight(position + ahead);
    ground_ = Mathf::Max(groundUnder_, groundAhead_);
    groundCheck_ = kGroundCheckSteps;
  }
  if (ground_ + kGroundClearance > position.y) {
    pitchGoal = Mathf::Min(pitchGoal, -kClimbPitch);
    stick = Mathf::Max(stick, kClimbStick);
    // A mountainside rising ahead higher than the gunship climbs: pressing on only wedges it
    // into the slope. Back away from it and turn along it. (High land that rises no further is
    // no wall: it is flown over at the top of the climb, and turning there would never end.)
    if (groundAhead_ + kGroundClearance > kCeiling && groundAhead_ > groundUnder_) {
      stick = -kClimbStick;
      yawStep = kWallTurn;
    }
  }

  const float turnSpeed = pilot->turnSpeed > 0 ? pilot->turnSpeed : 1;
  if (Mathf::Abs(yawStep) > 0.01f)
    c.tilt.x =
        Mathf::Clamp(Mathf::Sign(yawStep) * (kTurnDeadZone + Mathf::Abs(yawStep) / turnSpeed),
                     -kMaxSideTilt, kMaxSideTilt);
  const float maxTilt = pilot->maxTilt > 0 ? pilot->maxTilt : 90;
  c.tilt.y = Mathf::Clamp(pitchGoal / maxTilt + kRestTilt, -1.0f, 0.0f);
  c.stick.y = stick;
  return c;
}

float Autopilot::SteadyTurn(float yawError) {
  // With the target right behind, the shortest way round flips from side to side with every
  // step; keep turning the way it began.
  if (Mathf::Abs(yawError) > kBehind && turnSide_ != 0) return turnSide_ * Mathf::Abs(yawError);
  turnSide_ = Mathf::Abs(yawError) > kBehind ? Mathf::Sign(yawError) : 0;
  return yawError;
}

void Autopilot::StrafingRun(float level, float elevation, float yawError, float& yawStep,
                            float& stick, float& pitchGoal) {
  // Guns and turrets on the ground hit what hovers: keep moving through the target, fly on past
  // it for a while, then come round for the next pass.
  const double now = Time::time();
  // Right above it the guns cannot be brought down to bear: fly out as on a pass, and let the
  // height come back to the cruise height on the way.
  if (Mathf::Abs(elevation) > kSteepest && now >= extendUntil_) extendUntil_ = now + kExtendTime;
  const float cruise =
      Mathf::Clamp((transform().position().y - cruiseHeight) * 0.5f, -kCruisePitch, kCruisePitch);
  // Coming round: level flight, nothing to aim at yet.
  if (Mathf::Abs(yawError) > kHardTurn * 2) pitchGoal = cruise;
  if (now < extendUntil_) {
    yawStep = 0;
    stick = 1;
    pitchGoal = cruise;
    return;
  }
  if (level < kPassDistance) {
    extendUntil_ = now + kExtendTime;
    return;
  }
  stick = Mathf::Max(stick, kRunInStick);
}

// The autopilot stands in for the player's hands, so it holds the input override like a scripted
// session does; the flight rules read it as they read a phone and a thumb.
void Autopilot::Apply(const Controls& c) {
  InputOverride o;
  o.tilt = c.tilt;
  o.joystick = c.stick;
  o.fire = {c.rockets, c.gun, c.missiles};
  if (!Input::SetOverride(o)) return;
  // The fire buttons on the screen call these as they go down and up.
  PlayerControl& p = *pilot;
  c.rockets ? p.MissileShoot() : p.StopMissileShoot();
  c.gun ? p.BulletShoot() : p.StopBulletShoot();
  c.missiles ? p.GMissileShoot() : p.GStopMissileShoot();
  holding_ = true;
}

void Autopilot::Release() {
  if (!holding_) return;
  holding_ = false;
  Input::ClearOverride();
  if (PlayerControl* p = pilot.get()) {
    p->StopMissileShoot();
    p->StopBulletShoot();
    p->GStopMissileShoot();
  }
}

void Autopilot::Describe(TypeInfo<Autopilot>& t) {
  t.Field("engaged", &Autopilot::engaged)
      .Field("guns", &Autopilot::guns)
      .Field("cruiseHeight", &Autopilot::cruiseHeight)
      .Field("standOff", &Autopilot::standOff)
      .Field("groundStandOff", &Autopilot::groundStandOff)
      .Field("fireRange", &Autopilot::fireRange)
      .Field("aimTolerance", &Autopilot::aimTolerance)
      .Field("shotSpeed", &Autopilot::shotSpeed)
      .Field("turnGain", &Autopilot::turnGain)
      .Field("retargetTime", &Autopilot::retargetTime)
      .Field("target", &Autopilot::target)
      .Field("pilot", &Autopilot::pilot)
      .Method("Engage", &Autopilot::Engage)
      .Method("Disengage", &Autopilot::Disengage);
}

}  // namespace sky
