#pragma once

#include <string>

#include "game/frontend/store_link.h"
#include "platform/scene.h"

namespace sky {

// The settings panel: on/off buttons for sound and music, both acting on the scene's
// background sound, and two links to the application store. Nothing is stored; the switches
// last as long as the scene.
class soundsystem : public Behaviour {
  SKY_COMPONENT(soundsystem)
 public:
  Ref<SceneObject> bgsound;   // plays the background sound
  Ref<SceneObject> soundon;   // shown while sound is on
  Ref<SceneObject> soundoff;  // shown while sound is off
  Ref<SceneObject> musicon;
  Ref<SceneObject> musicoff;
  // Where the links lead: the store, this game's identifier and its maker's.
  std::string storeAddress = std::string(StoreLink::kDefaultStore);
  std::string appId;
  std::string developerId;

  // The switches' buttons: the "off" button turns sound back on, the "on" button turns it off.
  void soundsystemoff();
  void soundsystemonn();
  void musicsystemoff();
  void musicsystemonn();
  // The maker's other games, and this game's page to rate it.
  void moreaps();
  void Rateus();
};

}  // namespace sky
