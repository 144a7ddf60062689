/*
 * Turns three class-wide flags into the visible pair of weapon buttons, checking them on every
 * update. A raised flag switches its own pair on and the other two off. The flags are static and
 * outlive any one scene object, so a reset function is registered to clear them.
 */
#include "game/mission/ui_manager.h"

#include "game/state/class_state.h"
#include "platform/reflect.h"

namespace sky {

void UImanager::Update() {
  // Separate tests rather than else-ifs: with erocket and Hrocket both up, set 0 is shown and then
  // set 2 replaces it within the same update.
  if (erocket) ShowOnly(0);
  if (Mrocket) ShowOnly(1);
  if (Hrocket) ShowOnly(2);
}

void UImanager::ShowOnly(int set) {
  const Ref<SceneObject>* pairs[3][2] = {{&easyRocketMisile, &easyAirToAir},
                                         {&MediumRocketMisile, &MediumAirToAir},
                                         {&hardRocketMisile, &hardAirToAir}};
  // Empty references are skipped, so a scene may leave some buttons unassigned.
  for (int i = 0; i < 3; ++i)
    for (const Ref<SceneObject>* button : pairs[i])
      if (*button) (*button)->SetActive(i == set);
}

// These go back to a fresh run's values with the rest of the game's.
[[maybe_unused]] const bool kUImanagerResets = ClassState::Add(&UImanager::ResetClassState);

// Lowers the flags without touching the buttons; a pair already shown stays until a flag is raised
// again.
void UImanager::ResetClassState() {
  instance.reset();
  erocket = false;
  Mrocket = false;
  Hrocket = false;
}

void UImanager::Describe(TypeInfo<UImanager>& t) {
  t.Field("easyRocketMisile", &UImanager::easyRocketMisile)
      .Field("easyAirToAir", &UImanager::easyAirToAir)
      .Field("MediumRocketMisile", &UImanager::MediumRocketMisile)
      .Field("MediumAirToAir", &UImanager::MediumAirToAir)
      .Field("hardRocketMisile", &UImanager::hardRocketMisile)
      .Field("hardAirToAir", &UImanager::hardAirToAir)
      .ClassField("erocket", &UImanager::erocket)
      .ClassField("Mrocket", &UImanager::Mrocket)
      .ClassField("Hrocket", &UImanager::Hrocket);
}

}  // namespace sky
