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
  using Limits = std::numeric_limits<int>;
  const int64_t sum = int64_t{Prefs::GetInt(key)} + amount;
  const int64_t kept = std::clamp<int64_t>(sum, Limits::min(), Limits::max());
  Prefs::SetInt(key, static_cast<int>(kept));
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

}  // namespace sky::Wallet
