/*
 * Checks Synthesize by measuring the samples it returns. Small helpers build layers and recipes,
 * and others reduce a stretch of sound to a cycle count, an RMS level or a peak. Each test
 * switches on one part of a recipe, such as glide, envelope, filter, repeat, drive or loop, and
 * compares the measurement with a value worked out by hand. As the output is scaled to the
 * recipe's peak, levels are mostly compared as ratios within one sound.
 */
#include "engine/sound/synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sky::sound {
namespace {

using Layer = SoundRecipe::Layer;

Layer Tone(SoundRecipe::Oscillator osc, float hz, float start, float length) {
  Layer l;
  l.oscillator = osc;
  // Equal ends make the glide a constant pitch.
  l.frequency = {hz, hz};
  l.start = start;
  l.length = length;
  return l;
}

SoundRecipe Recipe(float duration, std::vector<Layer> layers, bool loop = false) {
  SoundRecipe r;
  r.duration = duration;
  r.loop = loop;
  r.layers = std::move(layers);
  return r;
}

// Upward zero crossings in [from, to) seconds.
int Crossings(const std::vector<float>& s, double from, double to) {
  int n = 0;
  // Starts one sample in, because each step looks back at the sample before it.
  for (auto i = static_cast<size_t>(from * kSynthesisRate) + 1; i < static_cast<size_t>(to * kSynthesisRate); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  }
  return n;
}

// The end is clamped to the sound but the start is not, so from has to lie before both to and the
// end of the sound; otherwise the divisor is not a valid count.
double Rms(const std::vector<float>& s, double from, double to) {
  double sum = 0;
  const auto a = static_cast<size_t>(from * kSynthesisRate);
  const auto b = std::min(static_cast<size_t>(to * kSynthesisRate), s.size());
  for (size_t i = a; i < b; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

float Peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

TEST(SynthesisTest, LengthAndPeakComeFromTheRecipeAndSilenceStaysSilent) {
  SoundRecipe r = Recipe(0.3f, {Tone(SoundRecipe::Oscillator::Saw, 200, 0, 0.3f)});
  r.peak = 0.5f;
  const std::vector<float> s = Synthesize(r);
  EXPECT_EQ(s.size(), static_cast<size_t>(0.3 * kSynthesisRate));
  EXPECT_FLOAT_EQ(Peak(s), 0.5f);
  EXPECT_EQ(Synthesize(r), s) << "the same recipe makes the same sound";

  r.layers[0].gain = 0;
  const std::vector<float> silent = Synthesize(r);
  // Scaling to the peak must cope with a sound whose own peak is 0. A division by it would give
  // NaN, which fails this comparison too.
  EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0; }));
}

TEST(SynthesisTest, OscillatorsCycleAtTheirFrequency) {
  for (auto osc : {SoundRecipe::Oscillator::Sine, SoundRecipe::Oscillator::Square,
                   SoundRecipe::Oscillator::Saw, SoundRecipe::Oscillator::Triangle}) {
    const std::vector<float> s = Synthesize(Recipe(0.5f, {Tone(osc, 441, 0, 0.5f)}));
    // 441 Hz for half a second is 220.5 cycles. The margin of 2 allows for waves that start at or
    // above zero and for the cut at the end.
    EXPECT_NEAR(Crossings(s, 0, 0.5), 220, 2) << static_cast<int>(osc);
  }
}

TEST(SynthesisTest, FrequencyGlidesAlongItsCurve) {
  struct Case {
    SoundRecipe::Curve curve;
    int firstTenth, lastTenth;  // cycles, from the integral of the glide from 200 to 800 Hz
  };
  // The linear glide has run 200t + 300t² cycles by time t: 20 + 3 = 23 in the first tenth and 500
  // - 423 = 77 in the last. The exponential one, 200 * 4^t, gives about 21 and 75, as it stays low
  // for longer.
  for (const Case& c :
       {Case{SoundRecipe::Curve::Exponential, 21, 75}, Case{SoundRecipe::Curve::Linear, 23, 77}}) {
    Layer l = Tone(SoundRecipe::Oscillator::Sine, 200, 0, 1);
    l.frequency = {200, 800, c.curve};
    const std::vector<float> s = Synthesize(Recipe(1, {l}));
    EXPECT_NEAR(Crossings(s, 0, 0.1), c.firstTenth, 2);
    EXPECT_NEAR(Crossings(s, 0.9, 1.0), c.lastTenth, 2);
  }
}

TEST(SynthesisTest, EnvelopeShapesEachEvent) {
  Layer l = Tone(SoundRecipe::Oscillator::Sine, 1000, 0.1f, 0.6f);
  // Attack, decay, sustain and release. The event runs from 0.1 to 0.7 s: it peaks at 0.2, reaches
  // a quarter of that at 0.3, holds to 0.5 and fades out by 0.7. The release lies inside the
  // length and is not added after it.
  l.envelope = {0.1f, 0.1f, 0.25f, 0.2f};
  const std::vector<float> s = Synthesize(Recipe(0.8f, {l}));
  EXPECT_EQ(Rms(s, 0, 0.1), 0) << "nothing before the event starts";
  EXPECT_LT(Rms(s, 0.1, 0.11), 0.2 * Rms(s, 0.19, 0.2)) << "attack";
  const double top = Rms(s, 0.195, 0.205);
  EXPECT_NEAR(Rms(s, 0.3, 0.5) / top, 0.25, 0.02) << "decay to sustain";
  EXPECT_LT(Rms(s, 0.68, 0.7), 0.05 * top) << "release";
  // Starts 1 ms after the event, so rounding its end to a sample cannot matter.
  EXPECT_EQ(Rms(s, 0.701, 0.8), 0) << "silent after the event";
}

