#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/json_file.h"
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

// The game's effects are content: each file of the content folder's particles/ holds one, named
// after the file ("explosion" from particles/explosion.json):
//   aim       "up", "forward" or "back" (see EffectAim; default "up")
//   emitters  a non-empty list of emitters started together, each with the fields of
//             gfx::ParticleEmitterDesc, all optional:
//     kind "puff" | "spark" | "flash"    blend "alpha" | "additive"
//     burst (a whole number)    rate    duration (seconds, or "until stopped")
//     lifetimeMin, lifetimeMax (seconds, above 0)    speedMin, speedMax    spread (0..180)
//     radius    gravity [x, y, z]    drag    inheritVelocity (0..1)    sizeStart, sizeEnd
//     colorStart, colorEnd [r, g, b, a] (0..1)    spin
// Unknown fields are refused, so typing mistakes do not pass unnoticed.

// One effect from a file's JSON; throws ContentError "<display>: <pointer>: <reason>".
ParticlePreset ReadParticlePreset(const Json& json, const std::string& display);

// Reads every particles/*.json of the content folder `contentRoot` in place of the effects known
// before. A refused file is left out; its line ("content/particles/x.json: /emitters/0/kind:
// reason") is logged as a warning and returned.
std::vector<std::string> LoadParticlePresets(const std::filesystem::path& contentRoot);

// The effect of that name, scaled (see gfx::ParticleEffect::Scaled); nullopt for a name no file
// gave.
std::optional<ParticlePreset> FindParticlePreset(std::string_view name, float scale);

// The length of the named effect (it does not depend on the scale); nullopt for an unknown name.
std::optional<float> ParticlePresetLength(std::string_view name);

// The names of the effects read, in name order.
std::vector<std::string> ParticlePresetNames();

// How long an effect shows from its start until its last particle is gone, in seconds; infinite
// for one that emits until stopped.
float ParticleEffectLength(const gfx::ParticleEffect& effect);

}  // namespace sky
