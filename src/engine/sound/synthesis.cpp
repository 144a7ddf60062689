#include "engine/sound/synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sky::sound {
namespace {

using Layer = SoundRecipe::Layer;
using Oscillator = SoundRecipe::Oscillator;

constexpr double kTwoPi = 6.283185307179586;

std::uint32_t Hash(std::uint32_t a, std::uint32_t b) {
  std::uint32_t h = a * 0x9e3779b1u ^ (b + 0x7f4a7c15u + (a << 6) + (a >> 2));
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// -1..1 from a hash.
double NoiseValue(std::uint32_t h) {
  return static_cast<double>(h >> 8) * (2.0 / 16777216.0) - 1.0;
}

double SweepAt(const SoundRecipe::Sweep& sweep, double x) {
  if (sweep.from == sweep.to) return sweep.from;
  if (sweep.curve == SoundRecipe::Curve::Linear) return sweep.from + (sweep.to - sweep.from) * x;
  return sweep.from * std::exp(x * std::log(static_cast<double>(sweep.to) / sweep.from));
}

// A sweep walked one sample at a time, from `from` at the first sample to `to` at the last.
class SweepCursor {
 public:
  SweepCursor(const SoundRecipe::Sweep& sweep, std::size_t samples)
      : value_(sweep.from), linear_(sweep.curve == SoundRecipe::Curve::Linear) {
    const double steps = samples > 1 ? static_cast<double>(samples - 1) : 1.0;
    step_ = linear_ ? (sweep.to - sweep.from) / steps
                    : std::pow(static_cast<double>(sweep.to) / sweep.from, 1.0 / steps);
  }

  double Next() {
    const double v = value_;
    value_ = linear_ ? value_ + step_ : value_ * step_;
    return v;
  }

 private:
  double value_;
  bool linear_;
  double step_ = 0;
};

// The envelope walked one sample at a time. Decay and release fall exponentially, fast at first
// like a struck thing dying away, and reach exactly 0 at their end.
class EnvelopeCursor {
 public:
  EnvelopeCursor(const SoundRecipe::Envelope& e, double length, int rate)
      : sustain_(e.sustain),
        attack_(e.attack * static_cast<double>(rate)),
        decayEnd_(attack_ + e.decay * static_cast<double>(rate)),
        gate_(std::max(length - e.release, 0.0) * rate),
        end_(length * rate),
        hasRelease_(e.release > 0),
        decayStep_(std::exp(-kSteep / std::max(e.decay * static_cast<double>(rate), 1.0))),
        releaseStep_(std::exp(-kSteep / std::max(e.release * static_cast<double>(rate), 1.0))) {}

  double Next() {
    const auto i = static_cast<double>(sample_++);
    double held = sustain_;
    if (i < attack_) {
      held = i / attack_;
    } else if (i < decayEnd_) {
      held = sustain_ + (1.0 - sustain_) * Fall(decay_);
      decay_ *= decayStep_;
    }
    if (i < gate_) return held;
    if (!hasRelease_) return i < end_ ? held : 0.0;
    if (!releasing_) {
      releasing_ = true;
      releaseFrom_ = held;
    }
    const double level = releaseFrom_ * Fall(release_);
    release_ *= releaseStep_;
    return level;
  }

 private:
  static constexpr double kSteep = 5.0;

  // 1 falling to 0 as g falls from 1 to e^-kSteep.
  static double Fall(double g) {
    static const double kTail = std::exp(-kSteep);
    return std::max((g - kTail) / (1.0 - kTail), 0.0);
  }

  double sustain_, attack_, decayEnd_, gate_, end_;
  bool hasRelease_;
  double decayStep_, releaseStep_;
  std::size_t sample_ = 0;
  double decay_ = 1;
  double release_ = 1;
  bool releasing_ = false;
  double releaseFrom_ = 0;
};

// Takes the step out of a naive saw or square edge at phase 0 (PolyBLEP), so high notes do not
// alias into a fizz.
double Blep(double phase, double step) {
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// sin(2 pi phase) for phase in 0..1, from a table: within 3e-7 and far cheaper than std::sin.
double Sine(double phase) {
  constexpr int kSize = 4096;
  static const std::vector<double> table = [] {
    std::vector<double> t(kSize + 1);
    for (int i = 0; i <= kSize; ++i) t[i] = std::sin(kTwoPi * i / kSize);
    return t;
  }();
  const double x = phase * kSize;
  const auto i = std::min(static_cast<int>(x), kSize - 1);
  return table[i] + (table[i + 1] - table[i]) * (x - i);
}

double Wrap(double phase) {
  return phase >= 1.0 ? phase - 1.0 : phase;
}

struct Event {
  std::size_t start;   // sample in the layer buffer
  std::uint32_t beat;  // which repeat it is, the same in every pass of a loop
};

class LayerRenderer {
 public:
  LayerRenderer(const Layer& layer, int rate, std::size_t loopLength, bool loop)
      : layer_(layer), rate_(rate), loopLength_(loopLength), loop_(loop) {
    const double f = layer.frequency.from;
    tuned_ = f;
    if (loop && layer.frequency.from == layer.frequency.to && f > 0) {
      // Whole cycles per loop, so the wave meets itself at the seam.
      const double seconds = static_cast<double>(loopLength) / rate;
      cyclesPerLoop_ = static_cast<std::uint32_t>(std::max(1.0, std::round(f * seconds)));
      tuned_ = cyclesPerLoop_ / seconds;
    }
  }

  void Render(const Event& event, std::size_t eventLength, std::vector<float>& out) const {
    const bool constant = layer_.frequency.from == layer_.frequency.to;
    SweepCursor frequency(layer_.frequency, eventLength);
    EnvelopeCursor envelope(layer_.envelope, layer_.length, rate_);
    Noise noise(*this, Hash(layer_.seed, event.beat));
    const std::size_t end = std::min(event.start + eventLength, out.size());
    const double perSample = 1.0 / rate_;
    double phase = 0;  // 0..1 through the current cycle
    std::uint32_t cycle = 0;
    for (std::size_t at = event.start; at < end; ++at) {
      const double step = (constant ? tuned_ : frequency.Next()) * perSample;
      double value = 0;
      switch (layer_.oscillator) {
        case Oscillator::Sine:
          value = Sine(phase);
          break;
        case Oscillator::Square:
          value = (phase < layer_.duty ? 1.0 : -1.0) + Blep(phase, step) -
                  Blep(Wrap(phase + 1.0 - layer_.duty), step);
          break;
        case Oscillator::Saw:
          value = 2.0 * phase - 1.0 - Blep(phase, step);
          break;
        case Oscillator::Triangle:
          value = 1.0 - 4.0 * std::abs(Wrap(phase + 0.25) - 0.5);
          break;
        case Oscillator::Noise:
          value = noise.At(at, cycle, phase);
          break;
      }
      out[at] += static_cast<float>(value * envelope.Next());
      phase += step;
      while (phase >= 1.0) {
        phase -= 1.0;
        ++cycle;
      }
    }
  }

 private:
  // Noise for one event: white, or random points one cycle apart joined by straight lines.
  class Noise {
   public:
    Noise(const LayerRenderer& layer, std::uint32_t key) : layer_(layer), key_(key) {}

    double At(std::size_t at, std::uint32_t cycle, double phase) {
      if (layer_.layer_.frequency.from <= 0) {
        // White: a fresh value every sample, repeating with the loop.
        const std::size_t n = layer_.loop_ ? at % layer_.loopLength_ : at;
        return NoiseValue(Hash(layer_.layer_.seed, static_cast<std::uint32_t>(n)));
      }
      if (cycle != cycle_) {
        cycle_ = cycle;
        a_ = Point(cycle);
        b_ = Point(cycle + 1);
      }
      return a_ + (b_ - a_) * phase;
    }

   private:
    double Point(std::uint32_t k) const {
      // In a loop the points repeat with it.
      if (layer_.cyclesPerLoop_ > 0) k %= layer_.cyclesPerLoop_;
      return NoiseValue(Hash(key_, k));
    }

    const LayerRenderer& layer_;
    std::uint32_t key_;
    std::uint32_t cycle_ = UINT32_MAX;
    double a_ = 0;
    double b_ = 0;
  };

  const Layer& layer_;
  int rate_;
  std::size_t loopLength_;
  bool loop_;
  double tuned_ = 0;
  std::uint32_t cyclesPerLoop_ = 0;
};

double FilterCoefficient(double cutoff, int rate) {
  cutoff = std::min(cutoff, 0.45 * rate);
  return 1.0 - std::exp(-kTwoPi * cutoff / rate);
}

// The part of a layer's buffer that is not silent: [begin, end).
struct Span {
  std::size_t begin;
  std::size_t end;
};

// The layer's one-pole filters, run in one pass, each over the one before. Their state runs on
// from event to event (and round the loop seam); a swept cutoff follows the latest event. Returns
// the span with the filters' ringing after the last event added.
Span ApplyFilters(const std::vector<SoundRecipe::Filter>& filters, const std::vector<Event>& events,
                  std::size_t eventLength, int rate, Span span, std::vector<float>& samples) {
  constexpr double kQuiet = 1e-9;
  struct State {
    const SoundRecipe::Filter* filter;
    double a;
    double low = 0;
  };
  std::vector<State> states;
  bool sweeping = false;
  for (const SoundRecipe::Filter& f : filters) {
    states.push_back({&f, FilterCoefficient(f.cutoff.from, rate)});
    sweeping = sweeping || f.cutoff.from != f.cutoff.to;
  }
  std::size_t e = 0;
  std::size_t i = span.begin;
  for (; i < samples.size(); ++i) {
    if (i >= span.end) {
      // Past the last event only the filters' own ringing is left; stop once it has died away.
      bool quiet = true;
      for (const State& st : states) quiet = quiet && std::abs(st.low) < kQuiet;
      if (quiet) break;
    }
    // A swept cutoff moves every 32 samples: the coefficient costs an exp.
    if (sweeping && (i - span.begin) % 32 == 0) {
      while (e + 1 < events.size() && events[e + 1].start <= i) ++e;
      const double x = std::min(static_cast<double>(i - events[e].start) / eventLength, 1.0);
      for (State& st : states) {
        st.a = FilterCoefficient(SweepAt(st.filter->cutoff, x), rate);
      }
    }
    double v = samples[i];
    for (State& st : states) {
      st.low = (1.0 - st.a) * st.low + st.a * v;
      v = st.filter->kind == SoundRecipe::Filter::Kind::LowPass ? st.low : v - st.low;
    }
    samples[i] = static_cast<float>(v);
  }
  return {span.begin, std::max(span.end, i)};
}

void ScaleToPeak(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

}  // namespace

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
  const auto length =
      static_cast<std::size_t>(std::max(1L, std::lround(recipe.duration * sampleRate)));
  // A loop is made twice over and the second pass kept: what spills past the end of the first
  // pass lands on the start of the second, and filters have settled by then.
  const std::size_t passes = recipe.loop ? 2 : 1;
  std::vector<float> mix(length * passes, 0.0f);
  std::vector<float> layerSamples(mix.size());
  std::vector<Event> events;
  for (const Layer& layer : recipe.layers) {
    std::fill(layerSamples.begin(), layerSamples.end(), 0.0f);
    events.clear();
    const LayerRenderer renderer(layer, sampleRate, length, recipe.loop);
    const auto eventLength = static_cast<std::size_t>(std::lround(layer.length * sampleRate));
    for (std::size_t pass = 0; pass < passes; ++pass) {
      for (int beat = 0; beat < layer.repeat; ++beat) {
        const auto offset = std::lround((layer.start + beat * layer.every) * sampleRate);
        const std::size_t start = pass * length + static_cast<std::size_t>(offset);
        if (start >= (pass + 1) * length) break;
        events.push_back({start, static_cast<std::uint32_t>(beat)});
        renderer.Render(events.back(), eventLength, layerSamples);
      }
    }
    if (events.empty()) continue;
    std::sort(events.begin(), events.end(),
              [](const Event& a, const Event& b) { return a.start < b.start; });
    Span span{events.front().start,
              std::min(events.back().start + eventLength, layerSamples.size())};
    if (!layer.filters.empty()) {
      span = ApplyFilters(layer.filters, events, std::max<std::size_t>(eventLength, 1), sampleRate,
                          span, layerSamples);
    }
    for (std::size_t i = span.begin; i < span.end; ++i) mix[i] += layer.gain * layerSamples[i];
  }
  std::vector<float> out(mix.end() - static_cast<std::ptrdiff_t>(length), mix.end());
  ScaleToPeak(out, 1.0f);
  if (recipe.drive > 0) {
    // Driven from full scale, so the same drive crunches a sound alike however it is mixed.
    for (float& s : out) s = std::tanh(recipe.drive * s);
  }
  ScaleToPeak(out, recipe.peak);
  return out;
}

}  // namespace sky::sound
