/*
 * Dims the Light on its own object by frame time: at LightMult 2, intensity 1 reaches zero in half
 * a second.
 */
#include "game/player/flash_light.h"

#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {

void FlashLight::Describe(TypeInfo<FlashLight>& t) {
  t.Field("LightMult", &FlashLight::LightMult);
}

void FlashLight::Update() {
  if (auto* light = GetComponent<Light>()) light->intensity -= LightMult * Time::deltaTime();
}

}  // namespace sky
