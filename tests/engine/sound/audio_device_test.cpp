/*
 * Exercises AudioDevice through its silent, null-driver and loopback backends. The silent tests
 * read time from a number the test sets, so they can check exact play, pause, hold and voice-pool
 * timing without waiting. The null-driver test polls against real time, and the loopback tests let
 * time pass by rendering samples, then measure their level per channel. Most tests follow one
 * path: make a clip from a generated tone, give it to a source, play, move time on, and ask
 * IsPlaying or stats. Log lines are captured so that backend selection can be checked and nothing
 * leaks to the normal sink.
 */
#include "engine/sound/audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"

namespace sky::sound {
namespace {

// Clips and the loopback mix share this rate, so frame counts turn straight into seconds:
// kDeviceRate / 10 frames are 0.1 s.
constexpr int kDeviceRate = 48000;

// The clip length follows from the sample count alone: 0.5 s gives 24000 samples. At the default
// amplitude the RMS is 0.5 / sqrt(2), about 0.35, well above the 0.1 that the loudness tests ask
// for.
std::vector<float> Tone(double seconds, double hz = 440, float amplitude = 0.5f) {
  std::vector<float> s(static_cast<size_t>(seconds * kDeviceRate));
  for (size_t i = 0; i < s.size(); ++i) {
    s[i] = amplitude * static_cast<float>(std::sin(6.283185307 * hz * i / kDeviceRate));
  }
  return s;
}

// Collects log lines while alive.
class LogCapture {
 public:
  LogCapture() {
    // The sink holds a pointer to this object, so it must not outlive it. The destructor puts the
    // previous sink back before lines is destroyed.
    previous_ = SetLogSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  // Because each capture restores the sink it found, nested captures have to end in the reverse
  // order of their creation.
  ~LogCapture() { SetLogSink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  LogSink previous_;
};

// The silent backend on a clock the test turns by hand.
class SilentDeviceTest : public ::testing::Test {
 protected:
  AudioDevice::Options SilentOptions(int voices = 8) {
    AudioDevice::Options o;
    // With no backend to try, the device falls back to the silent one, which the first test
    // asserts.
    o.backends = {};
    o.maxVoices = voices;
    // The clock reads the fixture's now on each call, so assigning to now is all it takes to move
    // time. The device is a local of the test body and so is gone before the fixture it points
    // into.
    o.clock = [this] { return now; };
    return o;
  }

  double now = 0;
  LogCapture log;
};

// Pausing at 0.2 leaves 0.3 s of the 0.5 s clip. Resumed at 5, it should end at 5.3, and the
// probes at 5.25 and 5.31 sit on both sides of that.
TEST_F(SilentDeviceTest, SourcePlaysForItsClipLengthPausingStopsTheClock) {
  AudioDevice audio(SilentOptions());
  ASSERT_EQ(audio.backend(), Backend::Silent);
  const ClipId clip = audio.CreateClip("beep", Tone(0.5), kDeviceRate);
  EXPECT_DOUBLE_EQ(audio.ClipLength(clip), 0.5);
  const SourceId source = audio.CreateSource();
  audio.SetClip(source, clip);
  audio.Play(source);
  EXPECT_TRUE(audio.IsPlaying(source));
  now = 0.2;
  audio.Pause(source);
  EXPECT_FALSE(audio.IsPlaying(source));
  now = 5;
  audio.Play(source);  // resumes with 0.3 s to go
  now = 5.25;
  EXPECT_TRUE(audio.IsPlaying(source));
  now = 5.31;
  EXPECT_FALSE(audio.IsPlaying(source));
  // IsPlaying has already turned false from the clock alone; the voice count is checked only after
  // an Update.
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 0);
}

// Each source has a different remainder when the hold ends at 10. The playing one ran 0.2 s and
// ends at 10.3, the paused one ran 0.1 s and ends at 10.4, and the one started during the hold has
// its whole 0.5 s and ends at 10.5.
TEST_F(SilentDeviceTest, HeldDeviceStandsEverySoundStillAndCarriesOnFromThereWhenLetGo) {
  AudioDevice audio(SilentOptions());
  const ClipId clip = audio.CreateClip("beep", Tone(0.5), kDeviceRate);
  const SourceId playing = audio.CreateSource(), paused = audio.CreateSource(),
                 started = audio.CreateSource();
  for (SourceId s : {playing, paused, started}) audio.SetClip(s, clip);
  audio.Play(playing);
  audio.Play(paused);
  now = 0.1;
  audio.Pause(paused);
  now = 0.2;
  audio.SetHeld(true);
  audio.Play(started);    // started while held: waits at its beginning
  audio.Play(paused);     // its source lets it go, the hold still keeps it
  now = 10;
  // Without the hold, all three clips would have run out long before 10, and this Update would
  // have taken their voices back.
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 3) << "nothing ran out while held";
  audio.SetHeld(false);
  now = 10.25;
  EXPECT_TRUE(audio.IsPlaying(playing)) << "0.3 s were left at the hold";
  EXPECT_TRUE(audio.IsPlaying(paused));
  EXPECT_TRUE(audio.IsPlaying(started));
  now = 10.31;
  EXPECT_FALSE(audio.IsPlaying(playing));
  EXPECT_TRUE(audio.IsPlaying(paused)) << "0.4 s were left when its source paused it";
  now = 10.45;
  EXPECT_TRUE(audio.IsPlaying(started));
  now = 10.51;
  EXPECT_FALSE(audio.IsPlaying(paused));
  EXPECT_FALSE(audio.IsPlaying(started));
}

// The hold and a source's own pause are separate states: letting go of the hold must not resume
// what Pause stopped. After Play at 5 there are 0.4 s left, so the source is still going at 5.35.
TEST_F(SilentDeviceTest, SourcePausedBeforeAHoldStaysPausedAfterIt) {
  AudioDevice audio(SilentOptions());
  const SourceId source = audio.CreateSource();
  audio.SetClip(source, audio.CreateClip("beep", Tone(0.5), kDeviceRate));
  audio.Play(source);
  now = 0.1;
  audio.Pause(source);
  audio.SetHeld(true);
  audio.SetHeld(false);
  now = 5;
  EXPECT_FALSE(audio.IsPlaying(source));
  audio.Play(source);
  now = 5.35;
  EXPECT_TRUE(audio.IsPlaying(source));
}

// Pitch 2 plays the 1 s clip in 0.5 s, so the probes fall just before and just after that.
TEST_F(SilentDeviceTest, PitchChangesHowLongAClipLasts) {
  AudioDevice audio(SilentOptions());
  const SourceId source = audio.CreateSource();
  audio.SetClip(source, audio.CreateClip("beep", Tone(1.0), kDeviceRate));
  audio.SetPitch(source, 2);
  audio.Play(source);
  now = 0.45;
  EXPECT_TRUE(audio.IsPlaying(source));
  now = 0.55;
  EXPECT_FALSE(audio.IsPlaying(source));
}

TEST_F(SilentDeviceTest, LoopPlaysUntilLetGoThenFinishesItsPass) {
  AudioDevice audio(SilentOptions());
  const SourceId source = audio.CreateSource();
  audio.SetClip(source, audio.CreateClip("rotor", Tone(1.0), kDeviceRate));
  audio.SetLoop(source, true);
  audio.Play(source);
  // A quarter of the way into the eleventh pass. Turning the loop off here must not cut the sound:
  // the pass runs on to its end at 11, between the probes at 10.9 and 11.1.
  now = 10.25;
  audio.Update();
  EXPECT_TRUE(audio.IsPlaying(source));
  audio.SetLoop(source, false);
  audio.Update();
  now = 10.9;
  EXPECT_TRUE(audio.IsPlaying(source));
  now = 11.1;
  EXPECT_FALSE(audio.IsPlaying(source));
}

// The shots start at 0, 0.1 and 0.2 and last 0.25 s, so they end at 0.25, 0.35 and 0.45. Starting
// a new one leaves those still sounding on the same source alone.
TEST_F(SilentDeviceTest, OneShotsOverlapOnOneSourceAndGiveTheirVoicesBack) {
  AudioDevice audio(SilentOptions());
  const ClipId shot = audio.CreateClip("gun", Tone(0.25), kDeviceRate);
  const SourceId gun = audio.CreateSource();
  for (int i = 0; i < 3; ++i) {
    audio.PlayOneShot(gun, shot);
    now += 0.1;
  }
  // The clock already stands at about 0.3, past the end of the first shot, yet its voice still
  // counts as busy. Finished voices go back to the pool in Update, not as time passes.
  EXPECT_EQ(audio.stats().busyVoices, 3);
  EXPECT_TRUE(audio.IsPlaying(gun));
  now = 0.3;  // the first shot is over
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 2);
  now = 0.6;
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 0);
  EXPECT_FALSE(audio.IsPlaying(gun));
}

