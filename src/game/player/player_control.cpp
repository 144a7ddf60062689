/*
 * Each physics step with the gate open turns the accelerometer reading into a commanded attitude,
 * keeps the height in its band, passes held fire flags to the launchers and pushes the body by the
 * joystick values. The fire buttons only store flags, so a shot waits for the next step, and the
 * launcher's own pacing then decides whether it leaves. Contacts take a separate path: the
 * striking object's name selects the damage, which is charged to the shared health in
 * GlobalGameState, and the bar is redrawn from that.
 */
#include "game/player/player_control.h"

#include "game/state/class_state.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr float kTurnDeadZone = 0.1f;
constexpr float kMinHeight = 40;
constexpr float kMaxHeight = 110;
constexpr float kThrust = 10;
constexpr float kSideThrust = 1500;

// Null when either the object or its launcher component is absent; PullTriggers tests for that
// before it fires.
WeaponLauncher* LauncherAt(std::string_view path) {
  SceneObject* o = FindObject(path);
  return o ? o->GetComponent<WeaponLauncher>() : nullptr;
}

}  // namespace

void PlayerControl::Awake() {
  // A later gunship leaves the first reference in place until ResetClassState clears it.
  if (!ints) ints = this;
}

void PlayerControl::Start() {
  myTransform = &gameObject();
  euler = transform().eulerAngles();
  // Pitch and bank are blended as plain numbers: read them as -180..180 so that a gunship placed
  // with its nose or a wing slightly up does not swing the long way round to level.
  euler.x = Mathf::DeltaAngle(0, euler.x);
  euler.z = Mathf::DeltaAngle(0, euler.z);
  // References already set are kept, and the path lookup is only a fallback. The guided launcher
  // has no such fallback, so it fires only if gm_WeaponLauncher is assigned elsewhere.
  if (!m_WeaponLauncher) m_WeaponLauncher = LauncherAt("Player/weapon/Missile");
  if (!b_WeaponLauncher) b_WeaponLauncher = LauncherAt("Player/weapon/Bullet");
  rigidbody1 = GetComponent<Rigidbody>();
  initAccel = Vec3::zero();
  // The fill found here becomes the full-health mark that OnCollisionEnter scales, so the bar must
  // still show full health when this runs.
  if (HealthBar) hVal = HealthBar->fillAmount;
  LetsGo = false;
}

void PlayerControl::FixedUpdate() {
  // The held-fire flags are not cleared while the gate is shut, so a button still held when it
  // opens fires on that step.
  if (!LetsGo) return;
  Steer();
  HoldHeight();
  PullTriggers();
  Thrust();
}

void PlayerControl::Steer() {
  const Vec3 reading = Input::acceleration();
  const float tiltX = reading.x - initAccel.x;
  const float tiltY = reading.y - initAccel.y;
  const float dt = Time::deltaTime();
  // Subtracting the dead zone makes the turn grow from zero at its edge instead of jumping. A
  // sideways tilt of 0.3 gives 0.2, which at a turnSpeed of 10 adds 2 degrees of heading per step.
  float turn = 0;
  if (tiltX > kTurnDeadZone)
    turn = tiltX - kTurnDeadZone;
  else if (tiltX < -kTurnDeadZone)
    turn = tiltX + kTurnDeadZone;
  // The heading changes by a fixed amount per step; the bank follows the tilt even inside the
  // dead zone, so the gunship leans before it turns.
  euler.y += turn * turnSpeed;
  euler.z = Mathf::Lerp(euler.z, -tiltX * maxTurnLean, dt);
  // The nose is level at a tiltY of -0.5, not at zero: with maxTilt 90, a tiltY of 0 aims for 45
  // degrees and -1 for -45. A reading above zero leaves the pitch as it was.
  if (tiltY <= 0) euler.x = Mathf::Lerp(euler.x, (tiltY + 0.5f) * maxTilt, dt * 5);
  transform().SetRotation(Lerp(transform().rotation(), Quat::Euler(euler), sensitivity));
}

void PlayerControl::HoldHeight() {
  Vec3 p = transform().position();
  const float held = Mathf::Clamp(p.y, kMinHeight, kMaxHeight);
  // Inside the band the position is not written at all. Outside it only the position is corrected;
  // the body's velocity is left alone.
  if (held == p.y) return;
  p.y = held;
  transform().SetPosition(p);
}

void PlayerControl::PullTriggers() {
  if (missileTriggerState && m_WeaponLauncher) m_WeaponLauncher->Shoot();
  if (bulletTriggerState && b_WeaponLauncher) b_WeaponLauncher->Shoot();
  if (guidemissileTriggerState && gm_WeaponLauncher) gm_WeaponLauncher->Shoot();
}

void PlayerControl::Thrust() {
  if (!rigidbody1) return;
  const float dt = Time::deltaTime();
  // The force is relative to the body, so it follows the nose as Steer turns it. A negative HMove
  // pushes backward with the same strength.
  rigidbody1->AddRelativeForce(Vec3::forward() * (HMove * kThrust * forwardForce * dt));
  rigidbody1->AddRelativeForce(Vec3::right() * (VMove * kThrust * kSideThrust * dt));
}

