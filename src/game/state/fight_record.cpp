/*
 * Connects fights to the replay layer. Begin describes the new fight and hands over a function
 * that acts on recorded notes, while Button and Pilot write such notes as a prefix and a name.
 * Writer and reader must therefore agree on the text. The class-wide start values go through a
 * separate pair of functions, registered while the program loads.
 */
#include "game/state/fight_record.h"

#include <utility>

#include "game/state/chosen_level.h"
#include "game/state/global_engine.h"
#include "game/state/global_game_state.h"
#include "game/state/prefs_keys.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/replay.h"
#include "platform/runtime.h"

namespace sky {
namespace {

constexpr std::string_view kButton = "button ";
constexpr std::string_view kPilot = "pilot ";

// PutStartValues looks these names up again, so a value has to be added or renamed in both places.
Value::Map StartValues() {
  using G = GlobalGameState;
  return {
      {"maxHealth", G::maxHealth},
      {"myhealth", G::myhealth},
      {"c_bulletCount", G::c_bulletCount},
      {"c_missileCount", G::c_missileCount},
      {"c_guideMissileCount", G::c_guideMissileCount},
      {"Level_No", ChosenLevel::Level_No},
      {"soundEnable", GlobalEngine::soundEnable},
      {"musicEnable", GlobalEngine::musicEnable},
      {"maxLevel", GlobalEngine::maxLevel},
      {"currentScene", GlobalEngine::currentScene},
  };
}

void PutStartValues(const Value::Map& values) {
  using G = GlobalGameState;
  // Names it does not know are passed over, and values absent from the map stay as they are. The
  // two switches change only when the entry really holds a bool.
  for (const auto& [name, value] : values) {
    const auto* b = std::get_if<bool>(&value.v);
    const auto n = value.number();
    const int i = static_cast<int>(n);
    if (name == "maxHealth") G::maxHealth = static_cast<float>(n);
    if (name == "myhealth") G::myhealth = static_cast<float>(n);
    if (name == "c_bulletCount") G::c_bulletCount = i;
    if (name == "c_missileCount") G::c_missileCount = i;
    if (name == "c_guideMissileCount") G::c_guideMissileCount = i;
    if (name == "Level_No") ChosenLevel::Level_No = i;
    if (name == "soundEnable" && b) GlobalEngine::soundEnable = *b;
    if (name == "musicEnable" && b) GlobalEngine::musicEnable = *b;
    if (name == "maxLevel") GlobalEngine::maxLevel = i;
    if (name == "currentScene") GlobalEngine::currentScene = i;
  }
}

// The constant exists only so that its initialiser registers the pair.
[[maybe_unused]] const bool kStartValues = Replay::AddStartValues(&StartValues, &PutStartValues);

}  // namespace

void FightRecord::Begin(std::string kind, int number, const Ref<SceneObject>& gunship,
                        Press press, std::function<double()> seconds) {
  Replay::Fight fight;
  fight.seconds = std::move(seconds);
  fight.kind = std::move(kind);
  fight.number = number;
  fight.helicopter = std::to_string(Prefs::GetInt(keys::SelectedHeli));
  fight.gunship = gunship;
  // Holds its own copies of the gunship reference and the button handler, since it is called after
  // Begin has returned. The gunship is looked up at each call and may be gone by then.
  fight.act = [gunship, press = std::move(press)](const std::string& note) {
    if (note.starts_with(kButton)) {
      // The prefix is cut off, so "button Pause" presses "Pause".
      if (press) press(note.substr(kButton.size()));
    } else if (note == "pilot full" || note == "pilot human") {
      // The pilot takes the controls again and decides as it did. The autopilot sets the
      // controls itself; the human-limited pilot's keys are those of the recording (a playback
      // hears no keys but the recorded ones), and the screen buttons it clicks it clicks again.
      if (SceneObject* g = gunship.get())
        if (Component* pilot = FindComponent(*g, note == "pilot full" ? "Autopilot" : "HumanPilot"))
          CallMethod(*pilot, "Engage");
    } else {
      // A note that is neither a button nor a known pilot is passed on unchanged.
      Replay::Note(note);
    }
  };
  Replay::BeginFight(std::move(fight));
}

void FightRecord::Won(double seconds) {
  Replay::Outcome("won", seconds);
}

void FightRecord::Lost(double seconds) {
  Replay::Outcome("lost", seconds);
}

void FightRecord::Revived() {
  Replay::Outcome("unfinished", 0);
}

void FightRecord::Button(std::string_view id) {
  Replay::Note(std::string(kButton) + std::string(id));
}

// Pilot("full") writes "pilot full", the exact text the function given to Begin compares with.
void FightRecord::Pilot(std::string_view which) {
  Replay::Note(std::string(kPilot) + std::string(which));
}

}  // namespace sky
