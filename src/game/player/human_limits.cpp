#include "game/player/human_limits.h"

#include "platform/input.h"

namespace sky {

bool HumanHands::Want(Key key, bool down, double now) {
  if (held_[key] == down) return false;
  if (touched_[key] && now - changed_[key] < keyInterval_) return false;
  Set(key, down, now);
  return true;
}

void HumanHands::ReleaseAll(double now) {
  // Letting go is not a tap: every held key comes up at once.
  for (int k = 0; k < kKeys; ++k)
    if (held_[k]) Set(static_cast<Key>(k), false, now);
}

void HumanHands::Set(Key key, bool down, double now) {
  held_[key] = down;
  changed_[key] = now;
  touched_[key] = true;
  if (!names_[key].empty()) Input::PressKey(names_[key], down);
  if (log_.size() >= kLogSize) log_.erase(log_.begin());
  log_.push_back({now, key, down});
}

}  // namespace sky