// With two voices taken at 1.0 and 0.2, the sound at 0.6 evicts the one at 0.2. The next, at 0.1,
// is quieter than both that remain, so it gets no voice and evicts nothing.
TEST_F(SilentDeviceTest, FullPoolGivesUpTheQuietestVoiceButNotForAQuieterSound) {
  AudioDevice audio(SilentOptions(2));
  const ClipId clip = audio.CreateClip("hit", Tone(1.0), kDeviceRate);
  auto playAt = [&](float volume) {
    const SourceId s = audio.CreateSource();
    // The volume has to be set before the shot, since the pool weighs it at the moment a voice is
    // asked for.
    audio.SetVolume(s, volume);
    audio.PlayOneShot(s, clip);
    return s;
  };
  const SourceId loud = playAt(1.0f);
  const SourceId quiet = playAt(0.2f);
  const SourceId middle = playAt(0.6f);
  EXPECT_TRUE(audio.IsPlaying(loud));
  EXPECT_FALSE(audio.IsPlaying(quiet));
  EXPECT_TRUE(audio.IsPlaying(middle));
  const SourceId quieter = playAt(0.1f);
  EXPECT_FALSE(audio.IsPlaying(quieter));
  EXPECT_TRUE(audio.IsPlaying(middle));
  EXPECT_EQ(audio.stats().busyVoices, 2);
}

