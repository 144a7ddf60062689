/*
 * Flies one fight without a player, reaching its controller through reflected fields and methods.
 * The calls have an order: the level is chosen before the scene loads, the refusal is asked once
 * the scene stands, the end is polled after each frame, and the summary comes last. The controller
 * is looked up anew on each of these calls after the choice, so no pointer to it is kept between
 * frames.
 */
#include "game/mission/mission_run.h"

#include <cstdio>
#include <string_view>
#include <variant>
#include <vector>

#include "game/state/chosen_level.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"

namespace sky {
namespace {

// Whether a fight's content holds something to fight, switched on or not.
bool HoldsEnemy(const SceneObject& content) {
  // Walks the content's tree with a stack of its own instead of recursion, starting at the root,
  // and stops at the first tagged object.
  std::vector<const SceneObject*> open{&content};
  while (!open.empty()) {
    const SceneObject* o = open.back();
    open.pop_back();
    if (o->CompareTag("Enemy") || o->CompareTag("AirEnemy")) return true;
    for (const SceneObject* child : o->transform().children()) open.push_back(child);
  }
  return false;
}

}  // namespace

Component* MissionRun::Controller() {
  // The mission controller is looked for first; of several of one type the first found is taken.
  for (const char* type : {"GameManager", "BossGameManager"}) {
    const std::vector<Component*> found = FindComponentsOfType(type);
    if (!found.empty()) return found.front();
  }
  return nullptr;
}

bool MissionRun::Flag(const Component& controller, std::string_view field) {
  const Value value = ReadField(controller, field);
  // A value that is not a bool reads as false.
  const auto* b = std::get_if<bool>(&value.v);
  return b && *b;
}

// Follows the controller's "Player" field to the gunship and then to the pilot component. If a
// step finds nothing, the call ends quietly and no pilot is engaged.
void MissionRun::Engage(const Component& controller, bool human) {
  const Value player = ReadField(controller, "Player");
  if (const Handle* h = std::get_if<Handle>(&player.v))
    if (auto* gunship = dynamic_cast<SceneObject*>(Object::Resolve(*h)))
      if (Component* pilot = FindComponent(*gunship, human ? "HumanPilot" : "Autopilot"))
        CallMethod(*pilot, "Engage");
}

double MissionRun::Played(const Component& controller) {
  // Before the clock runs its start time means nothing, so the answer is 0. Later, a start at 3.0
  // and a present time of 148.2 give 145.2.
  if (!Flag(controller, "Starttimer")) return 0;
  return Time::time() - ReadField(controller, "Starttime").number();
}

void MissionRun::Choose() const {
  ChosenLevel::Level_No = level_;
}

// The checks go from the outside in: a controller in the scene, then a content object at the
// level's index, then an enemy within it. The first that fails gives the reason; no value means
// the run can go on.
std::optional<std::string> MissionRun::Refusal() const {
  const std::string kind = boss_ ? "boss fight" : "mission";
  const std::string name = kind + " " + std::to_string(level_);
  const Component* mission = Controller();
  if (!mission) return name + ": the scene has no " + kind + " controller";
  const Value levels = ReadField(*mission, "Levels");
  const Value::List* list = levels.list();
  const size_t count = list ? list->size() : 0;
  const SceneObject* content = nullptr;
  // The sign is tested before the cast, since a negative level would turn into a huge index.
  if (level_ >= 0 && static_cast<size_t>(level_) < count)
    if (const Handle* h = std::get_if<Handle>(&(*list)[static_cast<size_t>(level_)].v))
      content = dynamic_cast<SceneObject*>(Object::Resolve(*h));
  if (!content)
    return "there is no " + name + " (the " + kind + "s are 0 to " +
           std::to_string(static_cast<int>(count) - 1) + ")";
  if (!HoldsEnemy(*content)) return name + " has no content yet: no enemy to fight";
  return std::nullopt;
}

bool MissionRun::Over() const {
  Component* mission = Controller();
  if (!mission) return false;
  // This poll also acts: with the clock stopped and the fight neither won nor lost, it presses
  // "OK" and engages the pilot if asked. It does so on every frame that finds this state.
  if (!Flag(*mission, "Starttimer") && !Flag(*mission, "isComp") && !Flag(*mission, "isFail")) {
    CallMethod(*mission, "GamePlayFun", "OK");
    if (autopilot_) Engage(*mission, human_);
  }
  // The flags are read again, so a change made by the press above counts in the same frame.
  return Flag(*mission, "isComp") || Flag(*mission, "isFail");
}

std::string MissionRun::Summary(double wallSeconds) const {
  const Component* mission = Controller();
  // A win is tested before a loss, so a fight with both flags set is told as won.
  const char* outcome = !mission                    ? "not found"
                        : Flag(*mission, "isComp") ? "won"
                        : Flag(*mission, "isFail") ? "lost"
                                                   : "unfinished";
  const double played = mission ? Played(*mission) : 0;
  char line[256];
  // The length limit cuts a line too long for the buffer instead of writing past it.
  std::snprintf(line, sizeof line, "%s %d %s after %.1f s, Reward %d (%.1f s simulated, %.3f s wall)",
                boss_ ? "boss fight" : "mission", level_, outcome, played,
                Prefs::GetInt(keys::Reward), Time::time(), wallSeconds);
  // The counters the result panel shows, on a line of their own.
  return std::string(line) + "\n  " + MissionStats::Summary();
}

}  // namespace sky
