/*
 * Follows carrier jets from release to free flight. The first group of tests checks SetFlyFlag,
 * which watches the gunship's distance and sends "SetStart" to the parked jets in turn;
 * StartRecorder stands in for the jets' own behaviour and notes the times. The second group sends
 * that message to a jet with SetFlyF16_Carrier, which runs along the deck, turns out, switches the
 * pilot on and removes itself.
 */
#include <vector>

#include "game/enemies/jet_fixture.h"
#include "game/enemies/set_fly_f16_carrier.h"
#include "game/enemies/set_fly_flag.h"
#include "platform/reflect.h"

namespace sky {
namespace {

// Remembers when it was sent off.
class StartRecorder : public Behaviour {
  SKY_COMPONENT(StartRecorder)
 public:
  std::vector<double> starts;
  void SetStart() { starts.push_back(Time::time()); }
};

void StartRecorder::Describe(TypeInfo<StartRecorder>& t) {
  // Messages are sent by name, so the method has to be registered under the exact text "SetStart"
  // to receive one.
  t.Method("SetStart", &StartRecorder::SetStart);
}

// A release flag at the origin with three parked jets, and the gunship far off.
class CarrierReleaseTest : public test::CombatTest {
 protected:
  void SetUp() override {
    player = Make("Player", {0, 70, 2000}, "Player");
    SceneObject* flagObject = Make("Flag", {0, 0, 0});
    flag = flagObject->AddComponent<SetFlyFlag>();
    for (int i = 0; i < 3; ++i) {
      SceneObject* jet = Make("f16a_carrier", {0, 20, -30.0f * i}, "AirEnemy");
      recorders.push_back(jet->AddComponent<StartRecorder>());
      flag->f16_carrier.emplace_back(jet);
    }
  }
  SceneObject* player = nullptr;
  SetFlyFlag* flag = nullptr;
  std::vector<StartRecorder*> recorders;
};

TEST_F(CarrierReleaseTest, ReleasesTheJetsFourSecondsApartOnceTheGunshipComesWithin700) {
  // The limit is strict: at exactly 700 units nothing happens, and at 699.9 the flag is set within
  // one frame.
  player->transform().SetPosition({0, 0, 700});
  RunFor(2);
  EXPECT_FALSE(flag->activeFlag) << "700 is not within 700";
  player->transform().SetPosition({0, 0, 699.9f});
  Frames();
  const double crossed = Time::time();
  EXPECT_TRUE(flag->activeFlag);
  EXPECT_TRUE(flag->activeFlag1);
  player->transform().SetPosition({0, 0, 3000});  // flying away does not stop them
  RunFor(10);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(recorders[i]->starts.size(), 1u);
    // Releases are due 0, 4 and 8 seconds after the crossing, with one and a half frames of
    // tolerance. The 10 s wait above therefore covers the last one.
    EXPECT_GE(recorders[i]->starts[0], crossed + 4 * i);
    EXPECT_LE(recorders[i]->starts[0], crossed + 4 * i + 1.5 / 60);
  }
  EXPECT_TRUE(flag->activeFlag) << "latched";
  // Coming back into range after the jets have gone must not send them off again.
  player->transform().SetPosition({0, 0, 100});
  RunFor(10);
  for (StartRecorder* r : recorders) EXPECT_EQ(r->starts.size(), 1u) << "never a second release";
}

TEST_F(CarrierReleaseTest, WithoutAGunshipTheJetsStayParkedUntilOneAppears) {
  Destroy(player);
  Frames();
  RunFor(5);
  for (StartRecorder* r : recorders) EXPECT_TRUE(r->starts.empty());
  Make("Player", {0, 70, 100}, "Player");
  RunFor(1);
  EXPECT_EQ(recorders[0]->starts.size(), 1u);
}

TEST_F(CarrierReleaseTest, AJetShotDownOnTheDeckIsSkipped) {
  Destroy(&recorders[1]->gameObject());
  // Drops only the test's pointer to the destroyed recorder; the flag's own list still has three
  // entries, the middle one for a jet that is gone.
  recorders.erase(recorders.begin() + 1);
  player->transform().SetPosition({0, 0, 100});
  // The third jet's turn comes at 8 s at the latest, so 9 s is enough whether or not the lost jet
  // uses up its four seconds.
  RunFor(9);
  EXPECT_EQ(recorders[0]->starts.size(), 1u);
  EXPECT_EQ(recorders[1]->starts.size(), 1u);
}

// A parked jet: flight model and pilot off, the take-off run on "SetStart".
class CarrierTakeOffTest : public test::JetTest {
 protected:
  void SetUp() override {
    JetTest::SetUp();
    jet->SetName("f16a_carrier");
    player->transform().SetPosition({0, 200, 3000});
    flight->SetEnabled(false);
    pilot->SetEnabled(false);
    run = jet->AddComponent<SetFlyF16_Carrier>();
    SceneObject* attitude = Make("Attitude", {-10, 200, 0});  // 10 degrees nose up
    attitude->transform().SetParent(jet);
    run->point = attitude;
    Frames();
  }
  SetFlyF16_Carrier* run = nullptr;
};

TEST_F(CarrierTakeOffTest, RunsForFourSecondsTurnsOutForFiveAndHandsOverToThePilot) {
  jet->SendMessage("SetStart");
  const double sent = Time::time();
  EXPECT_TRUE(flight->enabled());
  EXPECT_TRUE(flight->Sangsung);
  EXPECT_TRUE(run->setFlag);
  while (!run->rotFlag) {
    // Bounds the loop, so a run that does not reach its turn fails at 4.1 s instead of hanging.
    ASSERT_LT(Time::time() - sent, 4.1);
    EXPECT_EQ(Pitch(), 0) << "straight along the deck";
    Frames();
  }
  EXPECT_GT(Time::time() - sent, 4);
  EXPECT_LT(Time::time() - sent, 4 + 1.5 / 60);
  // At 40 units per second the four-second run covers about 160 units.
  EXPECT_NEAR(Position().z, 40 * (Time::time() - sent), 1);
  const double turned = Time::time();
  // The run component removes itself when it is done, and its absence ends the loop. The pointer
  // in run must not be used after that.
  while (jet->GetComponent<SetFlyF16_Carrier>()) {
    ASSERT_LT(Time::time() - turned, 5.1);
    EXPECT_FALSE(pilot->enabled());
    Frames();
  }
  EXPECT_TRUE(pilot->enabled());
  EXPECT_GT(Time::time() - sent, 9);
  // Four seconds of run and five of turning make nine, with a little over two frames allowed for
  // the two changes of stage.
  EXPECT_LT(Time::time() - sent, 9 + 2.5 / 60);
  EXPECT_TRUE(flight->Sangsung) << "handed over still in straight flight";
  // Nose up is a negative pitch, and DeltaAngle turns an Euler angle such as 352 into -8 so that
  // it can be compared with the limits.
  EXPECT_LT(Mathf::DeltaAngle(0, Pitch()), -5) << "nose up toward its set attitude";
  EXPECT_GT(Mathf::DeltaAngle(0, Pitch()), -10.5f);
}

}  // namespace
}  // namespace sky
