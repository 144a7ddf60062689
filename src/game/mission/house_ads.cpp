/*
 * Chooses the next of the game's own ads by turn, from the given content and the stored progress.
 * The helicopter and next-fight choosers answer with nothing when their ad does not apply, and the
 * tip then takes the turn. The caller keeps the tip counter between calls.
 */
#include "game/mission/house_ads.h"

#include <optional>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"

namespace sky {
namespace {

const Color kTipColour{0.35f, 0.78f, 0.72f, 1};
const Color kHeliColour{0.92f, 0.48f, 0.2f, 1};
const Color kFightColour{0.45f, 0.65f, 0.98f, 1};

std::optional<HouseAd> Helicopter(const HouseAds::Content& c) {
  if (c.heliName.empty()) return std::nullopt;
  // Any stored value but the unlocked one, a missing one included, counts as still locked, and
  // this is settled before the purchase is looked at.
  if (Prefs::GetString(keys::HeliKey(c.heliIndex)) != keys::kUnlocked)
    return HouseAd{c.heliName, c.heliLocked, kHeliColour};
  if (Prefs::GetInt(keys::PurchaseKey(c.heliPaint)) != 0) return std::nullopt;  // bought
  std::string text = c.heliForSale;
  // Replaces the first "{price}", 7 characters long; a text without it is used as it stands.
  if (const auto at = text.find("{price}"); at != std::string::npos)
    text.replace(at, 7, std::to_string(c.heliPrice));
  return HouseAd{c.heliName, text, kHeliColour};
}

std::optional<HouseAd> NextFight(const HouseAds::Content& c) {
  // The newest open fight is the one to win next.
  const int next = Prefs::GetInt(keys::LevelsUnlocked);
  // An index past the last fight means the campaign is done. With 20 missions, 4 gives "NEXT:
  // MISSION 5" and 20 gives "NEXT: BOSS FIGHT 1".
  if (next < 0 || next >= static_cast<int>(c.fights.size())) return std::nullopt;
  const std::string headline =
      next < c.missions ? "NEXT: MISSION " + std::to_string(next + 1)
                        : "NEXT: BOSS FIGHT " + std::to_string(next - c.missions + 1);
  return HouseAd{headline, c.fights[static_cast<size_t>(next)], kFightColour};
}

}  // namespace

HouseAd HouseAds::Pick(const Content& content, int turn, int& tipsShown) {
  if (turn < 0) turn = 0;
  std::optional<HouseAd> ad;
  if (turn % 3 == 1) ad = Helicopter(content);
  if (turn % 3 == 2) ad = NextFight(content);
  if (ad) return *ad;
  if (content.tips.empty()) return {};
  // The remainder wraps the counter: with 3 tips and 3 shown, tip 0 comes again and the counter
  // becomes 1. A negative counter starts at 0, since the cast would make it a huge index.
  const size_t tip = static_cast<size_t>(tipsShown < 0 ? 0 : tipsShown) % content.tips.size();
  tipsShown = static_cast<int>(tip) + 1;
  return {"TIP", content.tips[tip], kTipColour};
}

}  // namespace sky
