#pragma once

#include "platform/scene.h"

namespace sky {

// Aims an anti-aircraft gun at the player while he is within range: the body swivels quickly
// but smoothly about its up axis and the barrel assembly points straight at him. Out of range
// the gun holds its pose.
class AntiAirGunControl : public Behaviour {
  SKY_COMPONENT(AntiAirGunControl)
 public:
  static constexpr float kSwivelRate = 8;  // share of the remaining turn per second

  Ref<SceneObject> player;
  Ref<SceneObject> gunBody;
  Ref<SceneObject> gunTurret;
  float shootableDistance = 0;
  Ref<SceneObject> myTransform;

  void Start() override;
  void Update() override;
};

}  // namespace sky
