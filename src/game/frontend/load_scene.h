#pragma once

#include <string_view>

#include "platform/scene.h"

namespace sky {

// The classic flow's loading scene: loads the environment of the chosen classic mission.
class LoadScene : public Behaviour {
  SKY_COMPONENT(LoadScene)
 public:
  // The environment scene of a classic mission, three missions to each; empty for a number
  // outside 1 to 30.
  static std::string_view EnvironmentOf(int mission);

  void Start() override;
};

}  // namespace sky
