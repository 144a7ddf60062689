#pragma once

#include "platform/scene.h"

namespace sky {

// Keeps its object on the player's position, slowly turning about its own up axis (a ring of
// escorts or a search pattern centred on the gunship).
class FollowTargetPatrol : public Behaviour {
  SKY_COMPONENT(FollowTargetPatrol)
 public:
  Ref<SceneObject> player;
  float rotateSpeed = 1;  // degrees per second

  void Start() override;
  void Update() override;
};

}  // namespace sky
