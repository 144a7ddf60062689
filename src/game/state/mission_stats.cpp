/*
 * Counts what happens in a mission and keeps the latest events for display. The Add functions
 * raise the totals, and those given a position also file an event; the percentages and the summary
 * are worked out on demand. Start sets only the time and the running flag, so earlier counts
 * remain unless Reset comes first.
 */
#include "game/state/mission_stats.h"

#include <algorithm>
#include <cmath>

#include "game/state/global_game_state.h"
#include "game/state/wallet.h"

namespace sky::MissionStats {
namespace {

constexpr size_t kKept = 8;

struct State {
  Totals totals;
  std::vector<Event> hits, kills, taken;
};

State& S() {
  static State s;
  return s;
}

void Keep(std::vector<Event>& list, Event e) {
  // The oldest event is at the front, so a ninth pushes out the first; the totals still count it.
  if (list.size() >= kKept) list.erase(list.begin());
  list.push_back(std::move(e));
}

}  // namespace

void Reset() {
  S() = State{};
}

void Start(double now) {
  S().totals.startTime = now;
  S().totals.running = true;
}

const Totals& totals() {
  return S().totals;
}

int Accuracy() {
  const Totals& t = S().totals;
  if (t.shots <= 0) return 0;
  // 3 hits from 8 shots are 37.5, rounded to 38. Hits beyond the number of shots are cut off, so
  // the result never passes 100.
  return static_cast<int>(std::lround(100.0 * std::min(t.hits, t.shots) / t.shots));
}

int HealthLeft() {
  if (GlobalGameState::maxHealth <= 0) return 0;
  const float share = Mathf::Clamp01(GlobalGameState::myhealth / GlobalGameState::maxHealth);
  // Rounding can show 0 while the gunship lives: 1 of 1000 is 0.1 percent.
  return static_cast<int>(std::lround(100 * share));
}

void AddShot(int projectiles) {
  S().totals.shots += projectiles;
}

void AddHit(Vec3 where, double now) {
  ++S().totals.hits;
  Keep(S().hits, {now, where, 0, {}});
}

void AddKill(const std::string& unit, int reward, Vec3 where, double now) {
  ++S().totals.kills;
  S().totals.reward = Wallet::SaturatingSum(S().totals.reward, reward);
  Keep(S().kills, {now, where, reward, unit});
}

void AddHitTaken(Vec3 from, double now) {
  ++S().totals.hitsTaken;
  Keep(S().taken, {now, from, 0, {}});
}

const std::vector<Event>& hits() {
  return S().hits;
}
const std::vector<Event>& kills() {
  return S().kills;
}
const std::vector<Event>& hitsTaken() {
  return S().taken;
}

std::string Summary() {
  const Totals& t = S().totals;
  return "shots " + std::to_string(t.shots) + ", hits " + std::to_string(t.hits) + ", accuracy " +
         std::to_string(Accuracy()) + "%, kills " + std::to_string(t.kills) + ", reward " +
         std::to_string(t.reward) + ", health left " + std::to_string(HealthLeft()) + "%";
}

}  // namespace sky::MissionStats
