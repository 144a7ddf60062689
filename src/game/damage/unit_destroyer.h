#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace sky {

class enemyHealthBar;

// What the destroyers of trucks and tanks, anti-aircraft guns and ships share: health taken by
// the message "SetDamage" and shown on the unit's bar, the blame stage once health is strictly
// below `blameHealth` (entered once, before a death in the same hit), the death at 0 and the
// kill reward paid once into the mission's running total. Each kind says what its blame stage
// and its death do.
class UnitDestroyer : public Behaviour {
  SKY_COMPONENT(UnitDestroyer)
 public:
  float health = 100;
  float blameHealth = 20;
  float maxhealth = 0;  // the bar's full value; 0 leaves the bar's fill alone
  std::vector<Ref<SceneObject>> blamePos;
  bool blameFlag = false;
  Template blameParticle;
  Template destroyParticle;
  int Reward = 0;
  std::vector<Ref<Renderer>> beChangedRenderer;
  std::vector<Texture> destroyedTexture;  // one for each renderer, the same index
  bool done = false;                      // the kill reward has been paid
  std::vector<Ref<SceneObject>> sBullet;  // gun mounts and muzzles, each with a ShootBullet

  void SetDamage(int damage);
  virtual void SetBlame() = 0;

  // What of the unit's content is missing, or nothing: a blame stage without fire, fewer burnt
  // textures than renderers. Content that says so is refused when it is read; a unit built
  // another way reports it on its first frame and works on without it.
  std::optional<std::string> ContentFault() const;

  void Start() override;

 protected:
  // The unit's own death, at or below 0 health (again on every hit on the wreck).
  virtual void Die() = 0;
  // Pays the kill reward, the first time only.
  void PayRewardOnce();

 private:
  enemyHealthBar* Bar() const;
};

}  // namespace sky
