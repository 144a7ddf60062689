#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/gfx/frame_desc.h"
#include "engine/gfx/particle_effect.h"
#include "platform/math.h"

namespace sky::gfx {

struct ParticleEffectId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const ParticleEffectId&) const = default;
};

// Simulates particle effects in a fixed pool: when it is full, new particles are dropped rather
// than allocated. Pure CPU; the renderer gets the result as billboards.
class ParticleSystem {
 public:
  explicit ParticleSystem(size_t capacity = 4096, uint64_t seed = 1);

  // Starts an effect; bursts are emitted at once. direction aims the emitters' cones.
  ParticleEffectId Play(const ParticleEffect& effect, Vec3 position, Vec3 direction = Vec3::up());
  // Moves an effect's source. Particles emitted by the next Update are spread along the way from
  // the previous position, so a fast mover leaves an unbroken trail.
  void Move(ParticleEffectId id, Vec3 position);
  // Ends emission; particles already out live on.
  void Stop(ParticleEffectId id);
  // True while the effect still emits or has particles in flight.
  bool IsAlive(ParticleEffectId id) const;

  void Update(float deltaTime);
  void AppendBillboards(std::vector<Billboard>& out) const;
  void Clear();

  size_t liveCount() const { return particles_.size(); }
  size_t capacity() const { return capacity_; }
  // Particles that did not fit in the pool since construction.
  size_t droppedCount() const { return dropped_; }

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;
    float spin = 0;
    const ParticleEmitterDesc* desc = nullptr;
    uint32_t effect = 0;
  };
  struct EmitterState {
    ParticleEmitterDesc desc;
    float elapsed = 0;
    float owed = 0;  // fractional particles carried to the next update
  };
  struct Effect {
    std::vector<EmitterState> emitters;
    Vec3 position;
    Vec3 previousPosition;
    Vec3 direction;
    bool stopped = false;
    size_t live = 0;
  };

  // Adds one particle at position, already `age` seconds into its flight.
  void Spawn(uint32_t effectId, Effect& effect, const ParticleEmitterDesc& desc, Vec3 position,
             Vec3 emitterVelocity, float age);
  Vec3 RandomDirection(Vec3 axis, float spreadDegrees);
  static bool Emitting(const Effect& effect, const EmitterState& emitter);

  size_t capacity_;
  std::vector<Particle> particles_;
  std::unordered_map<uint32_t, Effect> effects_;
  uint32_t nextId_ = 1;
  size_t dropped_ = 0;
  Random random_;
};

}  // namespace sky::gfx
