#pragma once

#include "game/player/camra_rotate.h"
#include "platform/scene.h"

namespace sky {

// Turns a drag on the screen into a move of the orbit camera.
class mouseDrag : public Behaviour {
  SKY_COMPONENT(mouseDrag)
 public:
  Ref<CamraRotate> camRt;

  void OnDragMouseUI();
};

}  // namespace sky