void PlayerControl::OnCollisionEnter(const Collision& collision) {
  using State = GlobalGameState;
  if (const SceneObject* other = collision.gameObject) {
    // The match is exact, including the "(Clone)" ending, so renaming one of these templates would
    // make its hits cost nothing.
    const std::string& name = other->name();
    if (name == "bullet_enemy(Clone)" || name == "bullet_enemy air(Clone)") {
      State::Damage(State::BULLETPOWER);
      if (hittedGUI) hittedGUI->HittedBullet();
      CountHitTaken(*other);
    } else if (name == "bullet_rocket enemy(Clone)") {
      State::Damage(State::MISSILEPOWER);
      if (hittedGUI) hittedGUI->HittedMissile();
      CountHitTaken(*other);
    }
  }
  // Starting the product with the float hVal keeps the division fractional. With hVal 0.8 and 50
  // of 100 health left, the fill is 0.4.
  if (HealthBar) HealthBar->SetFillAmount(hVal * State::myhealth / State::maxHealth);
  if (State::myhealth <= 0) gameObject().SetActive(false);
}

void PlayerControl::CountHitTaken(const SceneObject& shot) {
  // The shot came from behind its own flight: a little way back along it is where the HUD
  // points.
  Vec3 from = shot.transform().position();
  // A shot without a body, or one at rest, has no flight direction to normalize, so its facing
  // stands in. A shot at z = 100 flying toward +z is reported as coming from z = 60.
  if (const Rigidbody* body = shot.GetComponent<Rigidbody>();
      body && body->velocity() != Vec3::zero())
    from -= Normalized(body->velocity()) * kHitSourceDistance;
  else
    from += shot.transform().forward() * -kHitSourceDistance;
  MissionStats::AddHitTaken(from, Time::time());
}

void PlayerControl::SetTriggerState(bool isPressed, bool isForward) {
  if (!isPressed || !rigidbody1) return;
  float force = HMove * forwardForce * Time::deltaTime();
  // With HMove 1, forwardForce 1 and a step of 0.02, forward gives 0.02 and backward -0.01. A
  // centred joystick gives no push either way.
  if (!isForward) force *= -0.5f;
  rigidbody1->AddRelativeForce(Vec3::forward() * force);
}

void PlayerControl::SetTriggerState1(bool isPressed1, bool isLeft) {
  if (!isPressed1 || !rigidbody1) return;
  // Unlike the push along the nose, this one does not use forwardForce.
  float force = VMove * Time::deltaTime();
  if (!isLeft) force *= -0.5f;
  rigidbody1->AddRelativeForce(Vec3::right() * force);
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kPlayerControlResets = ClassState::Add(&PlayerControl::ResetClassState);

void PlayerControl::ResetClassState() {
  LetsGo = false;
  ints.reset();
}

void PlayerControl::Describe(TypeInfo<PlayerControl>& t) {
  t.Field("turnSpeed", &PlayerControl::turnSpeed)
      .Field("maxTurnLean", &PlayerControl::maxTurnLean)
      .Field("maxTilt", &PlayerControl::maxTilt)
      .Field("sensitivity", &PlayerControl::sensitivity)
      .Field("forwardForce", &PlayerControl::forwardForce)
      .Field("euler", &PlayerControl::euler)
      .Field("HMove", &PlayerControl::HMove)
      .Field("VMove", &PlayerControl::VMove)
      .Field("m_WeaponLauncher", &PlayerControl::m_WeaponLauncher)
      .Field("b_WeaponLauncher", &PlayerControl::b_WeaponLauncher)
      .Field("gm_WeaponLauncher", &PlayerControl::gm_WeaponLauncher)
      .Field("initAccel", &PlayerControl::initAccel)
      .Field("missileTriggerState", &PlayerControl::missileTriggerState)
      .Field("bulletTriggerState", &PlayerControl::bulletTriggerState)
      .Field("guidemissileTriggerState", &PlayerControl::guidemissileTriggerState)
      .Field("hVal", &PlayerControl::hVal)
      .Field("hittedGUI", &PlayerControl::hittedGUI)
      .Field("HealthBar", &PlayerControl::HealthBar)
      .Field("myTransform", &PlayerControl::myTransform)
      .Field("rigidbody1", &PlayerControl::rigidbody1)
      .ClassField("LetsGo", &PlayerControl::LetsGo)
      .Method("MissileShoot", &PlayerControl::MissileShoot)
      .Method("StopMissileShoot", &PlayerControl::StopMissileShoot)
      .Method("BulletShoot", &PlayerControl::BulletShoot)
      .Method("StopBulletShoot", &PlayerControl::StopBulletShoot)
      .Method("GMissileShoot", &PlayerControl::GMissileShoot)
      .Method("GStopMissileShoot", &PlayerControl::GStopMissileShoot);
}

}  // namespace sky
