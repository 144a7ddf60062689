#pragma once

#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// On a mission or boss button of the menu: the button may be pressed once the stored progress
// has reached the number in the button's own name. Mission buttons are named 0 to 19, boss
// buttons 20 and up. A locked button looks it (its label dimmed, a padlock in its top right corner),
// and a click on it puts why in the list's `why` line for a few seconds.
class LevelUnlock : public Behaviour {
  SKY_COMPONENT(LevelUnlock)
 public:
  std::string nam;   // the button's object name
  int levelnum = 0;  // that name as a number
  Ref<Text> why;     // the list's line that says why a locked button does not start
  // "{n}" stands for the number of the fight to win first, counted from 1 as the list shows it.
  std::string lockedText = "Locked: win mission {n} to open it.";
  float whySeconds = 4;  // real seconds the reason stays

  void Start() override;
  void Update() override;
  void OnDisable() override;
  // The click on a locked button.
  void SayWhy();

  bool locked() const { return locked_; }

 private:
  void ShowLocked();
  void PutBack();

  bool locked_ = false;
  std::string usual_;  // what the `why` line said before
  std::string said_;
  double until_ = -1;
};

}  // namespace sky
