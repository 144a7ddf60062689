#pragma once

#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// Hosts the touch zones of a mission screen: starts them on the first frame, polls and updates
// them every frame and lets them draw in the GUI pass.
class Countdownmissile : public Behaviour {
  SKY_COMPONENT(Countdownmissile)
 public:
  Ref<TouchControls> ctrl;
  Ref<Camera> cam;  // only its presence is checked

  void Start() override;
  void Update() override;
  void OnGUI() override;
};

}  // namespace sky
