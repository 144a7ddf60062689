#pragma once

#include "platform/scene.h"

namespace sky {

// On the boss-fight scene's complete panel: as on the mission scene's, with boss fights counted
// from 20 in the open missions.
class LLLLLLL : public Behaviour {
  SKY_COMPONENT(LLLLLLL)
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace sky
