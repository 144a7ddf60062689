/*
 * Turns the object by an angle scaled with the frame time, for example 10 degrees in 0.02 seconds.
 */
#include "game/enemies/drone_propeller_rotate.h"

#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void DronePropellerRotate::Describe(TypeInfo<DronePropellerRotate>&) {}

void DronePropellerRotate::Update() {
  transform().Rotate(Vec3{0, 0, -kSpinSpeed * Time::deltaTime()}, Space::Self);
}

}  // namespace sky
