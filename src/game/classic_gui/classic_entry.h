#pragma once

#include "platform/scene.h"

namespace sky {

// The main menu's door to the classic campaign. "Classic" switches the classic screens on over
// the menu page (their controller starts then, frozen behind its opening panel); "Back" on the
// classic main panel switches them off again and sets the game running, so the menu page and
// its delayed scene changes work as before. A player coming back from a classic mission lands
// on the classic screens again.
class ClassicEntry : public Behaviour {
  SKY_COMPONENT(ClassicEntry)
 public:
  Ref<SceneObject> classic;  // the object that carries the classic controller, inactive at first
  Ref<SceneObject> menu;     // the menu page the classic screens stand in for

  // Set while the player is in the classic campaign; the next menu opens its screens.
  static inline bool reopen = false;

  void Start() override;

  void Open();
  void Close();
};

}  // namespace sky
