#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void Environment::Describe(TypeInfo<Environment>& t) {
  t.Field("sunAngles", &Environment::sunAngles)
      .Field("sunColor", &Environment::sunColor)
      .Field("sunIntensity", &Environment::sunIntensity)
      .Field("ambientColor", &Environment::ambientColor)
      .Field("skyTop", &Environment::skyTop)
      .Field("skyHorizon", &Environment::skyHorizon)
      .Field("skyBottom", &Environment::skyBottom)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd);
}

}  // namespace sky
