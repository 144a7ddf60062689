#pragma once

#include "platform/scene.h"

namespace sky {

// The chase camera: each physics step it looks at a point ahead of its target and glides
// toward a point behind and above it, closing more of the gap the farther it lags.
class CameraSmoothFollow : public Behaviour {
  SKY_COMPONENT(CameraSmoothFollow)
 public:
  Ref<SceneObject> Target;
  // x: how far ahead of the target to look; y: height per unit of trailing distance;
  // z: trailing distance.
  Vec3 Offset;
  Ref<SceneObject> myTransform;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace sky
