#pragma once

#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

struct Collision;

// Hit points of a small enemy ship (a destroyer or a patrol boat), worn down by the gunship's
// bullets and rockets by their names. At zero the ship bursts into flames, stops moving, aiming
// and shooting, and sinks, rolling, until it is gone below the surface.
class ManageHealth : public Behaviour {
  SKY_COMPONENT(ManageHealth)
 public:
  static constexpr int kDestroyer = 0;
  static constexpr int kBoat = 1;

  float health = 0;
  int enemykind = 0;  // kDestroyer or kBoat set the starting hit points; others keep `health`
  Template explosionEffect;
  std::vector<Ref<SceneObject>> explosionPos;
  bool deadFlag = false;  // dead and sinking

  void Dead();

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace sky
