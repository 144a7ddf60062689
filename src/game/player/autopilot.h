#pragma once

#include "game/player/player_control.h"
#include "game/state/fight_record.h"
#include "platform/scene.h"

namespace sky {

// A pilot for tests, benchmarks and demos that plays the gunship the way a person does: it
// holds the phone's tilt and the movement stick and presses the fire buttons, and never moves
// the gunship itself. It hunts the nearest enemy, cruises inside the height band between fights,
// climbs over rising land, steers so that its rounds will meet the target, and fires the gun when
// they would, rockets at ships and ground units the same way, and guided missiles while the missile
// rail holds a lock. It waits while the flight gate is shut, as a player waits for the briefing to
// close.
class Autopilot : public Behaviour {
  SKY_COMPONENT(Autopilot)
 public:
  bool engaged = false;       // flying; when off the player's own devices are in charge
  bool guns = true;           // presses the fire and medkit buttons; when off it only flies
  float cruiseHeight = 75;    // held while there is nothing to chase
  float standOff = 110;       // level distance kept from an aircraft
  float groundStandOff = 90;  // level distance kept from a ship or a ground unit
  float fireRange = 250;
  float aimTolerance = 2.5f;  // units the meeting point may lie off the crosshair line
  float shotSpeed = 350;      // of the gun's rounds, for the lead
  float turnGain = 0.2f;      // share of the heading error turned away in one physics step
  float retargetTime = 2;     // seconds between looks for a nearer enemy
  Ref<SceneObject> target;    // the enemy being hunted
  Ref<PlayerControl> pilot;   // the gunship's flight controls; found on the first frame

  void Engage() {
    engaged = true;
    FightRecord::Pilot("full");
  }
  // Stops flying and lets go of every control.
  void Disengage();

  void Start() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  // What the hands do in one physics step.
  struct Controls {
    Vec2 tilt{0, -0.5f};
    Vec2 stick;
    bool rockets = false;
    bool gun = false;
    bool missiles = false;
  };
  // Where the gun's rounds would go if fired now.
  struct Line {
    Vec3 from;
    Vec3 direction;
  };
  void Choose();
  SceneObject* NearestEnemy() const;
  static bool Alive(const SceneObject* enemy);
  // A ground unit, gun or ship that has died and only waits for its removal.
  static bool Wrecked(const SceneObject& enemy);
  // Where a round fired now meets the target, from its drift since the last step.
  static Vec3 AimPoint(const SceneObject& enemy);
  Vec3 Lead(Vec3 muzzle);
  Line ShotLine(bool nearby) const;
  // The height of the land (not the sea) below `at`.
  static float LandHeight(Vec3 at);
  Controls Fly();
  // Against ground and sea targets: no hovering in front of their guns. Runs in, passes over
  // and extends before turning back.
  void StrafingRun(float level, float elevation, float yawError, float& yawStep, float& stick,
                   float& pitchGoal);
  // The heading error, turning on the side it began when the target is behind.
  float SteadyTurn(float yawError);
  void Apply(const Controls& c);
  // Presses the fight's medkit button when the armour runs low.
  void TakeMedkit();
  // Presses its weapon refill button when the gun or the rockets run low.
  void TakeRefill();
  // Hands the controls back to the player's devices.
  void Release();

  Vec3 targetVelocity_;
  Vec3 lastTargetPosition_;
  bool tracking_ = false;
  double nextChoice_ = 0;
  bool holding_ = false;  // the override is ours
  float ground_ = 0;       // the land's height below or a little ahead at the last look
  float groundUnder_ = 0;  // the land's height below at the last look
  float groundAhead_ = 0;  // and a little ahead
  int groundCheck_ = 0;   // physics steps to the next look
  double extendUntil_ = 0;  // flying on past a ground target until then
  double nextMedkit_ = 0;
  double nextRefill_ = 0;
  float turnSide_ = 0;  // -1 left, +1 right while coming round; 0 otherwise
};

}  // namespace sky
