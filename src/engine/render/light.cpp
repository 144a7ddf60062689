/*
 * Registers a light's colour, intensity and range for reflection under their field names.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void Light::Describe(TypeInfo<Light>& t) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

}  // namespace sky
