#pragma once

#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// A short shake of the drawn view when the gunship is hit and when a unit goes down near it.
// Each blow adds to a store of shake (capped at 1) that drains away within a second; the
// picture turns by up to `maxAngle` degrees, while the camera itself, and so the launchers'
// aim through it, stays still. Reduce motion in the settings turns it off.
class CameraShake : public Behaviour {
  SKY_COMPONENT(CameraShake)
 public:
  float maxAngle = 1.2f;   // degrees at full shake
  float hitTaken = 0.45f;  // shake a hit on the gunship adds
  float kill = 0.6f;       // and a kill within `killRange`, less farther off
  float killRange = 250;
  float drainPerSecond = 1.6f;
  float frequency = 18;     // wobbles a second
  Ref<SceneObject> player;  // "Player" when empty
  float trauma = 0;         // the shake in store, 0..1

  // Adds one blow of that size; the store stays within 0..1.
  void Add(float amount);

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  size_t kills_ = 0;
  size_t hitsTaken_ = 0;
  double started_ = 0;
};

}  // namespace sky
