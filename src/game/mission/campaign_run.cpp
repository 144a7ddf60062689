/*
 * Plays the campaign through the game's own buttons, a step at each call of Over(). In scene 0,
 * InMenu opens the right list and picks fight next_; in other scenes InFight closes the briefing,
 * engages the autopilot, waits for a result and presses "Next". A press usually ends the call with
 * false, so the game can react before the screen is looked at again. The handles flown_ and ended_
 * keep a fight from being started or counted twice.
 */
#include "game/mission/campaign_run.h"

#include <cstdio>
#include <variant>

#include "game/mission/mission_run.h"
#include "game/state/mission_stats.h"
#include "game/state/prefs_keys.h"
#include "platform/math.h"
#include "platform/prefs.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/ui.h"

namespace sky {
namespace {

// Longest a fight may take before the run gives up on it.
constexpr double kLongestFight = 30 * 60;

// Null when the field holds no handle, or when its handle resolves to something other than a scene
// object.
SceneObject* ObjectField(const Component& c, std::string_view field) {
  const Value value = ReadField(c, field);
  const auto* h = std::get_if<Handle>(&value.v);
  return h ? dynamic_cast<SceneObject*>(Object::Resolve(*h)) : nullptr;
}

Component* ObjectFieldComponent(const Component& c, std::string_view field) {
  const Value value = ReadField(c, field);
  const auto* h = std::get_if<Handle>(&value.v);
  return h ? dynamic_cast<Component*>(Object::Resolve(*h)) : nullptr;
}

bool Showing(const SceneObject* o) {
  return o && o->activeInHierarchy();
}

// The button of that name somewhere under an object.
Button* ButtonUnder(const SceneObject* root, std::string_view name) {
  if (!root) return nullptr;
  for (SceneObject* child : root->transform().children()) {
    // Depth first: an object that has the name but no Button does not end the search, which goes
    // on among its children.
    if (child->name() == name)
      if (auto* b = child->GetComponent<Button>()) return b;
    if (Button* b = ButtonUnder(child, name)) return b;
  }
  return nullptr;
}

}  // namespace

std::string CampaignRun::Name(int fight) {
  return fight < kMissions ? "mission " + std::to_string(fight)
                           : "boss fight " + std::to_string(fight - kMissions);
}

bool CampaignRun::Over() {
  if (over_) return true;
  // An ad card holds the game until it is closed, as a player closes it once its countdown has
  // run out.
  for (Component* card : FindComponentsOfType("AdCard")) {
    // The call ends here whether or not a button was found, so nothing behind the card is pressed
    // while it exists.
    if (auto* close = dynamic_cast<Button*>(ObjectFieldComponent(*card, "closeButton")))
      close->Click();
    return false;
  }
  if (Scenes::activeIndex() == 0) {
    const std::vector<Component*> menus = FindComponentsOfType("MainMenuManager");
    if (!menus.empty()) over_ = InMenu(*menus.front());
  } else if (Component* controller = MissionRun::Controller()) {
    over_ = InFight(*controller);
  }
  return over_;
}

bool CampaignRun::InMenu(Component& menu) {
  if (Showing(ObjectField(menu, "Loading"))) return false;  // on its way to the fight
  const bool boss = next_ >= kMissions;
  SceneObject* list = ObjectField(menu, boss ? "BossPanal" : "LevelSelection");
  if (!Showing(list)) {
    // The main page's button of the list; a return with "Next" opens the list by itself.
    if (Button* page = ButtonUnder(ObjectField(menu, "MainMenu"), boss ? "Boss" : "Missions"))
      page->Click();
    return false;
  }
  // Boss buttons carry the running number too: the first boss fight is looked up as "20", though
  // Name(20) prints "boss fight 0".
  Button* fight = ButtonUnder(list, std::to_string(next_));
  if (!fight || !fight->interactable) {
    *out_ << Name(next_) << " is locked (" << Prefs::GetInt(keys::LevelsUnlocked)
          << " unlocked)\n";
    return true;
  }
  // With seed 100, fight 3 starts from 103 however many numbers the menu has drawn before.
  Random::Shared().Seed(seed_ + static_cast<uint64_t>(next_));
  fight->Click();
  return false;
}

bool CampaignRun::InFight(Component& controller) {
  const bool won = MissionRun::Flag(controller, "isComp");
  const bool lost = MissionRun::Flag(controller, "isFail");
  if (flown_ != controller.handle()) {
    // A new fight: its briefing waits for "OK" (a fight won the moment it loads is shown so).
    if (MissionRun::Flag(controller, "Starttimer")) return false;
    Button* ok = ButtonUnder(ObjectField(controller, "InstructionPanal"), "OK");
    if (!ok) {
      *out_ << Name(next_) << ": no OK button on the briefing\n";
      return true;
    }
    ok->Click();
    // Until the clock runs, flown_ stays unset, so the next call tries "OK" again.
    if (!MissionRun::Flag(controller, "Starttimer")) return false;
    MissionRun::Engage(controller, human_);
    flown_ = controller.handle();
    return false;
  }
  const double played = MissionRun::Played(controller);
  // Tested before the outcome: isComp stays set while the old scene is still up, and the win would
  // be counted again at each call.
  if (ended_ == controller.handle()) return false;  // on its way back to the menu
  // An undecided fight is given up past 30 * 60 = 1800 s; like a loss, it ends the run without
  // raising won_.
  if (lost || (!won && played > kLongestFight)) {
    Line(lost ? "lost" : "unfinished", played);
    return true;
  }
  if (!won) return false;
  Line("won", played);
  ++won_;
  ended_ = controller.handle();
  // After fight 24 this makes 25 = 20 + 5, and the run ends without "Next". From here on, the
  // fight just won is next_ - 1.
  if (++next_ == kMissions + kBossFights) return true;
  Button* next = ButtonUnder(ObjectField(controller, "LevelComplete"), "Next");
  if (!next) {
    *out_ << Name(next_ - 1) << ": no Next button on the complete panel\n";
    return true;
  }
  next->Click();
  return false;
}

// Must run before "Next" is pressed: the next fight's Awake resets the mission totals that are
// added up here.
void CampaignRun::Line(const std::string& outcome, double played) {
  const MissionStats::Totals& t = MissionStats::totals();
  const int reward = Prefs::GetInt(keys::Reward);
  played_ += played;
  reward_ += reward;
  shots_ += t.shots;
  hits_ += t.hits;
  kills_ += t.kills;
  char line[128];
  std::snprintf(line, sizeof line, "%s %s after %.1f s, Reward %d; ", Name(next_).c_str(),
                outcome.c_str(), played, reward);
  *out_ << line << MissionStats::Summary() << std::endl;
}

// Accuracy is rounded down, 45 hits of 70 shots giving 4500 / 70 = 64, and is 0 without shots. A
// run that stopped at a locked or unfinished fight also reads "lost".
std::string CampaignRun::Summary(double wallSeconds) const {
  char line[256];
  std::snprintf(line, sizeof line,
                "campaign %s: %d of %d fights, %.1f s of play, Reward %d, shots %d, hits %d, "
                "accuracy %d%%, kills %d (%.1f s simulated, %.3f s wall)",
                AllWon() ? "won" : "lost", won_, kMissions + kBossFights, played_, reward_, shots_,
                hits_, shots_ > 0 ? hits_ * 100 / shots_ : 0, kills_, Time::time(), wallSeconds);
  return line;
}

}  // namespace sky
