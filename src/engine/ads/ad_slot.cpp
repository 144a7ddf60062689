/*
 * Tracks the enabled banner slots in one shared list, which OnEnable and OnDisable keep up to
 * date. Find searches it from the newest end and compares each slot's position text, parsed afresh
 * on every call.
 */
#include "engine/ads/ad_slot.h"

#include <algorithm>
#include <vector>

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// The order must match the values of AdPosition, because ParsePosition casts the index found here
// straight to the enum.
constexpr std::string_view kNames[kAdPositionCount] = {
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};

// The slots switched on, oldest first; a slot gone with its world drops out by itself.
std::vector<Ref<AdSlot>>& Slots() {
  static std::vector<Ref<AdSlot>> slots;
  std::erase_if(slots, [](const Ref<AdSlot>& slot) { return !slot; });
  return slots;
}

}  // namespace

std::optional<AdPosition> AdSlot::ParsePosition(std::string_view name) {
  for (int i = 0; i < kAdPositionCount; ++i)
    if (kNames[i] == name) return static_cast<AdPosition>(i);
  return std::nullopt;
}

void AdSlot::OnEnable() {
  if (!ParsePosition(position))
    LogError("AdSlot on " + gameObject().name() + ": no banner position \"" + position + "\"");
  // A slot with an unknown name is still listed, but its parsed position is empty and so equals
  // none that Find is asked for.
  Slots().emplace_back(this);
}

void AdSlot::OnDisable() {
  std::erase_if(Slots(), [this](const Ref<AdSlot>& slot) { return slot.get() == this; });
}

AdSlot* AdSlot::Find(AdPosition where) {
  const auto& slots = Slots();
  for (auto it = slots.rbegin(); it != slots.rend(); ++it) {
    AdSlot* slot = it->get();
    if (slot->isActiveAndEnabled() && ParsePosition(slot->position) == where) return slot;
  }
  return nullptr;
}

void AdSlot::Describe(TypeInfo<AdSlot>& t) {
  t.Field("position", &AdSlot::position);
}

}  // namespace sky
