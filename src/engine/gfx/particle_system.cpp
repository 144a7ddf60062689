/*
 * Simulates particles in one flat pool, while a map keeps each effect's emitters, source position
 * and live particle count. Play adds the map entry and emits bursts; Move and Stop only record
 * changes for the next Update. Update ages, removes and moves existing particles first, then emits
 * new ones and erases finished effects. Particles point to descriptions stored in their effect, so
 * an effect must outlive its last particle, which the live count ensures.
 */
#include "engine/gfx/particle_system.h"

#include <algorithm>
#include <cmath>

namespace sky::gfx {

ParticleSystem::ParticleSystem(size_t capacity, uint64_t seed)
    : capacity_(capacity), random_(seed) {
  particles_.reserve(capacity);
}

ParticleEffectId ParticleSystem::Play(const ParticleEffect& effect, Vec3 position, Vec3 direction) {
  uint32_t id = nextId_++;
  Effect& e = effects_[id];
  e.position = e.previousPosition = position;
  e.direction = Normalized(direction) == Vec3::zero() ? Vec3::up() : Normalized(direction);
  // Spawn stores pointers to these descriptions, so the list is completed before the first burst
  // and not resized afterwards.
  e.emitters.reserve(effect.emitters.size());
  for (const ParticleEmitterDesc& desc : effect.emitters) e.emitters.push_back({desc});
  for (const EmitterState& emitter : e.emitters) {
    for (int i = 0; i < emitter.desc.burst; ++i) Spawn(id, e, emitter.desc, position, {}, 0.0f);
  }
  return {id};
}

void ParticleSystem::Move(ParticleEffectId id, Vec3 position) {
  if (auto it = effects_.find(id.value); it != effects_.end()) it->second.position = position;
}

void ParticleSystem::Stop(ParticleEffectId id) {
  if (auto it = effects_.find(id.value); it != effects_.end()) it->second.stopped = true;
}

bool ParticleSystem::IsAlive(ParticleEffectId id) const {
  return effects_.contains(id.value);
}

bool ParticleSystem::Emitting(const Effect& effect, const EmitterState& emitter) {
  if (effect.stopped || emitter.desc.rate <= 0.0f) return false;
  return emitter.desc.duration < 0.0f || emitter.elapsed < emitter.desc.duration;
}

Vec3 ParticleSystem::RandomDirection(Vec3 axis, float spreadDegrees) {
  if (spreadDegrees >= 180.0f) return random_.onUnitSphere();
  // Uniform over the spherical cap around +y, then turned onto the axis.
  float cosMax = std::cos(Mathf::Clamp(spreadDegrees, 0.0f, 180.0f) * Mathf::Deg2Rad);
  // An even draw of the cosine gives equal areas equal chances; an even draw of the angle would
  // crowd the axis. A spread of 60 draws from 0.5 to 1.
  float cosTheta = random_.Range(cosMax, 1.0f);
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = random_.Range(0.0f, 2.0f * Mathf::PI);
  Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  return Quat::FromToRotation(Vec3::up(), axis) * local;
}

void ParticleSystem::Spawn(uint32_t effectId, Effect& effect, const ParticleEmitterDesc& desc,
                           Vec3 position, Vec3 emitterVelocity, float age) {
  if (particles_.size() >= capacity_) {
    ++dropped_;
    return;
  }
  Particle p;
  p.desc = &desc;
  p.effect = effectId;
  // The floor keeps a zero lifetime from causing a division by zero in AppendBillboards.
  p.lifetime = std::max(random_.Range(desc.lifetimeMin, desc.lifetimeMax), 1e-3f);
  p.position = position + random_.insideUnitSphere() * desc.radius;
  p.velocity =
      RandomDirection(effect.direction, desc.spread) * random_.Range(desc.speedMin, desc.speedMax) +
      emitterVelocity * desc.inheritVelocity;
  p.rotation = random_.Range(0.0f, 360.0f);
  p.spin = random_.Range(-desc.spin, desc.spin);
  // Catches up the flight since emission in a straight line, without gravity or drag.
  p.position += p.velocity * age;
  p.age = age;
  particles_.push_back(p);
  ++effect.live;
}

void ParticleSystem::Update(float deltaTime) {
  if (deltaTime <= 0.0f) return;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += deltaTime;
    if (p.age >= p.lifetime) {
      if (auto it = effects_.find(p.effect); it != effects_.end()) --it->second.live;
      // The last particle fills the gap, so i stays put to let that one be processed too; pool
      // order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += p.desc->gravity * deltaTime;
    // Held at zero, since a long step would otherwise reverse the motion: drag 4 over 0.5 s gives
    // a factor of -1.
    p.velocity *= std::max(0.0f, 1.0f - p.desc->drag * deltaTime);
    p.position += p.velocity * deltaTime;
    p.rotation += p.spin * deltaTime;
    ++i;
  }

  for (auto it = effects_.begin(); it != effects_.end();) {
    uint32_t id = it->first;
    Effect& e = it->second;
    Vec3 velocity = (e.position - e.previousPosition) / deltaTime;
    bool emitting = false;
    for (EmitterState& emitter : e.emitters) {
      if (!Emitting(e, emitter)) continue;
      float active = deltaTime;
      if (emitter.desc.duration >= 0.0f) {
        // Only the time left counts: with duration 1, elapsed 0.95 and a 0.1 s step, 0.05 s is
        // active.
        active = std::min(active, emitter.desc.duration - emitter.elapsed);
      }
      emitter.elapsed += deltaTime;
      // At rate 30 and 0.05 s steps, 1.5 are owed: one is emitted and 0.5 carried, so the next
      // step emits two.
      emitter.owed += emitter.desc.rate * active;
      // The small allowance stops float rounding from holding a particle back a whole step.
      int count = static_cast<int>(emitter.owed + 1e-4f);
      emitter.owed -= static_cast<float>(count);
      for (int k = 0; k < count; ++k) {
        // Spread evenly over the step: the k-th particle left the emitter at this point of the
        // path and has been flying since.
        float along = static_cast<float>(k + 1) / static_cast<float>(count);
        Vec3 from = LerpUnclamped(e.previousPosition, e.position, along);
        Spawn(id, e, emitter.desc, from, velocity, (1.0f - along) * deltaTime);
      }
      emitting = emitting || Emitting(e, emitter);
    }
    e.previousPosition = e.position;
    if (!emitting && e.live == 0) {
      it = effects_.erase(it);
    } else {
      ++it;
    }
  }
}

void ParticleSystem::AppendBillboards(std::vector<Billboard>& out) const {
  out.reserve(out.size() + particles_.size());
  for (const Particle& p : particles_) {
    float t = p.age / p.lifetime;
    const ParticleEmitterDesc& d = *p.desc;
    out.push_back({p.position, Mathf::LerpUnclamped(d.sizeStart, d.sizeEnd, t),
                   Lerp(d.colorStart, d.colorEnd, t), p.rotation, d.kind, d.blend});
  }
}

void ParticleSystem::Clear() {
  // Both are emptied together because particles point into the effects; nextId_ runs on, so old
  // ids do not match new effects.
  particles_.clear();
  effects_.clear();
}

}  // namespace sky::gfx
