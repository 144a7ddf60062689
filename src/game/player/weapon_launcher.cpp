/*
 * Fires two kinds of projectile from one trigger and, as a seeker, keeps a lock for them. Shoot
 * passes a call through the magazine, the pacing and the shared pool before ShootSpread or
 * ShootShells creates anything; Update spins the barrel, then searches, checks the lock and
 * reloads. The magazine (Ammo) belongs to the launcher, while the pool lives in GlobalGameState
 * and is chosen by the launcher's object name. The lock found in Update is handed to a guided
 * missile at launch, and OnGUI draws the markers.
 */
#include "game/player/weapon_launcher.h"

#include <optional>
#include <string>
#include <string_view>

#include "game/player/damage_base.h"
#include "game/player/mover_my_missile.h"
#include "game/state/global_game_state.h"
#include "game/state/mission_stats.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {

// The shared pool a gunship launcher draws from, and the counter that shows it.
struct Pool {
  GlobalGameState::Pool pool;
  // The counter's number, passed to SetBulletCount along with the rounds left.
  int display;
};

// The object name alone decides this, so renaming a launcher detaches it from its pool. With no
// pool, a launcher is limited only by its own Ammo and pace.
std::optional<Pool> PoolOf(std::string_view launcherName) {
  using Shared = GlobalGameState::Pool;
  if (launcherName == "Missile") return Pool{Shared::Missiles, 2};
  if (launcherName == "Bullet") return Pool{Shared::Bullets, 1};
  if (launcherName == "GuideMissile") return Pool{Shared::GuideMissiles, 3};
  return std::nullopt;
}

constexpr float kAimRayLength = 2000;
constexpr float kAimFallback = 1000;

}  // namespace

void WeaponLauncher::Start() {
  if (!Owner) Owner = &transform().root();
  if (!audio1) {
    audio1 = GetComponent<AudioSource>();
    if (!audio1) audio1 = gameObject().AddComponent<AudioSource>();
  }
  SceneObject* parent = transform().parent();
  SceneObject* grandparent = parent ? parent->transform().parent() : nullptr;
  // The player is recognised only exactly two levels up, as in Player/weapon/Missile. Any other
  // launcher has a null player and fires its shells along its muzzles without touching a pool.
  player = grandparent && grandparent->name() == "Player" ? grandparent : nullptr;
  Camera* cam = Camera::main();
  camTransform = cam ? &cam->gameObject() : nullptr;
  SceneObject* bar = FindObject("WeaponBar");
  // Looked up by component name and held as a plain Behaviour, so this code needs no LeaveBullets
  // header. Without the bar, shots still count but no counter is updated.
  leaveBullet = bar ? dynamic_cast<Behaviour*>(FindComponent(*bar, "LeaveBullets")) : nullptr;
}

void WeaponLauncher::Shoot() {
  if (InfinityAmmo)
    Ammo = 1;
  else if (Ammo < 1)
    return;
  const double now = Time::time();
  // After a shot, nextFireTime holds the time of that shot. With a FireRate of 0.5 and a shot at
  // 10, calls up to and including 10.5 are refused.
  if (now <= nextFireTime + FireRate) return;
  nextFireTime += FireRate;
  // An empty shared pool refuses the shot before any Ammo, barrel spin or sound is spent on it.
  if (auto pool = PoolOf(name()); pool && GlobalGameState::PoolLeft(pool->pool) <= 0) return;
  nextFireTime = static_cast<float>(now);
  torqueTemp = TorqueSpeedAxis;
  // One round per call, however many muzzles or volleys fire below.
  Ammo -= 1;
  if (pl) ShootSpread();
  if (Shell) ShootShells();
  if (audio1 && !SoundGun.empty())
    audio1->PlayOneShot(SoundGun[Rng().Range(0, static_cast<int>(SoundGun.size()))]);
}

