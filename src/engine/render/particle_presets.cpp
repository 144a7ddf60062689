#include "engine/render/particle_presets.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/math.h"

namespace sky {

std::optional<ParticlePreset> FindParticlePreset(std::string_view name, float scale) {
  using gfx::ParticleEffect;
  if (name == "explosion") return ParticlePreset{ParticleEffect::Explosion(scale), EffectAim::Up};
  if (name == "smoke") return ParticlePreset{ParticleEffect::Smoke(scale), EffectAim::Up};
  if (name == "splash") return ParticlePreset{ParticleEffect::Splash(scale), EffectAim::Up};
  if (name == "muzzle_flash")
    return ParticlePreset{ParticleEffect::MuzzleFlash(scale), EffectAim::Forward};
  if (name == "missile_trail")
    return ParticlePreset{ParticleEffect::MissileTrail(scale), EffectAim::Back};
  return std::nullopt;
}

std::optional<float> ParticlePresetLength(std::string_view name) {
  static const std::array<std::pair<std::string_view, float>, 5> kLengths = [] {
    std::array<std::pair<std::string_view, float>, 5> out{};
    size_t i = 0;
    for (std::string_view n : {"explosion", "smoke", "splash", "muzzle_flash", "missile_trail"})
      out[i++] = {n, ParticleEffectLength(FindParticlePreset(n, 1)->effect)};
    return out;
  }();
  for (const auto& [n, length] : kLengths)
    if (n == name) return length;
  return std::nullopt;
}

float ParticleEffectLength(const gfx::ParticleEffect& effect) {
  float length = 0;
  for (const gfx::ParticleEmitterDesc& e : effect.emitters) {
    if (e.duration < 0 && e.rate > 0) return Mathf::Infinity;
    const float emitting = e.rate > 0 ? std::max(e.duration, 0.0f) : 0.0f;
    if (e.burst > 0 || e.rate > 0) length = std::max(length, emitting + e.lifetimeMax);
  }
  return length;
}

}  // namespace sky
