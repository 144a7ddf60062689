// Ground and sea forces fought in the real game, headless: a proving ground with one unit of
// every kind, or a lone anti-aircraft gun, takes the place of a mission's content.
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "e2e_fixture.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

class GroundForcesTest : public EndToEndTest {
 protected:
  // A copy of the content whose seventh mission holds the given template instead.
  std::string ContentWith(const std::string& content) {
    // The copy overwrites nothing, so a second call in the same test would throw on the files
    // already there.
    const fs::path copy = base_ / "content";
    fs::copy(Content(), copy, fs::copy_options::recursive);
    const fs::path scene = copy / "scenes" / "missions.json";
    std::string text = Slurp(scene);
    const std::string from = "\"template\": \"mission_6\"";
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos);
    text.replace(at, from.size(), "\"template\": \"" + content + "\"");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // game reads it.
    std::ofstream(scene) << text;
    return copy.string();
  }
  // Missions count from 0, so level 6 is the seventh mission, the one ContentWith has replaced.
  RunResult Mission(const std::string& content, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--level",    "6", "--content",
                                     ContentWith(content), "--data-dir", dataDir_.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Binary(args);
  }
  // The kill reward of each unit of a template, by the unit's name.
  static std::vector<std::pair<std::string, int>> Rewards(const std::string& mission) {
    // Reads the shipped templates, not a test's copy. The pairs keep the order of the mission's
    // children, and a Reward counts whichever component of the unit carries it. A value the
    // mission sets on the child itself is not looked at.
    const fs::path templates = fs::path(Content()) / "templates";
    std::vector<std::pair<std::string, int>> out;
    const Json m = Json::parse(Slurp(templates / (mission + ".json")));
    for (const Json& child : m["children"]) {
      if (!child.contains("template")) continue;
      const Json unit =
          Json::parse(Slurp(templates / (child["template"].get<std::string>() + ".json")));
      for (const Json& c : unit["components"])
        if (c.contains("fields") && c["fields"].contains("Reward"))
          out.emplace_back(child["name"].get<std::string>(), c["fields"]["Reward"].get<int>());
    }
    return out;
  }
};

// The expected sum comes from the unit templates, so a changed reward needs no change here, while
// a unit added, removed or reordered does.
TEST_F(GroundForcesTest, TheGunshipDestroysOneOfEachKindByItsWeaponsAndIsPaidForEach) {
  const auto rewards = Rewards("test_proving_ground");
  std::vector<std::string> names;
  int sum = 0;
  for (const auto& [name, reward] : rewards) {
    names.push_back(name);
    EXPECT_GT(reward, 0) << name;
    sum += reward;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Tank", "Truck", "Soldier", "AA gun", "Depot",
                                             "Destroyer", "Patrol boat"}));

  const RunResult r = Mission("test_proving_ground", {"--autopilot"});
  ASSERT_EQ(r.code, 0) << r.err;
  double played = 0;
  int reward = -1;
  // Both numbers are read only if the text before them matches, so a lost or unfinished mission
  // fails here with its output shown.
  ASSERT_EQ(std::sscanf(r.out.c_str(), "mission 6 won after %lf s, Reward %d", &played, &reward), 2)
      << r.out;
  EXPECT_EQ(reward, sum) << "every kill paid once, and the mission won once the last was gone";
  const Json saved = Json::parse(Slurp(dataDir_ / "prefs.json"));
  // The data folder starts out without saved progress, so the wallet holds exactly what this
  // mission paid.
  EXPECT_EQ(saved["Coin"], sum) << "the rewards reach the wallet";
}

TEST_F(GroundForcesTest, EveryUnitWithABlameStageBurnsBeforeItDies) {
  // The blame stage lights a fire at each of the unit's blame points; here the fires burn for
  // the whole fight, so once the last unit has paid, every one of them is still counted.
  int sum = 0;
  for (const auto& [name, reward] : Rewards("test_proving_ground")) sum += reward;
  int fires = 0;
  const fs::path templates = fs::path(Content()) / "templates";
  // These are template names, not the unit names used above. Each entry of blamePos is one point
  // where a fire is expected.
  for (const char* name : {"tank", "truck", "aa_gun", "house_target", "warship", "gunboat"}) {
    const Json unit = Json::parse(Slurp(templates / (std::string(name) + ".json")));
    for (const Json& c : unit["components"])
      if (c.contains("fields") && c["fields"].contains("blamePos"))
        fires += static_cast<int>(c["fields"]["blamePos"].size());
  }
  // Six templates with one point each would give 6. A higher total means some unit has several
  // points, so the final count can tell a fire per point from a fire per unit.
  ASSERT_GT(fires, 6);

  const std::string content = ContentWith("test_proving_ground");
  const fs::path fire = fs::path(content) / "templates" / "effect_fire.json";
  Json effect = Json::parse(Slurp(fire));
  // Fires that ended during the fight would be missing from the count at the end, so their life is
  // stretched in the copied content only.
  for (Json& c : effect["components"])
    if (c["type"] == "DeadTime") c["fields"]["LifeTime"] = 100000;
  std::ofstream(fire) << effect.dump();
  // The steps go in order: choose the mission, finish its loading, close the briefing, then engage
  // the autopilot. The session stops as soon as the Reward pref reaches the full sum, and
  // otherwise after 60 * 480 = 28800 frames, eight minutes at 60 frames a second.
  const Json script = {
      {"scene", 0},
      {"frames", 60 * 480},
      {"steps",
       {{{"frame", 3}, {"call", "MainMenuManager"}, {"method", "LevelFunc"}, {"arg", 6}},
        {{"frame", 4}, {"call", "MainMenuManager"}, {"method", "LateInvoke"}},
        {{"frame", 12}, {"call", "GameManager"}, {"method", "GamePlayFun"}, {"arg", "OK"}},
        {{"frame", 13}, {"call", "Player"}, {"component", "Autopilot"}, {"method", "Engage"}}}},
      {"until", {{"prefs", {{"Reward", sum}}}}},
      {"print", {{"fields", {"/effect_fire(Clone):SceneObject.count"}}, {"prefs", {"Reward"}}}}};
  const Json report = Report(Binary({"--headless", "--script", Write("session.json", script.dump()),
                                     "--content", content, "--data-dir", dataDir_.string()}));
  // This has to hold before the fires are compared: a unit still alive may not have burnt yet,
  // which would make the count below meaningless.
  ASSERT_EQ(report["prefs"]["Reward"], sum) << "every unit shot down";
  EXPECT_EQ(report["fields"]["/effect_fire(Clone):SceneObject.count"], fires);
}

