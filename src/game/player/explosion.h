#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// An explosion effect's blast: when it appears it throws every body within its radius about
// and plays one of its sounds.
class Explosion : public Behaviour {
  SKY_COMPONENT(Explosion)
 public:
  int Force = 0;
  int Radius = 0;
  std::vector<AudioClip> Sounds;

  void Start() override;
};

}  // namespace sky
