/*
 * Slides an object towards a target by exponential easing, one step per Update, and switches
 * itself off on arrival.
 */
#include <cmath>

#include "platform/reflect.h"
#include "platform/runtime.h"
#include "platform/ui.h"

namespace sky {
namespace {
constexpr float kStopDistance = 0.5f;
}  // namespace

SpringPosition* SpringPosition::Begin(SceneObject& object, Vec3 position, float strength) {
  // Reusing the component lets a second Begin redirect a running slide.
  auto* spring = object.GetComponent<SpringPosition>();
  if (!spring) spring = object.AddComponent<SpringPosition>();
  spring->target = position;
  spring->strength = strength;
  spring->SetEnabled(true);
  return spring;
}

void SpringPosition::Update() {
  // Real time: menus slide while the game is paused.
  const float dt = Time::unscaledDeltaTime();
  Transform& t = transform();
  const Vec3 from = worldSpace ? t.position() : t.localPosition();
  // The share covered depends on elapsed time, not frame count: strength 10 over 0.1 s covers 1 -
  // e^-1, about 63% of the way left.
  Vec3 to = Lerp(from, target, 1 - std::exp(-strength * dt));
  const bool arrived = Distance(to, target) < kStopDistance;
  if (arrived) to = target;
  if (worldSpace)
    t.SetPosition(to);
  else
    t.SetLocalPosition(to);
  if (arrived) SetEnabled(false);
}

void SpringPosition::Describe(TypeInfo<SpringPosition>& t) {
  t.Field("target", &SpringPosition::target)
      .Field("strength", &SpringPosition::strength)
      .Field("worldSpace", &SpringPosition::worldSpace);
}

}  // namespace sky
