#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

namespace sky {

// The rules of a classic mission in its environment scene. Of the scene's three missions it
// switches on the one the briefing chose (`GlobalEngine.currentScene`); opened under another
// name than its environment's (a chapter start, "Level1") or for a mission it does not host, it
// plays its first. It writes the mission's title on the opening panel, puts the gunship at that mission's starting point, opens the gunship's
// flight gate once the game runs, and watches: no enemy of the mission left wins it
// (`AllGUI.MissionClear`), the gunship lost fails it (`AllGUI.MissionFail`). The start and the
// end of a mission each happen in one place, Begin and End.
//
// It hands out the fight's medkits and weapon refills as the mission scene does, through its
// own buttons (Press), which the pilots reach too. The mission is recorded as every fight is.
//
// The classic fail sequence only waits; once it is over this shows the failed panel, whose
// buttons replay or go back to the menu, so a lost mission never leaves the player stranded.
class ClassicMission : public Behaviour {
  SKY_COMPONENT(ClassicMission)
 public:
  std::vector<Ref<SceneObject>> missions;  // the scene's missions, in order
  int firstMission = 1;                    // the number of the first of them
  std::vector<std::string> titles;         // each mission's briefing, in the same order
  std::string environment;                 // the scene's own name in the loading table
  Ref<Text> briefing;                      // where the chosen mission's title goes
  Ref<SceneObject> player;                 // the gunship
  Ref<SceneObject> failPanel;              // shown when the fail sequence has run
  float checkPeriod = 1;                   // seconds between two counts of the enemies
  float failPanelDelay = 5;                // the fail sequence's length
  Ref<Text> medkitsText;                   // medkits left, on the medkit button
  Ref<Text> weaponRefillText;              // weapon refills left, on the refill button
  // How it is going; set by the rules, read by runs and tests.
  int mission = 0;  // the mission being played
  bool started = false;
  bool won = false;
  bool lost = false;
  int enemiesLeft = -1;  // at the last count; -1 before the first

  void Start() override;
  void Update() override;

  // The mission's buttons by id: its own ("ApplyMedkit", "WeaponRefill", "PlayNext") and, by
  // their operations' names, those of the classic screens, as the fight's recording notes them.
  void Press(std::string id);

  // The next mission from the "next" panel; the last one is followed by the campaign's menu.
  void PlayNext();

  // The enemies of `root` still in the fight: active objects under it tagged as enemies.
  static int CountEnemies(const SceneObject& root);

 private:
  void Begin();
  void End(bool win);
  Routine ShowFailPanel();
  void ApplyMedkit();
  void ApplyWeaponRefill();
  // Seconds since the mission started running; 0 before.
  double FightTime() const;

  SceneObject* active_ = nullptr;
  int startFrame_ = 0;
  double startTime_ = 0;
  double nextCount_ = 0;
};

}  // namespace sky
