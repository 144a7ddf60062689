#pragma once

#include "game/player/hitted_gui.h"
#include "game/player/weapon_launcher.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Flies the gunship: the phone's tilt turns, banks and pitches it, the joystick pushes it by
// forces, the height stays between 40 and 110, and held fire buttons pull the launchers'
// triggers. Nothing moves or fires while the gate `LetsGo` is shut.
class PlayerControl : public Behaviour {
  SKY_COMPONENT(PlayerControl)
 public:
  // The flight and fire gate, opened by the mission controllers; shut on the gunship's first
  // frame.
  static inline bool LetsGo = false;
  // The first gunship created.
  static inline Ref<PlayerControl> ints;

  float turnSpeed = 10;    // degrees of yaw per physics step per unit of tilt past the dead zone
  float maxTurnLean = 50;  // degrees of bank per unit of sideways tilt
  float maxTilt = 90;      // degrees of pitch per unit of forward tilt
  float sensitivity = 10;  // how far the rotation follows the commanded attitude per step
  float forwardForce = 1;
  Vec3 euler;                             // commanded attitude: x pitch, y heading, z bank
  float HMove = 0;                        // joystick forward (+) and back (-)
  float VMove = 0;                        // joystick right (+) and left (-)
  Ref<WeaponLauncher> m_WeaponLauncher;   // rockets
  Ref<WeaponLauncher> b_WeaponLauncher;   // machine gun
  Ref<WeaponLauncher> gm_WeaponLauncher;  // guided missiles
  Vec3 initAccel;  // tilt reference, subtracted from every accelerometer reading
  bool missileTriggerState = false;
  bool bulletTriggerState = false;
  bool guidemissileTriggerState = false;
  float hVal = 0;            // the health bar's fill at full health
  Ref<HittedGUI> hittedGUI;  // the hit flash
  Ref<Image> HealthBar;
  Ref<SceneObject> myTransform;
  Ref<Rigidbody> rigidbody1;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Enemy bullets and rockets cost health by their names; every contact redraws the health bar,
  // and the gunship switches itself off when no health is left.
  void OnCollisionEnter(const Collision& collision) override;

  // The fire buttons: press sets a trigger, release clears it.
  void MissileShoot() { missileTriggerState = true; }
  void StopMissileShoot() { missileTriggerState = false; }
  void BulletShoot() { bulletTriggerState = true; }
  void StopBulletShoot() { bulletTriggerState = false; }
  void GMissileShoot() { guidemissileTriggerState = true; }
  void GStopMissileShoot() { guidemissileTriggerState = false; }

  // One push along the nose (half as strong backward) or along the right wing (half as strong
  // to the left), for on-screen controls.
  void SetTriggerState(bool isPressed, bool isForward);
  void SetTriggerState1(bool isPressed1, bool isLeft);

  // The gate shut and no gunship known, as at the start of a run.
  static void ResetClassState();

 private:
  void Steer();
  void HoldHeight();
  void PullTriggers();
  void Thrust();
  // Tells the mission's counters where an enemy shot that struck the gunship came from.
  static void CountHitTaken(const SceneObject& shot);

  static constexpr float kHitSourceDistance = 40;
};

}  // namespace sky
