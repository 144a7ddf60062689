#pragma once

#include <string>

#include "platform/scene.h"

namespace sky {

// On a mission or boss button of the menu: the button may be pressed once the stored progress
// has reached the number in the button's own name. Mission buttons are named 0 to 19, boss
// buttons 20 and up.
class LevelUnlock : public Behaviour {
  SKY_COMPONENT(LevelUnlock)
 public:
  std::string nam;   // the button's object name
  int levelnum = 0;  // that name as a number

  void Start() override;
};

}  // namespace sky
