#pragma once

#include <deque>
#include <vector>

#include "game/player/human_limits.h"
#include "game/player/player_control.h"
#include "game/state/fight_record.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// A pilot with a person's limits, to show that a person can win: it looks at the screen every
// so often, sees the enemies the screen and the radar show (where, how far, air or ground; never
// their health or their plans), acts on what it saw a reaction time ago with an aim that wanders,
// and flies with the keys of the controls in force, no faster than fingers press them. It
// steers the target onto the crosshair, closes in, holds the gun while the target sits under
// the crosshair, fires rockets at ships and ground units, a guided missile when the screen shows
// a lock, and takes a medkit when its health runs low.
class HumanPilot : public Behaviour {
  SKY_COMPONENT(HumanPilot)
 public:
  bool engaged = false;
  float standOff = 110;        // distance it likes to fight from
  float closeIn = 45;          // nearer than this it backs off
  float gunRange = 550;        // it holds the gun within this
  float rocketRange = 380;     // and fires rockets at ground and sea targets within this
  float shotSpeed = 350;       // of the gun's rounds, as a player learns it
  float turnGain = 3;          // degrees a second of turn wanted per degree off the crosshair
  float pitchDeadZone = 0.7f;  // degrees off the crosshair it lets be
  float steepest = 40;         // degrees above or below at which it backs off to aim
  Ref<PlayerControl> pilot;
  Ref<Button> medkitButton;  // the HUD's medkit button, which it clicks
  Ref<Button> refillButton;  // the HUD's weapon refill button, which it clicks

  // What it saw of one enemy at one look.
  struct Sighting {
    Ref<SceneObject> enemy;
    Vec3 position;  // where it thinks the enemy is, aim error included
    Vec3 velocity;  // from its last two looks
    Vec3 pace;      // the same over several looks, steadier
    bool air = false;
    float distance = 0;
    // Land, a house or the like lies between the gunship and it: the screen shows the
    // obstacle, and rounds fired now would strike it.
    bool hidden = false;
  };
  struct Look {
    double time = 0;
    std::vector<Sighting> enemies;
    float health = 1;     // share of full health, as the health bar shows it
    float ammunition = 1;  // the lower share of a full gun or rocket pool the HUD shows
    bool locked = false;  // the missile rail shows a lock
  };

  static const HumanLimits& limits() { return kHumanLimits; }
  const HumanHands& hands() const { return hands_; }
  // The newest look that is at least a reaction time old, or null.
  const Look* Seen() const;
  const SceneObject* target() const { return target_.get(); }

  void Engage() {
    engaged = true;
    FightRecord::Pilot("human");
  }
  void Disengage();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void LookAtScreen(double now);
  // Where the hands go for what it saw.
  void Fly(const Look& seen, double now);
  // Whether something other than the enemy (or another enemy) stands between the gunship and
  // the enemy.
  bool Hidden(const SceneObject& enemy, Vec3 at) const;
  // Degrees right of and above the crosshair of a world point, as the camera shows it.
  static Vec2 OffCrosshair(Vec3 world);

  HumanHands hands_{kHumanLimits.keyInterval};
  std::deque<Look> looks_;
  double nextLook_ = 0;
  double nextMedkit_ = 0;
  double nextRefill_ = 0;
  Vec2 aimError_;  // degrees, wandering
  // The pilot's own dice for its wandering aim: a person is no draw on the world's random
  // numbers, so a fight plays the same with the pilot's hands taken from a recording.
  Random dice_{kDiceSeed};
  static constexpr uint64_t kDiceSeed = 0x5eed;
  Ref<SceneObject> target_;
  float lastYaw_ = 0;
  bool yawKnown_ = false;
  float yawRate_ = 0;   // degrees a second, as the world turns past the screen
  bool steep_ = false;  // the target is too far above or below to aim at from here
  bool toppedOut_ = false;  // climbing toward it gains no more height
  double climbCheck_ = 0;   // when the climb is next judged, 0 while not climbing
  float climbFrom_ = 0;     // the height at the last judgement
  int escapeSide_ = 0;  // turning away from a hillside too high to climb: -1 left, +1 right
};

}  // namespace sky