void WeaponLauncher::ShootSpread() {
  Log("NAPAM");
  if (!Missile) return;
  Rigidbody* ownerBody = Owner ? Owner->GetComponent<Rigidbody>() : nullptr;
  // Each volley fires from at most the first two muzzles, so a NumBullet of 3 with both set
  // creates up to 6 shots.
  for (int volley = 0; volley < NumBullet; ++volley) {
    // Each axis is shifted separately: a Spread of 5 moves it by at most 5 / 100 * 0.2 = 0.01.
    Vec3 direction = transform().forward();
    for (int axis = 0; axis < 3; ++axis)
      direction[axis] += Rng().Range(-Spread, Spread) / 100 * 0.2f;
    // Both muzzles of a volley share its direction.
    for (size_t i = 0; i < 2 && i < MissileOuter.size(); ++i) {
      SceneObject* muzzle = MissileOuter[i].get();
      if (!muzzle) continue;
      SceneObject* shot =
          Instantiate(Missile, muzzle->transform().position(), muzzle->transform().rotation());
      if (!shot) continue;
      // Both components carry their own Owner, so each is told who fired.
      if (auto* impact = shot->GetComponent<DamageBase>()) impact->Owner = Owner;
      if (auto* weapon = shot->GetComponent<WeaponBase>()) weapon->Owner = Owner;
      shot->transform().SetForward(direction);
      Rigidbody* body = shot->GetComponent<Rigidbody>();
      // Starting at the owner's speed keeps the shot from falling behind a fast-moving launcher.
      if (RigidbodyProjectile && body && ownerBody) body->SetVelocity(ownerBody->velocity());
    }
  }
}

void WeaponLauncher::ShootShells() {
  const Vec3 aim = player ? AimFromScreenCentre() : Vec3::zero();
  const auto pool = PoolOf(name());
  // Dereferences the pool unchecked, so it may run only where one exists: the GuideMissile branch
  // has one by its name, and the muzzle loop tests first.
  auto takeOne = [&] {
    MissionStats::AddShot();
    GlobalGameState::TakeFromPool(pool->pool);
    if (leaveBullet)
      CallMethod(*leaveBullet, "SetBulletCount",
                 Value::List{pool->display, GlobalGameState::PoolLeft(pool->pool)});
  };
  // Guided missiles leave from the first muzzle only, one per call, and take the current lock with
  // them.
  if (name() == "GuideMissile") {
    if (ShellOuter.empty() || !ShellOuter.front()) return;
    SceneObject* missile = Launch(*ShellOuter.front(), Quat::LookRotation(aim),
                                  aim * static_cast<float>(ShellOutForce));
    if (missile)
      if (auto* mover = missile->GetComponent<MoverMYMissile>()) mover->Target = target;
    takeOne();
    return;
  }
  for (const Ref<SceneObject>& point : ShellOuter) {
    SceneObject* muzzle = point.get();
    if (!muzzle) continue;
    if (!player) {
      Launch(*muzzle, muzzle->transform().rotation(),
             muzzle->transform().forward() * static_cast<float>(ShellOutForce));
      continue;
    }
    // The aim is measured from the launcher, not from each muzzle, so the shells of one call set
    // off parallel. Its length is kept, so the force grows with the distance to the aim point: 500
    // units away and a ShellOutForce of 2 give 1000.
    Launch(*muzzle, Quat::LookRotation(aim), aim * static_cast<float>(ShellOutForce));
    // The pool pays per muzzle while Ammo pays per call: two muzzles take 2 from the pool and 1
    // from Ammo.
    if (pool) takeOne();
  }
}

Vec3 WeaponLauncher::AimFromScreenCentre() const {
  const Vec3 from = transform().position();
  Camera* cam = Camera::main();
  // Without a camera to aim through, the launcher aims straight ahead.
  if (!cam) return transform().forward() * kAimFallback;
  const Ray ray = cam->ScreenPointToRay(Vec3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0));
  RaycastHit hit;
  // When the ray hits nothing within 2000 units, a point 1000 units along it serves instead, so
  // the shot still heads for the screen centre.
  const Vec3 aimPoint = Physics::Raycast(ray.origin, ray.direction, &hit, kAimRayLength)
                            ? hit.point
                            : ray.GetPoint(kAimFallback);
  return aimPoint - from;
}

