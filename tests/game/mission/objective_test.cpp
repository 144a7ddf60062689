#include <gtest/gtest.h>

#include "mission_fixture.h"
#include "platform/reflect.h"

namespace sky {
namespace {

using ObjectiveTest = test::MissionScene;

TEST_F(ObjectiveTest, FirstCountSeesTheChosenMissionSwitchedOn) {
  // The counter was made before the controller; its first frame still comes second.
  Build(1);
  Frames(3);
  EXPECT_FALSE(counter->missionClearFlag);
  EXPECT_EQ(counter->enemyCount, 2);
  EXPECT_EQ(counter->leaveEnemyCount->text, "  2");
  EXPECT_FALSE(gm->isComp);
}

TEST_F(ObjectiveTest, CountIsHeldDuringTheInstructionsAndRefreshedEverySecondAfter) {
  Build(0);
  Frames(1);
  DestroyEnemies(0);
  Frames(120);  // two real seconds behind the instruction panel
  EXPECT_EQ(counter->enemyCount, 2);
  EXPECT_FALSE(gm->isComp);

  gm->GamePlayFun("OK");
  // The removed units leave the count only at the next periodic count, and the mission is won
  // in the frame of that count.
  while (counter->enemyCount > 0 && Time::time() < 5) {
    EXPECT_FALSE(gm->isComp);
    Frames(1);
  }
  EXPECT_EQ(counter->enemyCount, 0);
  EXPECT_EQ(counter->leaveEnemyCount->text, "  0");
  EXPECT_TRUE(gm->isComp);
  EXPECT_NEAR(counter->lastTime, 1, 0.05);
}

TEST_F(ObjectiveTest, OnlyActiveObjectsWithAnEnemyTagCount) {
  Fly(0);
  enemies[0][0]->SetTag("Untagged");  // still in the scene, no longer an enemy
  GameSeconds(1.1);
  EXPECT_EQ(counter->enemyCount, 1);
  enemies[0][1]->SetActive(false);
  GameSeconds(1.1);
  EXPECT_EQ(counter->enemyCount, 0);
  EXPECT_TRUE(gm->isComp);
}

TEST_F(ObjectiveTest, WithoutAControllerReferenceNothingIsCompleted) {
  Fly(0);
  counter->GM.reset();
  DestroyEnemies(0);
  GameSeconds(1.5);
  EXPECT_EQ(counter->enemyCount, 0);
  EXPECT_FALSE(gm->isComp);
}

TEST_F(ObjectiveTest, WeaponButtonSetsFollowTheLastRaisedFlag) {
  auto* ui = CreateObject("UI")->AddComponent<UImanager>();
  SceneObject* buttons[6];
  Ref<SceneObject>* fields[6] = {&ui->easyRocketMisile,   &ui->easyAirToAir,
                                 &ui->MediumRocketMisile, &ui->MediumAirToAir,
                                 &ui->hardRocketMisile,   &ui->hardAirToAir};
  for (int i = 0; i < 6; ++i) *fields[i] = buttons[i] = CreateObject("button");
  auto shown = [&] {
    std::string s;
    for (SceneObject* b : buttons) s += b->activeSelf() ? '1' : '0';
    return s;
  };
  Frames(1);
  EXPECT_EQ(shown(), "111111") << "no flag: the scene's states stay";
  struct Case {
    bool e, m, h;
    const char* shown;
  };
  const Case cases[] = {{true, false, false, "110000"},
                        {false, true, false, "001100"},
                        {false, false, true, "000011"},
                        {true, true, false, "001100"},
                        {true, false, true, "000011"}};
  for (const Case& c : cases) {
    UImanager::erocket = c.e;
    UImanager::Mrocket = c.m;
    UImanager::Hrocket = c.h;
    Frames(1);
    EXPECT_EQ(shown(), c.shown);
  }
}

}  // namespace
}  // namespace sky