// A loop that loses its voice is handled differently from a one-shot: the one-shot is dropped and
// reports not playing, while the loop stays wanted and waits.
TEST_F(SilentDeviceTest, LoopThatLostItsVoiceTakesTheNextFreeOne) {
  AudioDevice audio(SilentOptions(1));
  const SourceId rotor = audio.CreateSource();
  audio.SetClip(rotor, audio.CreateClip("rotor", Tone(1.0), kDeviceRate));
  audio.SetLoop(rotor, true);
  audio.SetVolume(rotor, 0.1f);
  audio.Play(rotor);
  const SourceId gun = audio.CreateSource();
  audio.PlayOneShot(gun, audio.CreateClip("gun", Tone(0.2), kDeviceRate));
  EXPECT_TRUE(audio.IsPlaying(gun));
  EXPECT_TRUE(audio.IsPlaying(rotor));  // waiting for a voice, still meant to be heard
  now = 0.3;
  // The 0.2 s shot is over by 0.3. This Update frees its voice and hands it to the waiting loop,
  // so the count stays at 1 instead of dropping to 0.
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 1);
  now = 5;
  EXPECT_TRUE(audio.IsPlaying(rotor));
  audio.Stop(rotor);
  EXPECT_FALSE(audio.IsPlaying(rotor));
  // Stop gives the voice back at once, with no Update in between.
  EXPECT_EQ(audio.stats().busyVoices, 0);
}

// Each call makes a source of its own, which the caller never has to destroy. Once the 0.5 s clip
// has ended, Update removes the source along with its voice.
TEST_F(SilentDeviceTest, ClipAtPointCleansUpAfterItself) {
  AudioDevice audio(SilentOptions());
  const ClipId boom = audio.CreateClip("explosion", Tone(0.5), kDeviceRate);
  audio.PlayClipAtPoint(boom, {10, 0, 20});
  audio.PlayClipAtPoint(boom, {-10, 0, 20}, 0.5f);
  EXPECT_EQ(audio.stats().sources, 2);
  EXPECT_EQ(audio.stats().busyVoices, 2);
  now = 0.6;
  audio.Update();
  EXPECT_EQ(audio.stats().sources, 0);
  EXPECT_EQ(audio.stats().busyVoices, 0);
}

TEST_F(SilentDeviceTest, DestroyedSourceIdsDoNothing) {
  AudioDevice audio(SilentOptions());
  const ClipId clip = audio.CreateClip("beep", Tone(0.5), kDeviceRate);
  const SourceId old = audio.CreateSource();
  audio.SetClip(old, clip);
  audio.Play(old);
  audio.DestroySource(old);
  // Destroying a playing source frees its voice immediately, without waiting for Update.
  EXPECT_EQ(audio.stats().busyVoices, 0);
  const SourceId reused = audio.CreateSource();  // takes the same slot
  audio.SetClip(reused, clip);
  audio.Play(reused);
  // The old id shares a slot with the new source but must not reach it. If ids were bare slot
  // numbers, these two calls would silence the reused source.
  audio.Stop(old);
  audio.DestroySource(old);
  EXPECT_FALSE(audio.IsPlaying(old));
  EXPECT_TRUE(audio.IsPlaying(reused));
  EXPECT_FALSE(audio.IsPlaying(SourceId::None));
}