SceneObject* WeaponLauncher::Launch(const SceneObject& muzzle, Quat rotation, Vec3 force) {
  SceneObject* shot = Instantiate(Shell, muzzle.transform().position(), rotation);
  if (!shot) return nullptr;
  // The lifetime starts at launch, so a shell that hits nothing is still removed.
  Destroy(shot, ShellLifeTime);
  if (Rigidbody* body = shot->GetComponent<Rigidbody>()) body->AddForce(force);
  return shot;
}

void WeaponLauncher::Unlock() {
  target.reset();
  // Restarts the wait before SearchLock may take a target again.
  timetolockcount = static_cast<float>(Time::time());
}

void WeaponLauncher::Update() {
  if (SceneObject* barrel = TorqueObject.get()) {
    const float dt = Time::deltaTime();
    barrel->transform().Rotate(torqueTemp * dt);
    // The spin set by Shoot fades toward zero, quickly at first and then ever more slowly.
    torqueTemp = Lerp(torqueTemp, Vec3::zero(), dt);
  }
  if (Seeker) SearchLock();
  if (target) CheckLock();
  Reload();
}

WeaponLauncher::Bearing WeaponLauncher::BearingTo(const SceneObject& object) const {
  const Vec3 to = object.transform().position() - transform().position();
  // The dot product is 1 dead ahead, 0 at right angles and negative behind, so a higher
  // AimDirection means a narrower cone.
  return {Dot(Normalized(to), transform().forward()), Length(to)};
}

void WeaponLauncher::SearchLock() {
  const double now = Time::time();
  for (const std::string& tag : TargetTag) {
    // Each tag starts afresh, so a qualifying object of a later tag wins over an earlier one.
    float best = 2147483648.0f;
    for (SceneObject* candidate : FindObjectsWithTag(tag)) {
      const Bearing b = BearingTo(*candidate);
      // With TimeToLock 2 and the last unlock at 10, nothing is taken until after 12. A held lock
      // does not stop the search, so a nearer object can replace it.
      if (b.dot >= AimDirection && b.distance < best && b.distance < DistanceLock &&
          now > timetolockcount + TimeToLock) {
        target = candidate;
        best = b.distance;
      }
    }
  }
}

void WeaponLauncher::CheckLock() {
  const Bearing b = BearingTo(*target);
  if (b.distance > DistanceLock || b.dot <= AimDirection) Unlock();
}

void WeaponLauncher::Reload() {
  const double now = Time::time();
  if (!Reloading && Ammo <= 0) {
    // Running dry also drops the lock, which restarts the lock wait.
    Unlock();
    Reloading = true;
    reloadTimeTemp = static_cast<float>(now);
    Play(SoundReloading);
  }
  // The Reloading flag keeps the block above from restarting the clock each frame, so this point
  // is reached ReloadTime seconds after running dry.
  if (Reloading && now >= reloadTimeTemp + ReloadTime) {
    Reloading = false;
    Play(SoundReloaded);
    Ammo = AmmoMax;
  }
}

void WeaponLauncher::Play(const AudioClip& clip) {
  if (audio1 && clip) audio1->PlayOneShot(clip);
}

void WeaponLauncher::OnGUI() {
  if (!Seeker || !GUI::Shown()) return;
  if (target) DrawTargetLockon(*target, true);
  for (const std::string& tag : TargetTag)
    for (SceneObject* candidate : FindObjectsWithTag(tag)) {
      const Bearing b = BearingTo(*candidate);
      // The cone for markers is wider than the one for locking: with AimDirection 0.8, an object
      // is marked from 0.7 on, before it can be locked.
      if (b.dot >= AimDirection - 0.1f && b.distance < DistanceLock)
        DrawTargetLockon(*candidate, false);
    }
}

