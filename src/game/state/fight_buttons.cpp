#include "game/state/fight_buttons.h"

#include <utility>

#include "game/state/class_state.h"

namespace sky {
namespace {

FightButtons::Handler& Current() {
  static FightButtons::Handler handler;
  return handler;
}

}  // namespace

void FightButtons::Open(Handler handler) {
  Current() = std::move(handler);
}

void FightButtons::Press(std::string_view id) {
  // A copy: the press may end the fight and open the next one.
  if (Handler handler = Current()) handler(std::string(id));
}

[[maybe_unused]] const bool kFightButtonsResets = ClassState::Add(&FightButtons::ResetClassState);

void FightButtons::ResetClassState() {
  Current() = nullptr;
}

}  // namespace sky
