/*
 * Requests the menu scene as soon as it starts, and exposes no fields.
 */
#include "game/frontend/load_main_menu.h"

#include "platform/reflect.h"
#include "platform/scenes.h"

namespace sky {

void LoadMainMenu::Start() {
  Scenes::Load("main menu");
}

void LoadMainMenu::Describe(TypeInfo<LoadMainMenu>&) {}

}  // namespace sky
