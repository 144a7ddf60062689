/*
 * Checks the missile alarm and the blinking health bar. Each test sets up a gunship and a HUD
 * object carrying ThreatWarning, changes the world, then steps frames so that the warning takes
 * the change in. The alarm needs both an open mission gate, PlayerControl::LetsGo, and an enemy
 * missile whose target is the gunship. The bar follows the class-wide health and the reduced
 * motion setting.
 */
#include "game/presentation/threat_warning.h"

#include <set>

#include "game/player/content_world.h"
#include "game/player/mover_guide_missile.h"
#include "platform/audio.h"
#include "platform/reflect.h"
#include "platform/settings.h"

namespace sky::test {
namespace {

class ThreatWarningTest : public ContentWorld {
 protected:
  ThreatWarning* Warning(SceneObject* player) {
    SceneObject* hud = CreateObject("Combat HUD");
    // The siren plays through the audio source on the same object, which the first test looks up
    // from the warning itself.
    hud->AddComponent<AudioSource>();
    auto* w = hud->AddComponent<ThreatWarning>();
    w->player = player;
    return w;
  }
};

TEST_F(ThreatWarningTest, TheAlarmSoundsWhileAnEnemyMissileChasesTheGunshipAndStopsAfter) {
  SceneObject* player = Gunship({0, 70, 0});
  ThreatWarning* warning = Warning(player);
  PlayerControl::LetsGo = true;
  Steps(3);
  EXPECT_FALSE(warning->alarmOn);

  // A drone's missile, far ahead and flying at the gunship.
  SceneObject* missile = Make("bullet_enemy air", {0, 75, 400}, Quat::LookRotation(Vec3(0, 0, -1)));
  ASSERT_NE(missile, nullptr);
  // Taken while the missile lives, to show after Destroy that it has really gone before the alarm
  // is expected to be silent.
  Ref<SceneObject> alive(missile);
  Steps(2);
  EXPECT_TRUE(warning->alarmOn);
  const AudioSource* siren = warning->GetComponent<AudioSource>();
  EXPECT_TRUE(siren->isPlaying());
  EXPECT_EQ(siren->clip.name, "alarm");

  Destroy(missile);
  Steps(2);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(warning->alarmOn);
  EXPECT_FALSE(siren->isPlaying());
}

TEST_F(ThreatWarningTest, NoAlarmForAMissileChasingSomethingElseOrBehindAShutGate) {
  SceneObject* player = Gunship({0, 70, 0});
  ThreatWarning* warning = Warning(player);
  SceneObject* missile = Make("bullet_enemy air", {0, 75, 400}, Quat::LookRotation(Vec3(0, 0, -1)));
  Steps(2);
  EXPECT_FALSE(warning->alarmOn) << "the mission waits behind its briefing";

  PlayerControl::LetsGo = true;
  SceneObject* decoy = CreateObject("Decoy");
  // The gate is open now and the same missile still flies, so its target alone keeps the alarm
  // silent.
  missile->GetComponent<MoverGuideMissile>()->Target = decoy;
  Steps(2);
  EXPECT_FALSE(warning->alarmOn);
}

TEST_F(ThreatWarningTest, TheHealthBarBlinksWhenLowAndHoldsStillWithReducedMotion) {
  SceneObject* player = Gunship({0, 70, 0});
  SceneObject* bar = CreateObject("Fill");
  auto* fill = bar->AddComponent<Image>();
  const Color normal = fill->color = Color{0.37f, 0.83f, 0.35f, 1};
  ThreatWarning* warning = Warning(player);
  warning->healthBar = fill;
  PlayerControl::LetsGo = true;
  Steps(2);
  EXPECT_EQ(fill->color, normal);

  GlobalGameState::myhealth = 200;
  // Collects the distinct red values over 60 frames: a blinking bar gives several, a steady one
  // exactly one.
  std::set<float> reds;
  for (int i = 0; i < 60; ++i) {
    Steps();
    reds.insert(fill->color.r);
  }
  EXPECT_GT(reds.size(), 1u) << "it blinks";

  Settings::SetReduceMotion(true);
  reds.clear();
  for (int i = 0; i < 60; ++i) {
    Steps();
    reds.insert(fill->color.r);
  }
  EXPECT_EQ(reds.size(), 1u) << "steady red";
  // A bar left at its normal colour would also give a single red value, so the count alone would
  // not show that the warning is still visible.
  EXPECT_NE(fill->color, normal);

  // Reduced motion is still on here, so the steady warning colour has to be undone as well, not
  // just the blink.
  GlobalGameState::myhealth = 900;
  Steps();
  EXPECT_EQ(fill->color, normal) << "back to its own colour";
}

}  // namespace
}  // namespace sky::test
