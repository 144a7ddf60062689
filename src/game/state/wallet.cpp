/*
 * Keeps three integer balances in Prefs with no copy of its own, so each read returns what the
 * store holds at that moment.
 */
#include "game/state/wallet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "game/state/prefs_keys.h"
#include "platform/prefs.h"

namespace sky::Wallet {
namespace {

void Add(std::string_view key, int amount) {
  Prefs::SetInt(key, SaturatingSum(Prefs::GetInt(key), amount));
}

}  // namespace

int coins() {
  return Prefs::GetInt(keys::Coin);
}
int diamonds() {
  return Prefs::GetInt(keys::Dia);
}
int reward() {
  return Prefs::GetInt(keys::Reward);
}

void AddCoins(int amount) {
  Add(keys::Coin, amount);
}
void AddDiamonds(int amount) {
  Add(keys::Dia, amount);
}
void AddReward(int amount) {
  Add(keys::Reward, amount);
}
void ClearReward() {
  Prefs::SetInt(keys::Reward, 0);
}

int SaturatingSum(int a, int b) {
  using Limits = std::numeric_limits<int>;
  // Widening one operand makes the addition 64-bit, so it cannot overflow before the clamp:
  // 2147483647 + 1 gives 2147483648, which is clamped to 2147483647.
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, Limits::min(), Limits::max()));
}

}  // namespace sky::Wallet
