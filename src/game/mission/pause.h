#pragma once

#include "platform/scene.h"

namespace sky {

// The classic flow's pause: while its object is active the game stands fully still and the
// classic screens are told, each frame, that the game is paused.
class pause : public Behaviour {
  SKY_COMPONENT(pause)
 public:
  Ref<SceneObject> pausepanel;

  void Update() override;
};

}  // namespace sky
