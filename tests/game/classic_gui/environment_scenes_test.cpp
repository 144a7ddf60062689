// The ten environment scenes of the classic campaign as the game ships them: each loads, hosts
// three missions with a starting point and enemies to destroy, and between them the missions
// bring every kind of enemy the game has.
#include <functional>
#include <set>
#include <string>

#include "classic_fixture.h"
#include "game/classic_gui/classic_mission.h"
#include "game/frontend/load_scene.h"
#include "game/player/human_pilot.h"
#include "game/state/fight_buttons.h"
#include "game/state/global_game_state.h"
#include "game/state/prefs_keys.h"
#include "engine/audio/register_clip_names.h"
#include "engine/content/content_loader.h"
#include "engine/gfx/named_textures.h"
#include "platform/assets.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "support/registration.h"
#include "support/shipped_menu.h"

namespace sky::test {
namespace {

// Runs the shipped scenes in the test's own runtime. The content loader is a member, so it is
// there before SetUp and lives as long as the fixture.
class EnvironmentScenesTest : public ClassicWorld {
 protected:
  // Types, clip names and texture sizes are registered before Install and before a scene is
  // loaded, so that what the content refers to by name is already known.
  void SetUp() override {
    ClassicWorld::SetUp();
    RegisterEveryType();
    RegisterClipNamesOnly(ShippedContent());
    for (const gfx::NamedTextureSize& t : gfx::NamedTextureSizes())
      Assets::RegisterTexture(std::string(t.name), t.width, t.height);
    const auto error = content.Install(runtime);
    // The message is evaluated only when the assertion fails, so the error is dereferenced only
    // when there is one.
    ASSERT_FALSE(error) << *error;
  }
  // The scene named `name` of the game's scene list, loaded.
  std::optional<std::string> Load(const std::string& name) {
    // An empty result means the scene loaded. The name has to be in the scene list, since the
    // entry is used without a check.
    return runtime.LoadSceneNow(runtime.scenes().ByName(name)->index);
  }
  // Matches the part before the first slash against the root objects and hands the rest to Find:
  // "UI Root/HUD/Medkit" looks for "HUD/Medkit" under "UI Root". A path without a slash gives the
  // root itself, and an unknown root gives null.
  SceneObject* At(std::string_view path) {
    const size_t slash = path.find('/');
    for (SceneObject* root : runtime.world().roots())
      if (root->name() == path.substr(0, slash))
        return slash == std::string_view::npos ? root : root->transform().Find(path.substr(slash + 1));
    return nullptr;
  }

  ContentLoader content{ShippedContent()};
};

TEST_F(EnvironmentScenesTest, EachSceneHostsItsThreeMissionsAndTheyBringEveryKindOfEnemy) {
  // Behaviours that only one kind of enemy carries.
  const char* kinds[] = {"TankBehaviour",   "TruckBehaviours",     "SoldierBehaviour",
                         "AntiAirGunControl", "HelicopterBehaviourF", "DronePropellerRotate",
                         "SetFlyF16_Carrier"};
  std::set<std::string> met;
  std::set<std::string> hulls;  // ships and buildings by their hull colliders' names
  int missions = 0;
  // Steps through the first mission of each environment: 1, 4, 7 and so on to 28, ten scenes in
  // all.
  for (int first = 1; first <= 28; first += 3) {
    const std::string scene(LoadScene::EnvironmentOf(first));
    SCOPED_TRACE(scene);
    const auto error = Load(scene);
    ASSERT_FALSE(error) << error.value_or("");
    SceneObject* holder = At("ClassicMission");
    ASSERT_NE(holder, nullptr);
    auto* rules = holder->GetComponent<ClassicMission>();
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->firstMission, first);
    EXPECT_EQ(rules->environment, scene);
    ASSERT_EQ(rules->missions.size(), 3u);
    ASSERT_EQ(rules->titles.size(), 3u);
    ASSERT_NE(At("UI Root")->GetComponent<AllGUI>(), nullptr);
    ASSERT_NE(At("_Touch Controller")->GetComponent<TouchControls>(), nullptr);
    // Looked up by its type name, as the kinds of enemy are below.
    ASSERT_NE(FindComponent(*At("_Touch Controller"), "Countdownmissile"), nullptr);
    for (const auto& m : rules->missions) {
      SCOPED_TRACE(m->name());
      ++missions;
      // Switched on as in play for the count and the walk, and off again before the next mission
      // has its turn.
      m->SetActive(true);
      EXPECT_GT(ClassicMission::CountEnemies(*m), 0);
      bool start = false;
      // A std::function because the lambda calls itself to go down through the children. It adds
      // to met and hulls, which outlive the scene, while start belongs to this mission alone.
      std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
        start = start || o.CompareTag("StartingPoint");
        for (const char* kind : kinds)
          if (FindComponent(o, kind)) met.insert(kind);
        if (o.name() == "Destroyer" || o.name() == "PatrolBoat" || o.name() == "house")
          hulls.insert(o.name());
        for (SceneObject* child : o.transform().children()) visit(*child);
      };
      visit(*m);
      EXPECT_TRUE(start) << "the gunship's starting point";
      m->SetActive(false);
    }
  }
  EXPECT_EQ(missions, 30);
  // The set keeps one entry for a kind however often it is met, so equal sizes mean that each
  // listed kind turned up in at least one of the ten scenes. A kind added to the list is required
  // without a change here.
  EXPECT_EQ(met.size(), std::size(kinds));
  EXPECT_EQ(hulls, (std::set<std::string>{"Destroyer", "PatrolBoat", "house"}));
}

