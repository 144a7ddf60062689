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

ParticleEffect ParticleEffect::Explosion(float scale) {
  ParticleEmitterDesc flash;
  flash.kind = ParticleKind::Flash;
  flash.blend = BlendMode::Additive;
  flash.burst = 3;
  flash.lifetimeMin = 0.12f;
  flash.lifetimeMax = 0.22f;
  flash.sizeStart = 5.0f;
  flash.sizeEnd = 11.0f;
  flash.colorStart = {1.0f, 0.95f, 0.75f, 1.0f};
  flash.colorEnd = {1.0f, 0.6f, 0.2f, 0.0f};
  flash.spin = 90.0f;

  ParticleEmitterDesc fire;
  fire.kind = ParticleKind::Puff;
  fire.blend = BlendMode::Additive;
  fire.burst = 14;
  fire.lifetimeMin = 0.35f;
  fire.lifetimeMax = 0.7f;
  fire.speedMin = 2.0f;
  fire.speedMax = 7.0f;
  fire.radius = 1.0f;
  fire.drag = 2.5f;
  fire.gravity = {0, 2.0f, 0};
  fire.sizeStart = 2.5f;
  fire.sizeEnd = 5.5f;
  fire.colorStart = {1.0f, 0.75f, 0.3f, 0.9f};
  fire.colorEnd = {0.7f, 0.15f, 0.02f, 0.0f};
  fire.spin = 60.0f;

  ParticleEmitterDesc smoke;
  smoke.burst = 12;
  smoke.lifetimeMin = 2.0f;
  smoke.lifetimeMax = 3.5f;
  smoke.speedMin = 1.0f;
  smoke.speedMax = 4.0f;
  smoke.radius = 1.5f;
  smoke.drag = 1.2f;
  smoke.gravity = {0, 1.5f, 0};
  smoke.sizeStart = 2.0f;
  smoke.sizeEnd = 9.0f;
  smoke.colorStart = {0.25f, 0.23f, 0.22f, 0.75f};
  smoke.colorEnd = {0.45f, 0.45f, 0.45f, 0.0f};
  smoke.spin = 30.0f;

  ParticleEmitterDesc sparks;
  sparks.kind = ParticleKind::Spark;
  sparks.blend = BlendMode::Additive;
  sparks.burst = 24;
  sparks.lifetimeMin = 0.5f;
  sparks.lifetimeMax = 1.1f;
  sparks.speedMin = 8.0f;
  sparks.speedMax = 20.0f;
  sparks.gravity = {0, -9.81f, 0};
  sparks.drag = 0.6f;
  sparks.sizeStart = 0.5f;
  sparks.sizeEnd = 0.2f;
  sparks.colorStart = {1.0f, 0.85f, 0.45f, 1.0f};
  sparks.colorEnd = {1.0f, 0.35f, 0.05f, 0.0f};

  return ParticleEffect{{flash, fire, smoke, sparks}}.Scaled(scale);
}

ParticleEffect ParticleEffect::Smoke(float scale) {
  // A column: puffs leave upwards, keep rising and drift with the wind as they spread out.
  ParticleEmitterDesc smoke;
  smoke.rate = 7.0f;
  smoke.duration = -1.0f;
  smoke.lifetimeMin = 4.0f;
  smoke.lifetimeMax = 6.0f;
  smoke.speedMin = 1.5f;
  smoke.speedMax = 2.5f;
  smoke.spread = 15.0f;
  smoke.radius = 0.4f;
  smoke.gravity = {0.35f, 0.6f, 0.1f};
  smoke.drag = 0.15f;
  smoke.sizeStart = 1.0f;
  smoke.sizeEnd = 5.5f;
  smoke.colorStart = {0.16f, 0.15f, 0.14f, 0.8f};
  smoke.colorEnd = {0.55f, 0.55f, 0.55f, 0.0f};
  smoke.spin = 25.0f;
  return ParticleEffect{{smoke}}.Scaled(scale);
}

ParticleEffect ParticleEffect::Splash(float scale) {
  ParticleEmitterDesc drops;
  drops.burst = 30;
  drops.lifetimeMin = 0.8f;
  drops.lifetimeMax = 1.4f;
  drops.speedMin = 4.0f;
  drops.speedMax = 9.0f;
  drops.spread = 25.0f;
  drops.radius = 0.6f;
  drops.gravity = {0, -9.81f, 0};
  drops.sizeStart = 0.6f;
  drops.sizeEnd = 0.9f;
  drops.colorStart = {1.0f, 1.0f, 1.0f, 0.9f};
  drops.colorEnd = {0.85f, 0.92f, 1.0f, 0.0f};

  ParticleEmitterDesc foam;
  foam.burst = 6;
  foam.lifetimeMin = 1.2f;
  foam.lifetimeMax = 2.0f;
  foam.speedMin = 0.5f;
  foam.speedMax = 1.5f;
  foam.spread = 80.0f;
  foam.radius = 0.8f;
  foam.sizeStart = 1.5f;
  foam.sizeEnd = 4.0f;
  foam.colorStart = {0.95f, 0.97f, 1.0f, 0.6f};
  foam.colorEnd = {0.95f, 0.97f, 1.0f, 0.0f};
  return ParticleEffect{{drops, foam}}.Scaled(scale);
}

ParticleEffect ParticleEffect::MuzzleFlash(float scale) {
  ParticleEmitterDesc flash;
  flash.kind = ParticleKind::Flash;
  flash.blend = BlendMode::Additive;
  flash.burst = 2;
  flash.lifetimeMin = 0.04f;
  flash.lifetimeMax = 0.07f;
  flash.sizeStart = 0.9f;
  flash.sizeEnd = 0.5f;
  flash.colorStart = {1.0f, 0.95f, 0.7f, 1.0f};
  flash.colorEnd = {1.0f, 0.7f, 0.3f, 0.0f};
  flash.spin = 720.0f;
  return ParticleEffect{{flash}}.Scaled(scale);
}

ParticleEffect ParticleEffect::MissileTrail(float scale) {
  ParticleEmitterDesc puffs;
  puffs.rate = 40.0f;
  puffs.duration = -1.0f;
  puffs.lifetimeMin = 1.2f;
  puffs.lifetimeMax = 1.8f;
  puffs.speedMin = 0.2f;
  puffs.speedMax = 0.8f;
  puffs.radius = 0.1f;
  puffs.drag = 0.5f;
  puffs.gravity = {0, 0.4f, 0};
  puffs.sizeStart = 0.5f;
  puffs.sizeEnd = 2.2f;
  puffs.colorStart = {0.9f, 0.9f, 0.9f, 0.6f};
  puffs.colorEnd = {0.7f, 0.7f, 0.7f, 0.0f};
  puffs.spin = 40.0f;

  ParticleEmitterDesc flame;
  flame.kind = ParticleKind::Flash;
  flame.blend = BlendMode::Additive;
  flame.rate = 30.0f;
  flame.duration = -1.0f;
  flame.lifetimeMin = 0.05f;
  flame.lifetimeMax = 0.08f;
  flame.sizeStart = 0.7f;
  flame.sizeEnd = 0.3f;
  flame.colorStart = {1.0f, 0.8f, 0.4f, 1.0f};
  flame.colorEnd = {1.0f, 0.4f, 0.1f, 0.0f};
  return ParticleEffect{{puffs, flame}}.Scaled(scale);
}

}  // namespace sky::gfx