TEST_F(GroundForcesTest, TheAutopilotWinsTheGroundAndSeaMissions) {
  for (int level : {3, 4, 5, 6, 8, 11, 13}) {
    SCOPED_TRACE("mission " + std::to_string(level));
    int sum = 0;
    for (const auto& [name, reward] : Rewards("mission_" + std::to_string(level))) sum += reward;
    // Every mission starts without saved progress, so nothing carries over from the one before.
    fs::remove_all(dataDir_);
    const RunResult r = Binary({"--headless", "--level", std::to_string(level), "--autopilot",
                                "--content", Content(), "--data-dir", dataDir_.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    int reward = -1;
    // The star in %*f matches the time without storing it, so one successful conversion is the
    // whole result.
    const std::string pattern = "mission " + std::to_string(level) + " won after %*f s, Reward %d";
    ASSERT_EQ(std::sscanf(r.out.c_str(), pattern.c_str(), &reward), 1) << r.out;
    EXPECT_EQ(reward, sum);
  }
}

// No autopilot is passed, so the gunship does not fight back and the gun alone decides the
// outcome. The reward must then be 0, and the loss must come within 8 * 60 = 480 seconds.
TEST_F(GroundForcesTest, AnAntiAircraftGunShootsDownAGunshipHoveringInItsRange) {
  const RunResult r = Mission("test_flak_site");
  ASSERT_EQ(r.code, 0) << r.err;
  double played = 0;
  int reward = -1;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "mission 6 lost after %lf s, Reward %d", &played, &reward),
            2)
      << r.out;
  EXPECT_EQ(reward, 0);
  EXPECT_LT(played, 8 * 60);
}

TEST_F(GroundForcesTest, AUnitMissingPartOfItsContentIsRefusedWhenItsMissionIsRead) {
  // Cuts the named list field of the template's components to its first `keep` entries, or
  // leaves the field out when `keep` is 0.
  auto cut = [](const std::string& field, size_t keep) {
    // The returned function outlives this call, so it captures field and keep by value.
    return [field, keep](Json& object) {
      for (Json& component : object["components"]) {
        if (!component.contains("fields") || !component["fields"].contains(field)) continue;
        Json& fields = component["fields"];
        if (keep == 0)
          fields.erase(field);
        else
          fields[field].erase(fields[field].begin() + static_cast<std::ptrdiff_t>(keep),
                              fields[field].end());
      }
    };
  };
  // One way to spoil a template: the file name without its ending, the change made to its JSON,
  // and the text that must appear in the error output.
  struct Case {
    std::string file;
    std::function<void(Json&)> spoil;
    std::string refusal;
  };
  const Case cases[] = {
      {"truck", cut("blameParticle", 0),
       "/templates/truck.json: /components/2: TruckDestroyer: no blameParticle"},
      {"aa_gun", cut("destroyedTexture", 2),
       "/templates/aa_gun.json: /components/3: AntiAirGunDestroyer: 3 renderers to burn but 2 "
       "burnt textures"},
      {"soldier", cut("deadSoldier", 1),
       "/templates/soldier.json: /components/2: SoldierDestroyer: 1 dead-body templates where "
       "two are picked from"},
      // Sand armour's north tank circuit, its points taken away.
      {"mission_4",
       [](Json& mission) {
         // The child is found by its id, but the expected message names it by position,
         // /children/3, so reordering the mission's children changes that text.
         for (Json& child : mission["children"])
           if (child.value("id", "") == "m4_north_circuit")
             child["components"][0]["fields"]["patrolPoints"] = Json::array();
       },
       "/templates/mission_4.json: /children/3/components/0: PatrolRoute: no patrolPoints"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A fresh copy for each case keeps the earlier damage out, so only this case's refusal can be
    // the cause. It also clears the way for the copy below, which does not overwrite.
    fs::remove_all(base_ / "content");
    const fs::path copy = base_ / "content";
    fs::copy(Content(), copy, fs::copy_options::recursive);
    const fs::path file = copy / "templates" / (c.file + ".json");
    Json spoilt = Json::parse(Slurp(file));
    c.spoil(spoilt);
    std::ofstream(file) << spoilt.dump();
    // Every case starts level 3, even the one that spoils mission_4, so that refusal has to come
    // while the content is read and not when the mission is chosen.
    const RunResult r = Binary({"--headless", "--level", "3", "--frames", "10", "--content",
                                copy.string(), "--data-dir", dataDir_.string()});
    EXPECT_NE(r.code, 0);
    // Empty output shows that the run stopped before it could print any mission outcome.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.refusal), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace sky::test