TEST_F(EnvironmentScenesTest, MedkitsAndRefillsReachTheMissionFromItsButtonsAndFromThePilots) {
  using G = GlobalGameState;
  for (int first = 1; first <= 28; first += 3) {
    const std::string scene(LoadScene::EnvironmentOf(first));
    SCOPED_TRACE(scene);
    ASSERT_FALSE(Load(scene));
    // The first frame lets the HUD write its counts before they are read.
    Frames(1);
    SceneObject* medkit = At("UI Root/HUD/Medkit");
    SceneObject* refill = At("UI Root/HUD/Refill");
    ASSERT_NE(medkit, nullptr);
    ASSERT_NE(refill, nullptr);
    const Text* medkits = At("UI Root/HUD/Medkit/Badge/Count")->GetComponent<Text>();
    const Text* refills = At("UI Root/HUD/Refill/Badge/Count")->GetComponent<Text>();
    // Prefs are not cleared between rounds and the round before ended with 3, so this also checks
    // that a new mission starts with five again.
    EXPECT_EQ(Prefs::GetInt(keys::Medkits), 5);
    EXPECT_EQ(medkits->text, "5");
    // The human-limited pilot clicks the screen's buttons.
    const auto* human = At("Player")->GetComponent<HumanPilot>();
    // Compares the Button objects themselves, so a pilot wired to some other button fails even if
    // the names agree.
    EXPECT_EQ(human->medkitButton.get(), medkit->GetComponent<Button>());
    EXPECT_EQ(human->refillButton.get(), refill->GetComponent<Button>());

    // By the button, as a person presses it, and by the autopilot's way in.
    G::myhealth = 200;
    medkit->GetComponent<Button>()->Click();
    EXPECT_EQ(G::myhealth, G::maxHealth);
    // The click has just filled the health, and a medkit is not spent at full health, so it is
    // lowered again before the second way in. The stock goes from 5 to 4 to 3.
    G::myhealth = 200;
    FightButtons::Press("ApplyMedkit");
    EXPECT_EQ(G::myhealth, G::maxHealth);
    EXPECT_EQ(Prefs::GetInt(keys::Medkits), 3);
    EXPECT_EQ(medkits->text, "3");
    FightButtons::Press("ApplyMedkit");
    EXPECT_EQ(Prefs::GetInt(keys::Medkits), 3) << "none used at full health";

    // Bullets are restored through the button and missiles through FightButtons; the two uses
    // leave 3 on the badge.
    G::c_bulletCount = 10;
    refill->GetComponent<Button>()->Click();
    EXPECT_EQ(G::c_bulletCount, G::kFullBullets);
    G::c_missileCount = 0;
    FightButtons::Press("WeaponRefill");
    EXPECT_EQ(G::c_missileCount, G::kFullMissiles);
    EXPECT_EQ(refills->text, "3");
  }
}

}  // namespace
}  // namespace sky::test
