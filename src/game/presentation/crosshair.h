#pragma once

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/scene.h"

namespace sky {

// The gun's aim on the mission screen: a ring in the middle of the screen, where the launchers
// send the rounds (toward the point the camera sees there). It turns red while an enemy lies
// under it within the gun's reach, so the player knows when to hold the trigger.
class Crosshair : public Behaviour {
  SKY_COMPONENT(Crosshair)
 public:
  float size = 56;    // pixels at 720 lines
  float reach = 700;  // how far the gun's rounds fly
  Color color{1, 1, 1, 0.85f};
  Color onTargetColor{1, 0.25f, 0.2f, 1};
  Texture ring;           // "crosshair"
  bool onTarget = false;  // an enemy lies under the crosshair (looked for while it is drawn)

  // The middle of the screen in GUI pixels (y down), where the rounds go.
  static Vec2 AimPoint();

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace sky
