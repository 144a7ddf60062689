// Sources without an audio system, as in headless runs: all of their state, none of the sound.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky {
namespace {

// With no AudioSystem present, a source keeps track of its own playing state and time. The tests
// move time on with RealSeconds and ask isPlaying; their waits are all measured against the
// half-second clip below.
class HeadlessSourceTest : public test::HeadlessWorld {
 protected:
  void Seconds(double s) { RealSeconds(s); }
  AudioSource* MakeSource(bool loop = false) {
    auto* s = CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = beep;
    s->loop = loop;
    return s;
  }

  AudioClip beep = Assets::RegisterClip("test-beep", 0.5f);
};

TEST_F(HeadlessSourceTest, ClipEndsAfterItsLengthInRealTime) {
  struct Case {
    float timeScale;
    float pitch;
    double stillPlayingAt, overAt;
  };
  // A stopped game clock does not hold sounds; a higher pitch plays the clip faster.
  const Case cases[] = {{1, 1, 0.45, 0.55}, {0, 1, 0.45, 0.55}, {1, 2, 0.2, 0.3}};
  // At pitch 2 the 0.5 s clip lasts 0.25 s, hence the checks at 0.2 and 0.3 s. At pitch 1 they lie
  // at 0.45 and 0.55 s, even with the game clock stopped.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", pitch " << c.pitch);
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = MakeSource();
    s->pitch = c.pitch;
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Seconds(c.stillPlayingAt);
    EXPECT_TRUE(s->isPlaying());
    // Only the difference is left to wait: 0.45 s and 0.1 s make 0.55 s.
    Seconds(c.overAt - c.stillPlayingAt);
    EXPECT_FALSE(s->isPlaying());
  }
}

TEST_F(HeadlessSourceTest, LoopPlaysUntilStoppedAndPauseHoldsTheClip) {
  AudioSource* looping = MakeSource(true);
  looping->Play();
  Seconds(3);
  EXPECT_TRUE(looping->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());

  AudioSource* once = MakeSource();
  once->Play();
  // Played time adds up to 0.3 + 0.15 = 0.45 s at the first check after the pause and 0.55 s at
  // the second, so the 1 s pause must not count towards the 0.5 s.
  Seconds(0.3);
  once->Pause();
  EXPECT_FALSE(once->isPlaying());
  Seconds(1);
  once->UnPause();
  EXPECT_TRUE(once->isPlaying());
  Seconds(0.15);
  EXPECT_TRUE(once->isPlaying()) << "the paused time does not count";
  Seconds(0.1);
  EXPECT_FALSE(once->isPlaying());
  once->UnPause();
  EXPECT_FALSE(once->isPlaying()) << "nothing was paused";
}

TEST_F(HeadlessSourceTest, SwitchingOffTheSourceOrItsObjectStopsIt) {
  SceneObject* parent = CreateObject("parent");
  // A source can be switched off by itself, through its object or through a parent of that object,
  // and the same rules must hold for all three.
  const std::function<void(AudioSource&, bool)> switches[] = {
      [](AudioSource& s, bool on) { s.SetEnabled(on); },
      [](AudioSource& s, bool on) { s.gameObject().SetActive(on); },
      [parent](AudioSource&, bool on) { parent->SetActive(on); },
  };
  for (const auto& turn : switches) {
    AudioSource* s = MakeSource(true);
    s->transform().SetParent(parent);
    s->Play();
    turn(*s, false);
    EXPECT_FALSE(s->isPlaying());
    // A Play while switched off must not be remembered either, as the check after switching on
    // shows.
    s->Play();
    EXPECT_FALSE(s->isPlaying()) << "a switched-off source cannot play";
    turn(*s, true);
    EXPECT_FALSE(s->isPlaying()) << "switching on again does not resume";
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Destroy(&s->gameObject());
  }
}

TEST_F(HeadlessSourceTest, PlayOnAwakeStartsTheClipEachTimeTheSourceComesOn) {
  SceneObject* o = CreateObject("speaker");
  // Inactive during setup, because playOnAwake acts when the source comes on and needs the clip
  // and the flag by then.
  o->SetActive(false);
  auto* s = o->AddComponent<AudioSource>();
  s->clip = beep;
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  // Twice the clip's length, so the next playing can only come from switching the source on again.
  Seconds(1);
  EXPECT_FALSE(s->isPlaying());
  s->SetEnabled(false);
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());

  AudioSource* plain = MakeSource();
  plain->SetEnabled(false);
  plain->SetEnabled(true);
  EXPECT_FALSE(plain->isPlaying());
}

}  // namespace
}  // namespace sky
