#pragma once

#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The hit flash over the mission screen: overlays that light up half-transparent when the
// gunship is hit and fade out over 2.5 seconds.
class HittedGUI : public Behaviour {
  SKY_COMPONENT(HittedGUI)
 public:
  static constexpr float kFlashAlpha = 0.5f;
  static constexpr float kFadePerSecond = 0.2f;

  std::vector<Ref<Image>> hittedGUI;  // a bullet lights one or two of the first five

  void HittedBullet();
  void HittedMissile();

  void Update() override;

 private:
  void Flash(size_t index);
};

}  // namespace sky
