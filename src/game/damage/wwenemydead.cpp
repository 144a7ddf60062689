/*
 * Eases an air wreck's pitch toward 60 degrees while moving it along its nose.
 */
#include "game/damage/wwenemydead.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void wwenemydead::Describe(TypeInfo<wwenemydead>& t) {
  t.Field("b", &wwenemydead::b).Field("c", &wwenemydead::c);
}

void wwenemydead::Update() {
  const float dt = Time::deltaTime();
  // Closes half the remaining gap per second: from 0 with dt 0.02 the first step is 0.6 degrees.
  b = Mathf::Lerp(b, 60.0f, dt * 0.5f);
  c += 50 * dt;
  Transform& t = transform();
  const Vec3 e = t.eulerAngles();
  t.SetEulerAngles({b, e.y, e.z});
  // Uses the forward direction after the new pitch is set.
  t.Translate(t.forward() * (20 * dt), Space::World);
}

}  // namespace sky