TEST(SynthesisTest, FiltersPassOrStopTonesByCutoff) {
  struct Case {
    SoundRecipe::Filter::Kind kind;
    float cutoff, tone;
    double lowest, highest;  // filtered level over the bare tone's
  };
  using Kind = SoundRecipe::Filter::Kind;
  // The first two cases put the tone far on the stopped side of the cutoff, the last two far on
  // the passed side.
  const Case cases[] = {
      {Kind::LowPass, 300, 5000, 0, 0.1},
      {Kind::HighPass, 3000, 100, 0, 0.06},
      {Kind::LowPass, 5000, 100, 0.95, 1.01},
      {Kind::HighPass, 50, 2000, 0.95, 1.01},
  };
  for (const Case& c : cases) {
    // The filtered tone first, the bare one after it, in one sound so they share a scale.
    Layer filtered = Tone(SoundRecipe::Oscillator::Sine, c.tone, 0, 0.25f);
    filtered.filters = {{c.kind, {c.cutoff, c.cutoff}}};
    const std::vector<float> s = Synthesize(
        Recipe(0.5f, {filtered, Tone(SoundRecipe::Oscillator::Sine, c.tone, 0.25f, 0.25f)}));
    // Both windows skip the first 0.1 s of their tone, which leaves out the filter's settling.
    const double ratio = Rms(s, 0.1, 0.25) / Rms(s, 0.35, 0.5);
    EXPECT_GE(ratio, c.lowest) << c.cutoff << " on " << c.tone;
    EXPECT_LE(ratio, c.highest) << c.cutoff << " on " << c.tone;
  }
}

TEST(SynthesisTest, RepeatPlaysTheEventAgainAndAgain) {
  Layer l;
  l.oscillator = SoundRecipe::Oscillator::Noise;
  l.start = 0.05f;
  l.length = 0.02f;
  l.repeat = 3;
  l.every = 0.1f;
  const std::vector<float> s = Synthesize(Recipe(0.4f, {l}));
  // Events begin at start plus multiples of every. The last silent window, 0.271 to 0.35 s, stops
  // where a fourth event would begin.
  for (double at : {0.05, 0.15, 0.25}) {
    EXPECT_GT(Rms(s, at, at + 0.02), 0.1) << at;
    EXPECT_EQ(Rms(s, at + 0.021, at + 0.1), 0) << at;
  }
}

TEST(SynthesisTest, DriveSquashesTowardsASquare) {
  SoundRecipe r = Recipe(0.2f, {Tone(SoundRecipe::Oscillator::Sine, 300, 0, 0.2f)});
  r.peak = 1;
  // A full-scale sine has an RMS of 1 / sqrt(2), or 0.707, and a square wave has 1. Passing 0.9
  // with the peak unchanged means the drive flattened the wave.
  EXPECT_NEAR(Rms(Synthesize(r), 0, 0.2), 0.707, 0.01);
  r.drive = 10;
  EXPECT_GT(Rms(Synthesize(r), 0, 0.2), 0.9);
}

TEST(SynthesisTest, LoopWrapsWhatRunsPastItsEndAndMeetsItselfAtTheSeam) {
  // A tone that is not a whole number of cycles long, filtered noise, and a burst that starts
  // near the end and runs on past it.
  const Layer hum = Tone(SoundRecipe::Oscillator::Sine, 441.35f, 0, 0.37f);
  Layer hiss;
  hiss.oscillator = SoundRecipe::Oscillator::Noise;
  hiss.length = 0.37f;
  hiss.gain = 0.2f;
  hiss.filters = {{SoundRecipe::Filter::Kind::LowPass, {3000, 3000}}};
  // Runs from 0.3 to 0.47 s, which is 0.1 s past the end of the 0.37 s loop.
  Layer burst = Tone(SoundRecipe::Oscillator::Sine, 1000, 0.3f, 0.17f);
  burst.envelope.release = 0.05f;
  const std::vector<float> s = Synthesize(Recipe(0.37f, {hum, hiss, burst}, true));
  ASSERT_EQ(s.size(), static_cast<size_t>(std::lround(0.37 * kSynthesisRate)));

  float local = 0;
  for (size_t i = 0; i < 32; ++i) {
    local = std::max(local, std::abs(s[i + 1] - s[i]));
    local = std::max(local, std::abs(s[s.size() - 1 - i] - s[s.size() - 2 - i]));
  }
  EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * local);

  // Without the hum and hiss, only the burst is left: it is heard from the start of the loop.
  const std::vector<float> b = Synthesize(Recipe(0.37f, {burst}, true));
  // The 0.1 s of overrun lands at the start of the loop, fading over its second half. From 0.1
  // until the burst begins again at 0.3 there must be exact silence.
  EXPECT_GT(Rms(b, 0, 0.08), 0.1);
  EXPECT_EQ(Rms(b, 0.1, 0.3), 0);
}

}  // namespace
}  // namespace sky::sound
