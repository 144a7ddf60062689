#pragma once

#include "platform/scene.h"

namespace sky {

// Picks which set of weapon buttons the HUD shows: the easy, medium or hard pair of rocket and
// air-to-air buttons. With several flags raised the last one wins; with none, the buttons keep
// the states the scene gives them.
class UImanager : public Behaviour {
  SKY_COMPONENT(UImanager)
 public:
  static inline Ref<UImanager> instance;
  static inline bool erocket = false;
  static inline bool Mrocket = false;
  static inline bool Hrocket = false;

  Ref<SceneObject> easyRocketMisile;
  Ref<SceneObject> easyAirToAir;
  Ref<SceneObject> MediumRocketMisile;
  Ref<SceneObject> MediumAirToAir;
  Ref<SceneObject> hardRocketMisile;
  Ref<SceneObject> hardAirToAir;

  void Update() override;

  // The flags down, as at the start of a run.
  static void ResetClassState();

 private:
  void ShowOnly(int set);
};

}  // namespace sky
