#pragma once

#include "engine/core/runtime.h"

namespace sky {

// Tells objects when the pointer comes onto their collider and when it leaves it: before the
// frame rules of a frame in which the pointer moved, a mouse button went down or up or the
// screen UI took or let go of the pointer, a ray from the main camera through the pointer finds
// the collider under it. The screen UI, when the pointer is over it, hides the world below.
// A pointer nothing moves (headless, unless a script moves it) casts no ray.
class PointerSystem : public EngineSystem {
 public:
  void BeforeUpdate() override;
  SceneObject* hovered() const { return hovered_.get(); }

 private:
  void Report(SceneObject& object, bool enter);
  Ref<SceneObject> hovered_;
  Vec2 lastPosition_;  // where the pointer was last looked under (it starts at the origin)
  bool lastOnUi_ = false;
};

}  // namespace sky