void WeaponLauncher::DrawTargetLockon(const SceneObject& aimtarget, bool locked) {
  if (!ShowHUD || !camTransform) return;
  const Camera* cam = camTransform->GetComponent<Camera>();
  const Texture& marker = locked ? TargetLockedTexture : TargetLockOnTexture;
  if (!cam || !marker) return;
  const Vec3 at = cam->WorldToScreenPoint(aimtarget.transform().position());
  // Screen y grows upward, the GUI's top downward.
  const float left = at.x - static_cast<float>(marker.width / 2);
  // On a 720-high screen, a target at y 500 with a 64-high marker gives 720 - 500 - 32 = 188,
  // which centres the marker on it.
  const float top =
      static_cast<float>(Screen::height()) - at.y - static_cast<float>(marker.height / 2);
  GUI::DrawTexture(
      Rect(left, top, static_cast<float>(marker.width), static_cast<float>(marker.height)), marker);
}

void WeaponLauncher::Describe(TypeInfo<WeaponLauncher>& t) {
  // Brings in Owner, TargetTag and the other shared fields, so only the launcher's own follow.
  t.Base<WeaponBase>()
      .Field("pl", &WeaponLauncher::pl)
      .Field("MissileOuter", &WeaponLauncher::MissileOuter)
      .Field("Missile", &WeaponLauncher::Missile)
      .Field("FireRate", &WeaponLauncher::FireRate)
      .Field("Spread", &WeaponLauncher::Spread)
      .Field("NumBullet", &WeaponLauncher::NumBullet)
      .Range(0)
      .Field("Ammo", &WeaponLauncher::Ammo)
      .Range(0)
      .Field("AmmoMax", &WeaponLauncher::AmmoMax)
      .Range(0)
      .Field("InfinityAmmo", &WeaponLauncher::InfinityAmmo)
      .Field("ReloadTime", &WeaponLauncher::ReloadTime)
      .Field("ShowHUD", &WeaponLauncher::ShowHUD)
      .Field("TargetLockOnTexture", &WeaponLauncher::TargetLockOnTexture)
      .Field("TargetLockedTexture", &WeaponLauncher::TargetLockedTexture)
      .Field("DistanceLock", &WeaponLauncher::DistanceLock)
      .Field("TimeToLock", &WeaponLauncher::TimeToLock)
      .Field("AimDirection", &WeaponLauncher::AimDirection)
      .Field("Seeker", &WeaponLauncher::Seeker)
      .Field("Shell", &WeaponLauncher::Shell)
      .Field("ShellLifeTime", &WeaponLauncher::ShellLifeTime)
      .Field("ShellOuter", &WeaponLauncher::ShellOuter)
      .Field("ShellOutForce", &WeaponLauncher::ShellOutForce)
      .Field("SoundGun", &WeaponLauncher::SoundGun)
      .Field("SoundReloading", &WeaponLauncher::SoundReloading)
      .Field("SoundReloaded", &WeaponLauncher::SoundReloaded)
      .Field("timetolockcount", &WeaponLauncher::timetolockcount)
      .Field("nextFireTime", &WeaponLauncher::nextFireTime)
      .Field("target", &WeaponLauncher::target)
      .Field("torqueTemp", &WeaponLauncher::torqueTemp)
      .Field("reloadTimeTemp", &WeaponLauncher::reloadTimeTemp)
      .Field("audio1", &WeaponLauncher::audio1)
      .Field("Reloading", &WeaponLauncher::Reloading)
      .Field("leaveBullet", &WeaponLauncher::leaveBullet)
      .Field("player", &WeaponLauncher::player)
      .Field("camTransform", &WeaponLauncher::camTransform)
      .Method("Shoot", &WeaponLauncher::Shoot)
      .Method("Unlock", &WeaponLauncher::Unlock);
}

}  // namespace sky
