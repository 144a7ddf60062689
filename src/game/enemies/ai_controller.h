#pragma once

#include <limits>
#include <string>

#include "platform/reflect.h"
#include "platform/scene.h"

namespace sky {

class FlightSystem;

// What a jet's pilot is doing.
enum class AIState : int { Idle = 0, Patrol = 1, Attacking = 2, TurnPosition = 3, FlyUP = 4 };
// How the locked target moved during the last frame.
enum class TargetBehavior : int { Static = 0, Moving = 1, Flying = 2 };

// A jet fighter's pilot. It locks on to the gunship after a chance roll (Patrol), closes in and
// fires when the gunship is in front of it (Attacking), breaks away when too close and cruises
// off on a random heading for about half a minute (TurnPosition), and climbs away when it flies
// low or meets an obstacle ahead (FlyUP). It turns back at once when it is far from the gunship.
// It flies through the jet's FlightSystem by setting its target point and steering gains.
class AIController : public Behaviour {
  SKY_COMPONENT(AIController)
 public:
  static constexpr float kWakeUpDistance = 900;
  static constexpr float kFarTurnDistance = 1000;
  static constexpr float kLookAhead = 100;
  static constexpr float kNoseProbe = 3;
  static constexpr float kLowFlight = 100;
  static constexpr float kClimbedOut = 150;

  bool attakingflag = false;     // a one-shot request: attack, or stop attacking, on the next frame
  Ref<SceneObject> Target;       // the locked target
  float TimeToLock = 0;          // seconds after the start before a lock is allowed
  float AttackDirection = 0.5f;  // least cosine between the nose and the target for firing
  float DistanceLock = std::numeric_limits<float>::max();
  float DistanceAttack = 300;  // firing range; a third of it is the break-away distance
  float FlyDistance = 10000;   // leash distance
  AIState AIstate = AIState::Patrol;
  int WeaponSelected = 0;
  int AttackRate = 80;  // a roll of 0..99 above this fires
  float timestatetemp = 0;
  float timetolockcount = 0;
  Ref<FlightSystem> flight;
  bool Sang360 = false;  // the climb pulls the nose toward 340
  bool Urofalg = false;  // a climb was asked for by the look-ahead probe
  Vec3 directionTurn;    // added to the target point while cruising off
  TargetBehavior targetHavior = TargetBehavior::Static;
  Vec3 targetpositionTemp;
  float SangValuex = 0;  // pitch held in the climb
  float SangValuez = 0;  // roll held in the climb
  Ref<SceneObject> player;
  Ref<SceneObject> myTransform;
  float dot = 0;  // cosine between the nose and the last point aimed at
  Vec3 battleposition;

  void Start() override;
  void Update() override;

  bool shootTarget(Vec3 targetPos);
  void turnPosition();
  void gotoCenter();
  void TargetBehaviorCal();

 private:
  void Probes();
  void BeginClimb();
  void SceneRequest();
  void Idle();
  void Patrol();
  void Attacking();
  void TurnPosition();
  void FlyUP();
  void Leash();
  void SetGains(float roll, float pitch, float rotation);
};

template <>
struct FieldTraits<AIState> {
  static std::string Name() { return "jet pilot state"; }
  static FieldError Assign(AIState& f, const Value& v, LoadContext&);
  static Value Read(const AIState& f) { return static_cast<int>(f); }
};

template <>
struct FieldTraits<TargetBehavior> {
  static std::string Name() { return "target motion"; }
  static FieldError Assign(TargetBehavior& f, const Value& v, LoadContext&);
  static Value Read(const TargetBehavior& f) { return static_cast<int>(f); }
};

}  // namespace sky
