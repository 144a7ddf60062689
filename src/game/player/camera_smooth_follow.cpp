/*
 * Aims the camera first and moves it second, so the look direction is worked out from the position
 * held before the step. Without a target it stays still.
 */
#include "game/player/camera_smooth_follow.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void CameraSmoothFollow::Start() {
  myTransform = &gameObject();
}

void CameraSmoothFollow::FixedUpdate() {
  SceneObject* followed = Target.get();
  if (!followed) return;
  const Transform& target = followed->transform();
  Transform& cam = transform();
  cam.LookAt(target.position() + target.forward() * Offset.x);
  // Height scales with z: y 0.5 and z 10 give 10 behind and 5 above.
  const Vec3 goal = target.position() + (target.up() * Offset.y - target.forward()) * Offset.z;
  const Vec3 at = cam.position();
  // At a 0.02 s step, a gap of 5 closes by a tenth; the clamp prevents overshoot.
  const float fraction = Mathf::Clamp01(Distance(at, goal) * Time::deltaTime());
  cam.SetPosition(at + (goal - at) * fraction);
}

void CameraSmoothFollow::Describe(TypeInfo<CameraSmoothFollow>& t) {
  t.Field("Target", &CameraSmoothFollow::Target)
      .Field("Offset", &CameraSmoothFollow::Offset)
      .Field("myTransform", &CameraSmoothFollow::myTransform);
}

}  // namespace sky
