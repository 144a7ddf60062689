#pragma once

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// A spray of debris: when the effect appears it scatters pieces around itself, each pushed at
// random and removed after a while.
class ExplosionObject : public Behaviour {
  SKY_COMPONENT(ExplosionObject)
 public:
  Vec3 Force;  // half-width of each piece's random push per axis
  Template PieceTemplate;
  int Num = 0;  // pieces per burst
  int Scale = 20;
  float LifeTimeObject = 2;
  bool RandomScale = false;  // each piece's scale drawn from 1 up to Scale

  void Start() override;
};

}  // namespace sky
