#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// The keys of a weapon pod on the gunship's mount: held, the trigger fires the pod (a gun pod
// or a rocket pod on the same object); pressed, the reload key refills its magazine. Shows what
// is left in the magazine at a place on the screen.
class PodTrigger : public Behaviour {
  SKY_COMPONENT(PodTrigger)
 public:
  std::string triggerKey = "g";
  std::string reloadKey = "r";
  std::string label = "POD";
  // Pixels from the top-left on a 1280 x 720 screen; other screens scale it, and the text, as the
  // HUD's canvas scales (by the root of the screen's area).
  Vec2 labelPosition{20, 150};
  bool held = false;

  void Update() override;
  void OnGUI() override;
  void OnDisable() override;
};

}  // namespace sky
