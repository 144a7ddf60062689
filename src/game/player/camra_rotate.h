#pragma once

#include "platform/physics.h"
#include "platform/scene.h"

namespace sky {

// An orbit camera around a pin point: the pointer's drag turns it, the wheel zooms it, and it
// is pulled in when something stands between the pin point and the camera. It moves on its
// first frame and then on every drag it is told of.
class CamraRotate : public Behaviour {
  SKY_COMPONENT(CamraRotate)
 public:
  Ref<SceneObject> pinPoint;
  float distance = 5;
  float xSpeed = 120;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float distanceMin = 0.5f;
  float distanceMax = 15;
  Ref<Rigidbody> rigidbody;
  float x = 0;  // yaw, degrees
  float y = 0;  // pitch, degrees

  void Start() override;
  void Rotate();
  void RotateCam();

  // The angle brought back by one turn if it lies beyond +-360, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
};

}  // namespace sky
