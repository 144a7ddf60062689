#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace sky {

// How the mission is going, kept once for the whole game: the shots the gunship fired, the hits
// its rounds landed, the kills with their rewards, the hits it took and from where. The weapons
// and the units count into it, the HUD shows what just happened, the result panel and the
// mission run's summary print the totals. A mission starts it afresh.
namespace MissionStats {

// A moment the HUD shows for a while: a hit landed, a kill, a hit taken.
struct Event {
  double time = 0;   // game clock
  Vec3 where;        // the unit hit or killed; for a hit taken, where the shot came from
  int reward = 0;    // of a kill
  std::string what;  // the unit's name
};

struct Totals {
  int shots = 0;  // projectiles the gunship launched
  int hits = 0;   // of them that struck an enemy
  int kills = 0;
  int reward = 0;  // earned by the kills
  int hitsTaken = 0;
  double startTime = 0;  // game clock when the mission clock started
  bool running = false;
};

// Back to nothing at the game clock `now`; the mission clock starts with Start.
void Reset();
void Start(double now);
const Totals& totals();
// Whole per cent of the shots that hit, 0 without shots.
int Accuracy();
// Whole per cent of the gunship's full health it has left.
int HealthLeft();

void AddShot(int projectiles = 1);
void AddHit(Vec3 where, double now);
void AddKill(const std::string& unit, int reward, Vec3 where, double now);
void AddHitTaken(Vec3 from, double now);

// The latest of each kind, newest last; only the last few are kept.
const std::vector<Event>& hits();
const std::vector<Event>& kills();
const std::vector<Event>& hitsTaken();

// "shots 40, hits 22, accuracy 55%, kills 4, reward 300, health left 80%"
std::string Summary();

}  // namespace MissionStats

}  // namespace sky
