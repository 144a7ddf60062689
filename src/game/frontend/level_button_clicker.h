#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// A level button of the classic campaigns that loads its scene by name: it lights up under the
// pointer, clicks when sound effects are wanted, remembers the level and shows the busy
// indicator while the scene loads.
class LevelButtonClicker : public Behaviour {
  SKY_COMPONENT(LevelButtonClicker)
 public:
  int loadcampaign = 1;   // 1 and 2 pick the campaign scenes "Level1" and "Level2"
  std::string levelname;  // the scene to load
  int loadlevel = 0;      // stored as "currentLevel" before loading
  Sprite bgnormalTex;
  Sprite bghoverTex;
  AudioClip btnClick;

  void Start() override;
  void OnMouseEnter() override;
  void OnMouseExit() override;

  // The button's press.
  void LoadLevel();

 private:
  void ShowPicture(const Sprite& picture);
};

}  // namespace sky
