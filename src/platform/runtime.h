#pragma once

#include <string_view>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// The game clock. Game time and frame duration are scaled by the time scale; inside a physics
// step the frame duration is the step duration and the clock reads the step's time.
namespace Time {
double time();              // scaled seconds since the run began
float deltaTime();          // scaled frame duration (the step duration in a physics step)
float unscaledDeltaTime();  // real frame duration
double unscaledTime();      // real seconds since start
float fixedDeltaTime();     // the physics step, 0.02 s
float timeScale();
void SetTimeScale(float scale);  // survives scene loads
int frameCount();
}  // namespace Time

// Makes a copy of a template at a position and rotation, named template name + "(Clone)".
// The copy's creation and enable rules have run when this returns.
SceneObject* Instantiate(const Template& original, Vec3 position, Quat rotation);
SceneObject* Instantiate(const Template& original);
// Copies a live object (and its children), named original name + "(Clone)".
SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation);

// Removes an object (with its children) or a component at the end of this frame, or after a
// delay in scaled game time. Of several scheduled destructions the earliest wins.
void Destroy(Object* object, float delay = 0);
// Keeps an object (a root object) across scene loads.
void DontDestroyOnLoad(SceneObject* object);

// Calls `method` on every behaviour of `target` (switched-off behaviours too).
inline int SendMessage(SceneObject* target, std::string_view method) {
  return target ? target->SendMessage(method) : 0;
}
template <class A>
int SendMessage(SceneObject* target, std::string_view method, const A& argument) {
  return target ? target->SendMessage(method, argument) : 0;
}

// The random numbers of game rules; seeded by the runtime (--seed).
inline Random& Rng() {
  return Random::Shared();
}

}  // namespace sky