TEST_F(SilentDeviceTest, ClipsAreFoundByNameAndBadOnesRefused) {
  AudioDevice audio(SilentOptions());
  // A clip keeps its own rate, which need not be the device's: 22050 samples at 44100 Hz are 0.5
  // s.
  const ClipId a = audio.CreateClip("a", std::vector<std::int16_t>(22050, 100), 44100);
  EXPECT_EQ(audio.FindClip("a"), a);
  EXPECT_DOUBLE_EQ(audio.ClipLength(a), 0.5);
  EXPECT_EQ(audio.FindClip("b"), ClipId::None);
  // A taken name, an empty sample list and a zero rate are each refused with ClipId::None, and
  // asking for the length of that id gives 0.
  EXPECT_EQ(audio.CreateClip("a", Tone(0.1), kDeviceRate), ClipId::None);
  EXPECT_EQ(audio.CreateClip("empty", std::vector<float>{}, kDeviceRate), ClipId::None);
  EXPECT_EQ(audio.CreateClip("norate", Tone(0.1), 0), ClipId::None);
  EXPECT_EQ(audio.ClipLength(ClipId::None), 0.0);
}

TEST(AudioDeviceTest, OneLineSaysWhichBackendWhenNotARealDevice) {
  {
    // The inner scope ends this capture before the next one starts, so each counts only the lines
    // of its own device.
    LogCapture log;
    AudioDevice::Options options;
    options.backends = {};
    AudioDevice audio(options);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("silent"), std::string::npos) << log.lines[0];
  }
  LogCapture log;
  // Default options may settle on a different backend from machine to machine. Exactly one line is
  // expected whichever it is, but the wording is checked only for the null driver.
  AudioDevice audio;
  ASSERT_EQ(log.lines.size(), 1u);
  if (audio.backend() == Backend::NullDriver) {
    EXPECT_NE(log.lines[0].find("null driver"), std::string::npos) << log.lines[0];
  }
}

TEST(AudioDeviceTest, NullDriverPlaysInRealTime) {
  LogCapture log;
  AudioDevice::Options options;
  options.backends = {Backend::NullDriver};
  AudioDevice audio(options);
  if (audio.backend() != Backend::NullDriver) GTEST_SKIP() << "no OpenAL loopback device here";
  const SourceId source = audio.CreateSource();
  audio.SetClip(source, audio.CreateClip("beep", Tone(0.1), kDeviceRate));
  audio.Play(source);
  EXPECT_TRUE(audio.IsPlaying(source));
  // The 0.1 s clip ends by itself in real time. The deadline only keeps a clip that never ends
  // from hanging the run, and the steady clock ignores changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (audio.IsPlaying(source) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(audio.IsPlaying(source));
  audio.Update();
  EXPECT_EQ(audio.stats().busyVoices, 0);
}

// OpenAL mixing into a buffer the test reads.
class LoopbackDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AudioDevice::Options options;
    options.backends = {Backend::Loopback};
    options.mixRate = kDeviceRate;
    audio = std::make_unique<AudioDevice>(options);
    // A skip in SetUp also keeps the test body from running, so the tests below can rely on having
    // a loopback device and a valid tone.
    if (audio->backend() != Backend::Loopback) GTEST_SKIP() << "no OpenAL loopback device here";
    tone = audio->CreateClip("tone", Tone(2.0), kDeviceRate);
  }

  // Loops by default, so a test may call Listen as often as it needs without the tone running out.
  SourceId PlayTone(bool loop = true) {
    const SourceId s = audio->CreateSource();
    audio->SetClip(s, tone);
    audio->SetLoop(s, loop);
    audio->Play(s);
    return s;
  }

  // RMS of each channel over the next 0.1 s, after letting 20 ms of gain changes settle.
  std::pair<double, double> Listen() {
    audio->Update();
    // These 960 frames are rendered only to be thrown away; measuring them would mix the old gain
    // into the result.
    audio->Render(kDeviceRate / 50);
    // Render counts in frames and returns interleaved stereo: 4800 frames are 9600 floats, left at
    // even indexes and right at odd ones.
    const std::vector<float> out = audio->Render(kDeviceRate / 10);
    double left = 0;
    double right = 0;
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
      left += out[i] * out[i];
      right += out[i + 1] * out[i + 1];
    }
    const double frames = static_cast<double>(out.size() / 2);
    return {std::sqrt(left / frames), std::sqrt(right / frames)};
  }

  double Loudness() {
    auto [l, r] = Listen();
    return l + r;
  }

  // Declared before the device, so it is destroyed after it and still catches anything logged
  // while the device shuts down.
  LogCapture log;
  std::unique_ptr<AudioDevice> audio;
  ClipId tone = ClipId::None;
};

