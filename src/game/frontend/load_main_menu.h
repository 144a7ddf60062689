#pragma once

#include "platform/scene.h"

namespace sky {

// Goes straight on to the scene "main menu".
class LoadMainMenu : public Behaviour {
  SKY_COMPONENT(LoadMainMenu)
 public:
  void Start() override;
};

}  // namespace sky
