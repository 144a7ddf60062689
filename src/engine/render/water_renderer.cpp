/*
 * Registers the water's settings with the reflection system by name, on top of what Renderer
 * registers, so that code can reach them without knowing the class.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void WaterRenderer::Describe(TypeInfo<WaterRenderer>& t) {
  t.Base<Renderer>()
      .Field("size", &WaterRenderer::size)
      .Field("followCamera", &WaterRenderer::followCamera)
      .Field("deepColor", &WaterRenderer::deepColor)
      .Field("shallowColor", &WaterRenderer::shallowColor)
      .Field("waveHeight", &WaterRenderer::waveHeight)
      .Field("waveLength", &WaterRenderer::waveLength);
}

}  // namespace sky
