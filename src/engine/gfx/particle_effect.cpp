/*
 * Scales lengths and speeds in a copy, leaving the source effect, gravity, drag, counts and times
 * unchanged.
 */
#include "engine/gfx/particle_effect.h"

namespace sky::gfx {

ParticleEffect ParticleEffect::Scaled(float scale) const {
  ParticleEffect out = *this;
  for (ParticleEmitterDesc& d : out.emitters) {
    d.speedMin *= scale;
    d.speedMax *= scale;
    d.radius *= scale;
    d.sizeStart *= scale;
    d.sizeEnd *= scale;
  }
  return out;
}

}  // namespace sky::gfx
