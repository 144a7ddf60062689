/*
 * Checks once, at scene start, whether the chosen mission has an environment scene, and shows the
 * panel if it has none. From then on the back key or the panel's button leads to BackToMenu.
 */
#include "game/classic_gui/loading_fallback.h"

#include "game/classic_gui/classic_entry.h"
#include "game/frontend/load_scene.h"
#include "game/state/global_engine.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky {

void LoadingFallback::Start() {
  const bool stuck = LoadScene::EnvironmentOf(GlobalEngine::currentScene).empty();
  if (panel) panel->SetActive(stuck);
}

void LoadingFallback::Update() {
  // The panel is tested first, so the back key is not taken while the panel is hidden.
  if (panel && panel->activeSelf() && Input::TakeBack()) BackToMenu();
}

void LoadingFallback::BackToMenu() {
  ClassicEntry::reopen = true;  // back on the classic screens
  Time::SetTimeScale(1);
  if (menuLoader) menuLoader->SetActive(true);
}

void LoadingFallback::Describe(TypeInfo<LoadingFallback>& t) {
  t.Field("panel", &LoadingFallback::panel)
      .Field("menuLoader", &LoadingFallback::menuLoader)
      .Method("BackToMenu", &LoadingFallback::BackToMenu);
}

}  // namespace sky
