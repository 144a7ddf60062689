#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sky::sound {

// How to synthesise one sound: layers of oscillators, each shaped by an envelope and filters,
// mixed, optionally driven into soft saturation and scaled to a peak level. Times are in seconds,
// frequencies in hertz. Written as JSON in content/sounds (see LoadRecipes).
struct SoundRecipe {
  enum class Oscillator { Sine, Square, Saw, Triangle, Noise };
  enum class Curve { Linear, Exponential };

  // A value that glides from `from` to `to` over each event (constant when they are equal).
  struct Sweep {
    float from = 0;
    float to = 0;
    Curve curve = Curve::Exponential;
  };

  // Attack to full level, decay to the sustain level, hold, release to silence by the end of the
  // event. Decay and release fall exponentially.
  struct Envelope {
    float attack = 0;
    float decay = 0;
    float sustain = 1;
    float release = 0;
  };

  struct Filter {
    enum class Kind { LowPass, HighPass };
    Kind kind = Kind::LowPass;
    Sweep cutoff;  // one pole: 6 dB per octave; chain two for 12
  };

  // One voice of the sound, played as `repeat` events `every` seconds apart from `start`.
  struct Layer {
    Oscillator oscillator = Oscillator::Sine;
    // Pitch for tones. For noise, 0 is white noise; above 0 the noise is random points this far
    // apart joined by straight lines, which darkens it (a rumble at 60, a hiss at 8000).
    Sweep frequency;
    float duty = 0.5f;  // square wave only: the high part of a cycle
    float gain = 1;
    float start = 0;
    float length = 0;  // of one event
    int repeat = 1;
    float every = 0;
    Envelope envelope;
    std::vector<Filter> filters;
    std::uint32_t seed = 1;  // noise only
  };

  std::string name;
  float duration = 0;
  // A loop's end runs into its start: tones are tuned to whole cycles per loop, noise repeats
  // with it, and sound running past the end wraps round to the beginning.
  bool loop = false;
  float peak = 0.9f;  // the loudest sample after scaling
  float drive = 0;    // soft saturation before scaling; 0 is none
  std::vector<Layer> layers;
};

}  // namespace sky::sound
