#pragma once

#include "platform/scene.h"

namespace sky {

// The classic loading scene's way back: when the chosen mission has no environment scene to
// load, the loading screen stays, and this shows a panel whose button (or the back key) goes
// back to the menu through the scene's menu loader.
class LoadingFallback : public Behaviour {
  SKY_COMPONENT(LoadingFallback)
 public:
  Ref<SceneObject> panel;       // "no such mission" with its button
  Ref<SceneObject> menuLoader;  // switched on to load the menu

  void Start() override;
  void Update() override;

  void BackToMenu();
};

}  // namespace sky
