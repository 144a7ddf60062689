#pragma once

#include <vector>

#include "platform/scene.h"

namespace sky {

// Stands by an aircraft carrier. When the gunship first comes within 700 units it sends its
// parked jets off one by one, four seconds apart; once is all.
class SetFlyFlag : public Behaviour {
  SKY_COMPONENT(SetFlyFlag)
 public:
  static constexpr float kReleaseDistance = 700;
  static constexpr float kInterval = 4;

  Ref<SceneObject> mplayer;  // the scene object named "Player" when empty
  Ref<SceneObject> myTransform;
  bool activeFlag = false;                    // the gunship has come near
  bool activeFlag1 = false;                   // the releases are under way
  std::vector<Ref<SceneObject>> f16_carrier;  // the parked jets, in release order

  void Start() override;
  void Update() override;

  // Waits 4 * index seconds, then sends "SetStart" to that jet.
  Routine SetFly(int index);
};

}  // namespace sky
