// Sources through the audio system, on the silent backend (a clock the test turns) and on the
// loopback device (mixing into a buffer the test reads).
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/register_clip_names.h"
#include "engine/prefs/prefs_store.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// SKY_SOURCE_DIR has to be defined by the build; the path then does not depend on the working
// directory.
const std::filesystem::path kContent = std::filesystem::path(SKY_SOURCE_DIR) / "content";

// Keeps the device's fallback notices out of the test output.
class QuietLog {
 public:
  // SetLogSink returns the sink it replaces, which the destructor puts back. Nested instances must
  // therefore end in reverse order of creation.
  QuietLog() : previous_(SetLogSink([](LogLevel, std::string_view) {})) {}
  ~QuietLog() { SetLogSink(std::move(previous_)); }

 private:
  LogSink previous_;
};

// An unknown name fails the test but lets it run on with an empty clip.
AudioClip Clip(std::string_view name) {
  auto clip = Assets::FindClip(name);
  EXPECT_TRUE(clip) << name;
  return clip.value_or(AudioClip{});
}

// Plays sources through an AudioSystem whose device makes no sound and takes its time from a
// function. Tests add to now to let sounds run on, and call Frame where the system has to catch up
// with its sources.
class SilentAudioTest : public ::testing::Test {
 protected:
  AudioSystem::Options SilentOptions() {
    AudioSystem::Options o;
    // With no backend listed the device is left with the silent one, which SetUp asserts.
    o.device.backends = {};
    o.device.clock = [this] { return now; };
    o.contentDir = kContent;
    return o;
  }
  void SetUp() override {
    audio = runtime.AddSystem(std::make_unique<AudioSystem>(SilentOptions()));
    ASSERT_EQ(audio->device().backend(), sound::Backend::Silent);
  }
  void Frame() { runtime.RunFrame(1.0f / 60.0f); }
  AudioSource* MakeSource(const AudioClip& clip) {
    auto* s = CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = clip;
    return s;
  }

  // Members are destroyed in reverse order, so the runtime and its AudioSystem go while now, which
  // the device's clock reads, and the quiet log still exist.
  QuietLog quiet;
  double now = 0;
  Runtime runtime;
  AudioSystem* audio = nullptr;
};

TEST_F(SilentAudioTest, SourcePlaysOnTheDeviceUntilItsClipEnds) {
  const AudioClip gun = Clip("gun");
  ASSERT_GT(gun.length, 0);
  AudioSource* s = MakeSource(gun);
  EXPECT_EQ(audio->device().stats().sources, 2) << "the clip's and the one-shots'";
  s->Play();
  Frame();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(audio->device().stats().busyVoices, 1);
  // The device's clock decides, not the game's.
  now += gun.length * 0.9;
  EXPECT_TRUE(s->isPlaying());
  // 0.9 and 0.2 clip lengths make 1.1, just past the end. isPlaying changes with now alone,
  // without a frame in between; the voice count is checked after the next frame.
  now += gun.length * 0.2;
  EXPECT_FALSE(s->isPlaying());
  Frame();
  EXPECT_EQ(audio->device().stats().busyVoices, 0);

  s->loop = true;
  s->Play();
  now += gun.length * 5;
  Frame();
  EXPECT_TRUE(s->isPlaying());
  // The source is still looping here, so its destruction has to free the voice and both device
  // sources, or the loop would play on with nothing left to stop it.
  Destroy(&s->gameObject());
  Frame();
  EXPECT_EQ(audio->device().stats().sources, 0);
  EXPECT_EQ(audio->device().stats().busyVoices, 0);
}

TEST_F(SilentAudioTest, OneShotsPlayBesideTheClipAndPauseAndStopWithIt) {
  const AudioClip gun = Clip("gun");
  AudioSource* s = MakeSource(gun);
  s->PlayOneShot(Clip("hit"));
  EXPECT_FALSE(s->isPlaying()) << "a one-shot is not the source's clip";
  s->Play();
  s->PlayOneShot(Clip("explosion"));
  // The clip and both one-shots hold a voice each.
  EXPECT_EQ(audio->device().stats().busyVoices, 3);
  s->Pause();
  // The device clock runs on for 10 s during the pause, yet the clip must continue from where it
  // was held.
  now += 10;
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  // The clip ends while the longer one-shots carry on.
  now += gun.length * 1.1;
  EXPECT_FALSE(s->isPlaying());
  Frame();
  EXPECT_EQ(audio->device().stats().busyVoices, 2);
  s->Stop();
  // Stop ends the one-shots as well, and their voices are free without another frame.
  EXPECT_EQ(audio->device().stats().busyVoices, 0);

  Audio::PlayClipAtPoint(Clip("explosion"), {0, 0, 5});
  EXPECT_EQ(audio->device().stats().busyVoices, 1);
}

// Headless sources time their end by the clip's registered length, so registration by name alone
// must give the same lengths as the clips made for the device.
TEST_F(SilentAudioTest, HeadlessRunsKnowTheSameClipsWithoutSynthesisingThem) {
  const std::vector<AudioClip> clips = RegisterClipNamesOnly(kContent);
  std::set<std::string> names;
  for (const AudioClip& c : clips) {
    names.insert(c.name);
    const sound::ClipId made = audio->device().FindClip(c.name);
    ASSERT_NE(made, sound::ClipId::None) << c.name;
    EXPECT_FLOAT_EQ(c.length, static_cast<float>(audio->device().ClipLength(made))) << c.name;
  }
  for (const char* wanted :
       {"rotor", "gun", "rocket", "missile_launch", "explosion", "hit", "click", "alarm", "reload"})
    EXPECT_TRUE(names.contains(wanted)) << wanted;
}

