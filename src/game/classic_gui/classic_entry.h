#pragma once

#include <string>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

// The main menu's door to the classic campaign. "Classic" switches the classic screens on over
// the menu page (their controller starts then, frozen behind its opening panel); "Back" on the
// classic main panel switches them off again and sets the game running, so the menu page and
// its delayed scene changes work as before. A player coming back from a classic mission lands
// on the classic screens again. The screens are made from their template the first time they
// open, so a menu nobody takes them from carries none of them; a button of theirs without a
// target is one of the classic controller's own, or else one of this door's.
class ClassicEntry : public Behaviour {
  SKY_COMPONENT(ClassicEntry)
 public:
  Ref<SceneObject> classic;  // the object that carries the classic controller, once made
  Template screens;          // what it is made from
  Ref<SceneObject> parent;   // where it goes ("UI Root")
  Ref<SceneObject> menu;     // the menu page the classic screens stand in for

  // Set while the player is in the classic campaign; the next menu opens its screens.
  static inline bool reopen = false;

  void Start() override;

  void Open();
  void Close();

 private:
  void Make();
  static bool Has(const SceneObject& object, const std::string& method);
};

}  // namespace sky
