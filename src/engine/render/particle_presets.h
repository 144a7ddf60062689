#pragma once

#include <optional>
#include <string_view>

#include "engine/gfx/particle_effect.h"

namespace sky {

// Which way an effect's emitters aim, from its emitter's object.
enum class EffectAim {
  Up,       // straight up in the world: blasts, smoke, splashes
  Forward,  // along the object's forward axis: a muzzle flash out of the barrel
  Back,     // against it: a trail behind a missile
};

struct ParticlePreset {
  gfx::ParticleEffect effect;
  EffectAim aim = EffectAim::Up;
};

// The game's effects by the names content uses: "explosion", "smoke", "splash", "muzzle_flash",
// "missile_trail"; nullopt for any other name.
std::optional<ParticlePreset> FindParticlePreset(std::string_view name, float scale);

// The length of the named effect (it does not depend on the scale); nullopt for an unknown name.
std::optional<float> ParticlePresetLength(std::string_view name);

// How long an effect shows from its start until its last particle is gone, in seconds; infinite
// for one that emits until stopped.
float ParticleEffectLength(const gfx::ParticleEffect& effect);

}  // namespace sky
