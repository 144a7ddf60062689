/*
 * Records a boss fight's win as its panel opens, then shows the ads: boss fight 0 counts as number
 * 20.
 */
#include "game/mission/lllllll.h"

#include "game/mission/panel_steps.h"
#include "game/state/chosen_level.h"
#include "platform/reflect.h"

namespace sky {

void LLLLLLL::OnEnable() {
  panel_steps::RecordWin(ChosenLevel::Level_No, 20);
  panel_steps::OpenAds(true);
}

void LLLLLLL::OnDisable() {
  panel_steps::CloseAds();
}

void LLLLLLL::Describe(TypeInfo<LLLLLLL>&) {}

}  // namespace sky
