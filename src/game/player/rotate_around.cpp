/*
 * Keeps an orbit as two angles, x for yaw and y for pitch, and rebuilds the whole pose from them
 * each late frame. Start takes the angles from the placed camera, and Place then advances the yaw,
 * limits the pitch and sets rotation and position around the target.
 */
#include "game/player/rotate_around.h"

#include "game/state/class_state.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void RotateAround::Start() {
  if (!_Instance) _Instance = this;
  const Vec3 angles = transform().eulerAngles();
  x = angles.y;
  y = angles.x;
  // Keeps physics from turning the camera away from the rotation that Place sets.
  if (Rigidbody* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
  Place();
}

void RotateAround::LateUpdate() {
  Place();
}

void RotateAround::Place() {
  SceneObject* centre = target.get();
  if (!centre) return;
  // With xSpeed 250, a rotationSpeed of 1 gives 1 * 250 * 0.02 = 5 degrees per second; a negative
  // value circles the other way.
  x += rotationSpeed * Time::deltaTime() * xSpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  rotation = Quat::Euler(y, x, 0);
  // Backing off along the rotated view axis keeps the target centred at the set distance.
  position = rotation * Vec3(0, 0, -distance) + centre->transform().position();
  transform().SetRotation(rotation);
  transform().SetPosition(position);
}

float RotateAround::ClampAngle(float angle, float min, float max) {
  // Only one turn is removed: 370 becomes 10, but 730 becomes 370 and then clamps to max.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return Mathf::Clamp(angle, min, max);
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kRotateAroundResets = ClassState::Add(&RotateAround::ResetClassState);

void RotateAround::ResetClassState() {
  _Instance.reset();
}

void RotateAround::Describe(TypeInfo<RotateAround>& t) {
  t.Field("target", &RotateAround::target)
      .Field("distance", &RotateAround::distance)
      .Field("xSpeed", &RotateAround::xSpeed)
      .Field("ySpeed", &RotateAround::ySpeed)
      .Field("yMinLimit", &RotateAround::yMinLimit)
      .Field("yMaxLimit", &RotateAround::yMaxLimit)
      .Field("rotationSpeed", &RotateAround::rotationSpeed)
      .Field("x", &RotateAround::x)
      .Field("y", &RotateAround::y)
      .Field("position", &RotateAround::position)
      .Field("rotation", &RotateAround::rotation);
}

}  // namespace sky
