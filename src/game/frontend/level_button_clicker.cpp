/*
 * Handles the pointer and the press of one level button. Start settles the scene name, the pointer
 * events swap the picture through ShowPicture, and LoadLevel uses that name, so Start has to run
 * before a press.
 */
#include "game/frontend/level_button_clicker.h"

#include "game/state/prefs_keys.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace sky {

// Campaigns 1 and 2 overwrite the name set in the scene; with another number, such as 0, levelname
// stays as it was.
void LevelButtonClicker::Start() {
  if (loadcampaign == 1)
    levelname = "Level1";
  else if (loadcampaign == 2)
    levelname = "Level2";
}

void LevelButtonClicker::OnMouseEnter() {
  ShowPicture(bghoverTex);
}

void LevelButtonClicker::OnMouseExit() {
  ShowPicture(bgnormalTex);
}

void LevelButtonClicker::ShowPicture(const Sprite& picture) {
  if (Image* image = GetComponent<Image>()) image->sprite = picture;
}

void LevelButtonClicker::LoadLevel() {
  if (Prefs::GetInt(keys::soundfx) == 1)
    if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(btnClick);
  // Stored before the load is requested, so that the number is already there when the new scene
  // begins.
  Prefs::SetInt(keys::currentLevel, loadlevel);
  Device::ShowBusyIndicator();
  // A scene the build does not have is never coming: no indicator spins for it.
  if (!Scenes::Load(levelname)) Device::HideBusyIndicator();
}

void LevelButtonClicker::Describe(TypeInfo<LevelButtonClicker>& t) {
  t.Field("loadcampaign", &LevelButtonClicker::loadcampaign)
      .Field("levelname", &LevelButtonClicker::levelname)
      .Field("loadlevel", &LevelButtonClicker::loadlevel)
      .Field("bgnormalTex", &LevelButtonClicker::bgnormalTex)
      .Field("bghoverTex", &LevelButtonClicker::bghoverTex)
      .Field("btnClick", &LevelButtonClicker::btnClick)
      .Method("LoadLevel", &LevelButtonClicker::LoadLevel);
}

}  // namespace sky
