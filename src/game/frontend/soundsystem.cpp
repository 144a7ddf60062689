/*
 * Switches the background sound object and the on/off buttons by showing and hiding scene objects,
 * and opens the two store links. The sound pair and the music pair share bgsound, so the last
 * press of either decides whether it plays, whatever the other pair shows.
 */
#include "game/frontend/soundsystem.h"

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

// Hides the "off" button just pressed and shows its "on" partner, so one of the two is left to
// press.
void soundsystem::soundsystemoff() {
  SetActive(soundoff, false);
  SetActive(soundon, true);
  SetActive(bgsound, true);
}

void soundsystem::soundsystemonn() {
  SetActive(soundoff, true);
  SetActive(soundon, false);
  SetActive(bgsound, false);
}

// The same swap on the music buttons; the sound buttons keep their state.
void soundsystem::musicsystemoff() {
  SetActive(musicoff, false);
  SetActive(musicon, true);
  SetActive(bgsound, true);
}

void soundsystem::musicsystemonn() {
  SetActive(musicoff, true);
  SetActive(musicon, false);
  SetActive(bgsound, false);
}

void soundsystem::moreaps() {
  Log("More button Pressed");
  StoreLink::OpenDeveloperPage(storeAddress, developerId);
}

void soundsystem::Rateus() {
  Log("Rate button Pressed");
  StoreLink::OpenAppPage(storeAddress, appId);
}

// The scene's buttons call these methods by their strings, odd spellings included.
void soundsystem::Describe(TypeInfo<soundsystem>& t) {
  t.Field("bgsound", &soundsystem::bgsound)
      .Field("soundon", &soundsystem::soundon)
      .Field("soundoff", &soundsystem::soundoff)
      .Field("musicon", &soundsystem::musicon)
      .Field("musicoff", &soundsystem::musicoff)
      .Field("storeAddress", &soundsystem::storeAddress)
      .Field("appId", &soundsystem::appId)
      .Field("developerId", &soundsystem::developerId)
      .Method("soundsystemoff", &soundsystem::soundsystemoff)
      .Method("soundsystemonn", &soundsystem::soundsystemonn)
      .Method("musicsystemoff", &soundsystem::musicsystemoff)
      .Method("musicsystemonn", &soundsystem::musicsystemonn)
      .Method("moreaps", &soundsystem::moreaps)
      .Method("Rateus", &soundsystem::Rateus);
}

}  // namespace sky
