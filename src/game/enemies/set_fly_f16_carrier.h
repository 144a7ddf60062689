#pragma once

#include "platform/scene.h"

namespace sky {

// A jet parked on a carrier's deck. "SetStart" sends it down the deck in straight flight; four
// seconds later it turns toward the attitude its `point` sets, and five seconds after that it
// hands itself to its pilot and leaves the jet.
class SetFlyF16_Carrier : public Behaviour {
  SKY_COMPONENT(SetFlyF16_Carrier)
 public:
  static constexpr float kRunTime = 4;
  static constexpr float kTurnOutTime = 5;
  static constexpr float kTurnOutRate = 0.3f;

  float setTime = 0;     // game clock at the start of the current phase
  bool setFlag = false;  // on the deck run
  // The attitude after the run: the offset from the jet to this object, each component taken
  // as an angle in degrees (pitch, yaw, roll).
  Ref<SceneObject> point;
  bool rotFlag = false;  // turning out

  void Start() override;
  void Update() override;

  void SetStart();
};

}  // namespace sky
