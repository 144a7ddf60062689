/*
 * Turns pointer and wheel input into a yaw, a pitch and a distance that persist between calls,
 * then places the camera on a sphere around the pin point. Start seeds the angles from the current
 * rotation and places the camera once. After that nothing here runs by itself: each call to Rotate
 * or RotateCam applies the current frame's input.
 */
#include "game/player/camra_rotate.h"

#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void CamraRotate::Start() {
  const Vec3 angles = transform().eulerAngles();
  // Crosswise on purpose: x follows the pointer's horizontal axis, which turns about the world's y
  // axis.
  x = angles.y;
  y = angles.x;
  if (!rigidbody) rigidbody = GetComponent<Rigidbody>();
  // Keeps physics from turning the camera against the rotation set here.
  if (rigidbody) rigidbody->freezeRotation = true;
  Rotate();
}

void CamraRotate::Rotate() {
  RotateCam();
}

void CamraRotate::RotateCam() {
  SceneObject* pin = pinPoint.get();
  if (!pin) return;  // nothing to orbit
  const float dt = Time::deltaTime();
  // The farther out the camera, the faster it swings round.
  x += dt * (Input::GetAxis("Mouse X") * xSpeed * distance * 0.02f) * 10;
  y -= dt * (Input::GetAxis("Mouse Y") * ySpeed * 0.02f) * 10;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  // Built after the clamp, so the pitch limits hold for both the rotation and the position derived
  // from it.
  const Quat rotation = Quat::Euler(y, x, 0);
  distance =
      Mathf::Clamp(distance - Input::GetAxis("Mouse ScrollWheel") * 5, distanceMin, distanceMax);
  const Vec3 centre = pin->transform().position();
  // Something in the way pulls the camera in, and it stays in until zoomed out again.
  RaycastHit hit;
  if (Physics::Linecast(centre, transform().position(), &hit)) distance -= hit.distance;
  transform().SetRotation(rotation);
  transform().SetPosition(rotation * Vec3(0, 0, -distance) + centre);
}

float CamraRotate::ClampAngle(float angle, float min, float max) {
  // 370 becomes 10; -400 becomes -40, which a minimum of -20 then raises to -20.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

void CamraRotate::Describe(TypeInfo<CamraRotate>& t) {
  t.Field("pinPoint", &CamraRotate::pinPoint)
      .Field("distance", &CamraRotate::distance)
      .Field("xSpeed", &CamraRotate::xSpeed)
      .Field("ySpeed", &CamraRotate::ySpeed)
      .Field("yMinLimit", &CamraRotate::yMinLimit)
      .Field("yMaxLimit", &CamraRotate::yMaxLimit)
      .Field("distanceMin", &CamraRotate::distanceMin)
      .Field("distanceMax", &CamraRotate::distanceMax)
      .Field("rigidbody", &CamraRotate::rigidbody)
      .Field("x", &CamraRotate::x)
      .Field("y", &CamraRotate::y)
      .Method("Rotate", &CamraRotate::Rotate)
      .Method("RotateCam", &CamraRotate::RotateCam);
}

}  // namespace sky
