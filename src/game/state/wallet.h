#pragma once

namespace sky {

// The coin wallet ("Coin"), the diamonds ("Dia") and the running mission's kill rewards
// ("Reward"), kept in the stored progress. Every change is a read-modify-write of the store at
// the moment of the event; a sum stops at the ends of the int range instead of wrapping round.
// Labels read the store themselves when they redraw.
namespace Wallet {
int coins();
int diamonds();
int reward();
// Negative amounts spend.
void AddCoins(int amount);
void AddDiamonds(int amount);
void AddReward(int amount);
// A mission starts earning from nothing.
void ClearReward();
// a + b, stopped at the ends of the int range: every sum of coins or rewards goes through it.
int SaturatingSum(int a, int b);
}  // namespace Wallet

}  // namespace sky
