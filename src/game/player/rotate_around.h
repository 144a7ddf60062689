#pragma once

#include "platform/scene.h"

namespace sky {

// A turntable camera that circles its target at a steady rate.
class RotateAround : public Behaviour {
  SKY_COMPONENT(RotateAround)
 public:
  // The first turntable created.
  static inline Ref<RotateAround> _Instance;

  Ref<SceneObject> target;
  float distance = 10;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float rotationSpeed = 0;
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees
  Vec3 position;
  Quat rotation;

  void Start() override;
  void LateUpdate() override;

  // The angle brought back by one turn if it lies beyond +-360, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // No turntable known, as at the start of a run.
  static void ResetClassState();

 private:
  void Place();
};

}  // namespace sky
