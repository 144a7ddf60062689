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
  Vec2 labelPosition{20, 150};  // pixels from the top-left
  bool held = false;

  void Update() override;
  void OnGUI() override;
  void OnDisable() override;
};

}  // namespace sky