TEST_F(SilentAudioTest, VolumesComeFromTheSettingsAndSliderChangesAreSaved) {
  using Slider = AudioSystem::Slider;
  // No settings: the defaults.
  EXPECT_FLOAT_EQ(audio->device().masterVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio->device().groupVolume(sound::Group::Effects), 0.8f);
  EXPECT_FLOAT_EQ(audio->device().groupVolume(sound::Group::Music), 0.6f);

  // mkdtemp writes the final name over the XXXXXX in the string's own buffer, so dir names the new
  // folder afterwards and cannot be const.
  std::string dir = (std::filesystem::temp_directory_path() / "skyfang-audio-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::filesystem::path file = std::filesystem::path(dir) / "settings.json";
  // Master 50 becomes 0.5, and effects 130 is cut to 1.0. Music is left out so that its default
  // shows, and window.width is there to prove that saving a volume keeps unrelated entries.
  std::ofstream(file) << R"({"audio.master": 50, "audio.effects": 130, "window.width": 1280})";
  PrefsStore settings(file);
  ASSERT_TRUE(settings.Load());
  {
    AudioSystem::Options o = SilentOptions();
    o.settings = &settings;
    // A second system beside the fixture's, this one with settings. It ends with the block, before
    // the file is read again.
    AudioSystem own(std::move(o));
    EXPECT_FLOAT_EQ(own.device().masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(own.device().groupVolume(sound::Group::Effects), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(own.device().groupVolume(sound::Group::Music), 0.6f) << "the default";
    own.SetVolume(Slider::Music, 25);
    EXPECT_FLOAT_EQ(own.device().groupVolume(sound::Group::Music), 0.25f);
  }
  // A separate store reads the file anew, so the 25 proves that the change was saved and not
  // merely held in memory.
  PrefsStore reread(file);
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.GetInt("audio.music"), 25);
  EXPECT_EQ(reread.GetInt("window.width"), 1280) << "other settings stay";
  std::filesystem::remove_all(dir);
}

// Plays on the loopback device, where sound is mixed only when a test calls Render. Playing time
// is counted in rendered frames, 48000 to the second, so there is no clock to set.
class LoopbackAudioTest : public ::testing::Test {
 protected:
  static constexpr int kRate = 48000;
  void SetUp() override {
    AudioSystem::Options o;
    o.device.backends = {sound::Backend::Loopback};
    o.device.mixRate = kRate;
    o.contentDir = kContent;
    audio = runtime.AddSystem(std::make_unique<AudioSystem>(std::move(o)));
    // The system falls back to another backend when loopback cannot be opened. That depends on the
    // machine, so the tests are skipped there instead of failing.
    if (audio->device().backend() != sound::Backend::Loopback)
      GTEST_SKIP() << "no OpenAL loopback device here";
  }
  // RMS of both channels over 0.1 s of the next frame's sound, after 20 ms for gains to settle.
  double Loudness() {
    runtime.RunFrame(1.0f / 60.0f);
    // 48000 / 50 = 960 frames are mixed and thrown away; the next 48000 / 10 = 4800 are measured.
    audio->device().Render(kRate / 50);
    const std::vector<float> out = audio->device().Render(kRate / 10);
    double sum = 0;
    for (float v : out) sum += v * v;
    // The size counts the samples of both channels, so the mean is taken over the two together.
    return std::sqrt(sum / static_cast<double>(out.size()));
  }

  QuietLog quiet;
  Runtime runtime;
  AudioSystem* audio = nullptr;
};

TEST_F(LoopbackAudioTest, ClipFinishesInMixedTime) {
  const AudioClip gun = Clip("gun");
  auto* s = CreateObject("gun")->AddComponent<AudioSource>();
  s->clip = gun;
  s->Play();
  EXPECT_GT(Loudness(), 0.01);
  EXPECT_TRUE(s->isPlaying());
  // Loudness has already rendered 0.12 s of the clip, so its full length on top is sure to pass
  // the end.
  audio->device().Render(static_cast<int>(gun.length * kRate));
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(LoopbackAudioTest, ListenerFarBelowCannotHearASoundThatIsHeardNearby) {
  SceneObject* rotor = CreateObject("rotor");
  rotor->transform().SetPosition({2, 0, 3});
  auto* s = rotor->AddComponent<AudioSource>();
  s->clip = Clip("rotor");
  s->loop = true;
  s->Play();
  SceneObject* ears = CreateObject("ears");
  ears->AddComponent<AudioListener>();
  EXPECT_GT(Loudness(), 0.01);
  ears->transform().SetPosition({0, -10000, 0});
  // The limit is a hundred times lower than the 0.01 that counts as audible, so a sound that is
  // merely fainter does not pass.
  EXPECT_LT(Loudness(), 1e-4);
  // Following the sound down there brings it back.
  rotor->transform().SetPosition({2, -10000, 3});
  // Shows that the silence came from the distance and not from the loop having ended, and that a
  // moved source is heard from its new position.
  EXPECT_GT(Loudness(), 0.01);
}

}  // namespace
}  // namespace sky