// Only Render moves time here. After 1 s the 2 s tone is halfway through; another 1.1 s takes it
// past its end.
TEST_F(LoopbackDeviceTest, ClipFinishesInMixedTime) {
  const SourceId s = PlayTone(false);
  audio->Render(kDeviceRate);
  EXPECT_TRUE(audio->IsPlaying(s));
  audio->Render(kDeviceRate + kDeviceRate / 10);
  EXPECT_FALSE(audio->IsPlaying(s));
  audio->Update();
  EXPECT_EQ(audio->stats().busyVoices, 0);
}

TEST_F(LoopbackDeviceTest, NearbySoundIsHeardAndOneFarBelowIsNot) {
  const SourceId s = PlayTone();
  audio->SetSpatial(s, true);
  audio->SetPosition(s, {2, 0, 3});
  audio->SetListener({0, 0, 0}, Quat::identity());
  EXPECT_GT(Loudness(), 0.1);
  audio->SetListener({0, -10000, 0}, Quat::identity());
  EXPECT_LT(Loudness(), 1e-4);
  // A 2D sound ignores where the listener is.
  audio->SetSpatial(s, false);
  EXPECT_GT(Loudness(), 0.1);
}

TEST_F(LoopbackDeviceTest, SoundsPanToTheListenersSide) {
  const SourceId s = PlayTone();
  audio->SetSpatial(s, true);
  audio->SetPosition(s, {5, 0, 0});  // to the right of a listener facing +z
  auto [left, right] = Listen();
  EXPECT_GT(right, 2 * left);
  // Turned to face +x, the listener has -z on its right.
  audio->SetListener({0, 0, 0}, Quat::Euler(0, 90, 0));
  audio->SetPosition(s, {0, 0, -5});
  std::tie(left, right) = Listen();
  EXPECT_GT(right, 2 * left);
  // With the listener facing +x, +z is on its left, so the louder channel has to swap.
  audio->SetPosition(s, {0, 0, 5});
  std::tie(left, right) = Listen();
  EXPECT_GT(left, 2 * right);
}

// A source's level is the master volume times that of its own group, so 0.5 and 0.5 give 0.25.
// Cases that set the other group to 0 and still expect 1.0 show that groups do not affect each
// other.
TEST_F(LoopbackDeviceTest, VolumesScaleSourcesByTheirGroup) {
  struct Case {
    float master, effects, music;
    Group group;
    double expected;  // of full volume
  };
  const Case cases[] = {
      {0.5f, 1, 1, Group::Effects, 0.5},   {1, 0.25f, 1, Group::Effects, 0.25},
      {1, 0, 1, Group::Music, 1.0},        {1, 1, 0, Group::Music, 0.0},
      {0.5f, 1, 0.5f, Group::Music, 0.25}, {1, 1, 0, Group::Effects, 1.0},
  };
  const SourceId s = PlayTone();
  // Measured before any volume is touched. Dividing by it takes the tone's own level out of the
  // comparison.
  const double full = Loudness();
  ASSERT_GT(full, 0.1);
  for (const Case& c : cases) {
    audio->SetMasterVolume(c.master);
    audio->SetGroupVolume(Group::Effects, c.effects);
    audio->SetGroupVolume(Group::Music, c.music);
    audio->SetGroup(s, c.group);
    EXPECT_NEAR(Loudness() / full, c.expected, 0.02)
        << "master " << c.master << " effects " << c.effects << " music " << c.music;
  }
  audio->SetMasterVolume(1);
  audio->SetGroupVolume(Group::Music, 1);
  // Master and music are back at 1 by now, so the silence can only come from the mute.
  audio->SetMute(s, true);
  EXPECT_LT(Loudness(), 1e-4);
}

}  // namespace
}  // namespace sky::sound
