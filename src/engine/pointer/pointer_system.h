#pragma once

#include "engine/core/runtime.h"

namespace sky {

// Tells objects when the pointer comes onto their collider and when it leaves it: each frame,
// before the frame rules, a ray from the main camera through the pointer finds the collider
// under it. The screen UI, when the pointer is over it, hides the world below.
class PointerSystem : public EngineSystem {
 public:
  void BeforeUpdate() override;
  SceneObject* hovered() const { return hovered_.get(); }

 private:
  void Report(SceneObject& object, bool enter);
  Ref<SceneObject> hovered_;
};

}  // namespace sky
