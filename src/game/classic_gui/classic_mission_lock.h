#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// The play button of one classic mission: pressable once the campaign has opened the mission
// (the first is always open), and saying so on its label.
class ClassicMissionLock : public Behaviour {
  SKY_COMPONENT(ClassicMissionLock)
 public:
  int mission = 1;
  std::string openText = "PLAY";
  std::string lockedText = "LOCKED";

  // Whether the campaign's progress has opened `mission`.
  static bool Open(int mission, int maxLevel);

  void Update() override;
};

}  // namespace sky
