/*
 * Keeps the play state of an emitter. Play stores the start time, and isPlaying works out on each
 * call whether the effect still shows, so no timer has to clear playing_ when an effect runs out.
 */
#include <set>
#include <string>

#include "engine/render/particle_presets.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {

void ParticleEmitter::Describe(TypeInfo<ParticleEmitter>& t) {
  t.Field("effect", &ParticleEmitter::effect)
      .Field("playOnAwake", &ParticleEmitter::playOnAwake)
      .Field("loop", &ParticleEmitter::loop)
      .Field("scale", &ParticleEmitter::scale)
      .Method("Play", &ParticleEmitter::Play)
      .Method("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::OnEnable() {
  if (playOnAwake) Play();
}

// Calling it during play starts the time again from zero.
void ParticleEmitter::Play() {
  playing_ = true;
  startedAt_ = Time::time();
}

void ParticleEmitter::Stop() {
  playing_ = false;
}

bool ParticleEmitter::isPlaying() const {
  if (!playing_ || !isActiveAndEnabled()) return false;
  if (loop) return true;
  const std::optional<float> length = ParticlePresetLength(effect);
  if (!length) {
    // Shared by all emitters, so a wrong name is logged once however often isPlaying asks.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(effect).second) {
      std::string known;
      for (const std::string& name : ParticlePresetNames())
        known += (known.empty() ? "" : ", ") + name;
      LogWarning("particle effect \"" + effect + "\" is unknown (" + known + ")");
    }
    return false;
  }
  // For an effect that emits until stopped the length is infinite, so this stays true until Stop.
  return Time::time() - startedAt_ < *length;
}

}  // namespace sky
