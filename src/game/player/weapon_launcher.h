#pragma once

#include <vector>

#include "game/player/weapon_base.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/scene.h"

namespace sky {

// One gun, rocket pod or missile rail: fire rate, magazine and reload, muzzle points, the aim
// through the middle of the screen, and for seeking weapons the locked target with its markers.
// The gunship's launchers are named "Bullet", "Missile" and "GuideMissile"; the name picks the
// shared ammunition pool they draw from.
class WeaponLauncher : public WeaponBase {
  SKY_COMPONENT(WeaponLauncher)
 public:
  bool pl = false;  // spread mode: volleys from the first two MissileOuter points
  std::vector<Ref<SceneObject>> MissileOuter;
  Template Missile;
  float FireRate = 0.1f;
  float Spread = 0;  // 100 deflects each axis of the launch direction by up to 0.2
  int NumBullet = 1;
  int Ammo = 10;
  int AmmoMax = 10;
  bool InfinityAmmo = false;
  float ReloadTime = 1;
  bool ShowHUD = true;
  Texture TargetLockOnTexture;
  Texture TargetLockedTexture;
  float DistanceLock = 200;
  float TimeToLock = 2;
  float AimDirection = 0.8f;  // least cosine between the launcher's nose and a target
  bool Seeker = false;
  Template Shell;
  float ShellLifeTime = 4;
  std::vector<Ref<SceneObject>> ShellOuter;
  int ShellOutForce = 300;
  std::vector<AudioClip> SoundGun;
  AudioClip SoundReloading;
  AudioClip SoundReloaded;
  float timetolockcount = 0;
  float nextFireTime = 0;
  Ref<SceneObject> target;
  Vec3 torqueTemp;
  float reloadTimeTemp = 0;
  Ref<AudioSource> audio1;
  bool Reloading = false;
  Ref<Behaviour> leaveBullet;  // the ammunition counters, a "LeaveBullets" of the mission's HUD
  Ref<SceneObject> player;
  Ref<SceneObject> camTransform;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // Fires once when the magazine, the rate and the ammunition pool allow; safe to call every
  // physics step.
  void Shoot();
  void Unlock();
  void DrawTargetLockon(const SceneObject& aimtarget, bool locked);

 private:
  // Cosine between the launcher's nose and the direction to the object, and its distance.
  struct Bearing {
    float dot;
    float distance;
  };
  Bearing BearingTo(const SceneObject& object) const;
  void ShootSpread();
  void ShootShells();
  Vec3 AimFromScreenCentre() const;
  SceneObject* Launch(const SceneObject& muzzle, Quat rotation, Vec3 force);
  void SearchLock();
  void CheckLock();
  void Reload();
  void Play(const AudioClip& clip);
};

}  // namespace sky
