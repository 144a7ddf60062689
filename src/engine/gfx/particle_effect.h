#pragma once

#include <vector>

#include "engine/gfx/frame_desc.h"
#include "platform/math.h"

namespace sky::gfx {

// One stream of particles: how many, how they move, and how they look over their life.
struct ParticleEmitterDesc {
  ParticleKind kind = ParticleKind::Puff;
  BlendMode blend = BlendMode::Alpha;
  int burst = 0;          // emitted at once when the effect starts
  float rate = 0.0f;      // per second while the emitter runs
  float duration = 0.0f;  // seconds of rate emission; negative: until stopped
  float lifetimeMin = 1.0f;
  float lifetimeMax = 1.0f;
  float speedMin = 0.0f;
  float speedMax = 0.0f;
  float spread = 180.0f;         // half-angle in degrees of the cone around the effect's direction
  float radius = 0.0f;           // particles start anywhere in this ball around the emitter
  Vec3 gravity{};                // metres per second squared
  float drag = 0.0f;             // share of the speed lost per second
  float inheritVelocity = 0.0f;  // share of a moving emitter's velocity given to new particles
  float sizeStart = 1.0f;        // metres
  float sizeEnd = 1.0f;
  Color colorStart = Color::white();
  Color colorEnd{1, 1, 1, 0};
  float spin = 0.0f;  // largest turn rate in degrees per second, either way
};

// A set of emitters started together; the game's effects are content (content/particles).
struct ParticleEffect {
  std::vector<ParticleEmitterDesc> emitters;

  // The same effect, bigger or smaller: sizes, speeds and the ball particles start in times
  // `scale` (2: twice as big, flying twice as far), lifetimes as they are.
  ParticleEffect Scaled(float scale) const;
};

}  // namespace sky::gfx
