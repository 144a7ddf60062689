/*
 * Flies a gunship by simulated phone tilt, on-screen stick and trigger messages, and checks the
 * attitude, velocity and launches that PlayerControl makes of them. The flying tests run a step
 * first, which shuts the static LetsGo gate, then open the gate by hand and step on. Shells from
 * the test's launchers note themselves in a static journal on creation, so their order can be
 * compared. The last tests cover the shared gunship reference and the attitude taken over at the
 * start.
 */
#include "game/player/player_control.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "game/player/heli_input_controller.h"
#include "game/player/weapon_launcher.h"
#include "gunship_fixture.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace sky::test {
namespace {

// Notes the order in which projectiles come into the world.
class LaunchJournal : public Behaviour {
  SKY_COMPONENT(LaunchJournal)
 public:
  // Shared by all journals, so what one test launched could still stand here; a test clears it
  // before it counts.
  static inline std::vector<std::string> made;
  std::string label;
  void Awake() override { made.push_back(label); }
};
void LaunchJournal::Describe(TypeInfo<LaunchJournal>& t) {
  t.Field("label", &LaunchJournal::label);
}

// A gunship named "Player" at height 60 on a weightless body, with the phone held level.
class FlightTest : public GunshipTest {
 protected:
  FlightTest() {
    input = runtime.AddSystem(std::make_unique<InputSystem>());
    Tilt(0, -0.5f);
    gunship = CreateObject("Player");
    gunship->SetTag("Player");
    gunship->transform().SetPosition({0, 60, 0});
    body = gunship->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0;
    control = gunship->AddComponent<PlayerControl>();
  }
  void Tilt(float x, float y) {
    InputOverride o;
    o.tilt = Vec2{x, y};
    input->SetOverride(o);
  }
  // A launcher at "Player/weapon/<name>" whose shells note themselves as `label`.
  WeaponLauncher* Launcher(const std::string& name, const std::string& label) {
    SceneObject* weapon = gunship->transform().Find("weapon");
    if (!weapon) weapon = Child(gunship, "weapon");
    SceneObject* o = Child(weapon, name);
    auto* l = o->AddComponent<WeaponLauncher>();
    l->Shell = MakeTemplate(label, {Comp(TypeOf<LaunchJournal>(), {{"label", label.c_str()}})});
    l->ShellOuter.emplace_back(Child(o, "muzzle"));
    return l;
  }
  Vec3 Heading() const { return control->euler; }

  InputSystem* input = nullptr;
  SceneObject* gunship = nullptr;
  Rigidbody* body = nullptr;
  PlayerControl* control = nullptr;
};

TEST_F(FlightTest, FirstFrameShutsTheGateAndNothingActsUntilItOpens) {
  // Opened too early: the first step sets it back to false, so the steps below run behind a shut
  // gate.
  PlayerControl::LetsGo = true;
  Tilt(0.6f, 0);
  control->MissileShoot();
  gunship->transform().SetPosition({0, 150, 0});
  Steps(10);
  EXPECT_FALSE(PlayerControl::LetsGo);
  EXPECT_EQ(gunship->transform().position().y, 150) << "no height limit behind the gate";
  EXPECT_EQ(control->euler, Vec3::zero());
  EXPECT_LT(Angle(gunship->transform().rotation(), Quat::identity()), 1e-3f);

  PlayerControl::LetsGo = true;
  Steps();
  EXPECT_EQ(gunship->transform().position().y, 110);
  // With the gate open the height is held between 40 and 110: 150 came down to 110, and 12 goes up
  // to 40 while x and z stay.
  gunship->transform().SetPosition({3, 12, 4});
  Steps();
  EXPECT_TRUE(Near(gunship->transform().position(), {3, 40, 4}, 1e-3f));
  PlayerControl::LetsGo = false;
  gunship->transform().SetPosition({3, 12, 4});
  Steps();
  EXPECT_TRUE(Near(gunship->transform().position(), {3, 12, 4}, 1e-3f));
}

TEST_F(FlightTest, SidewaysTiltBanksAtOnceButTurnsOnlyPastTheDeadZone) {
  struct Case {
    float tiltX;
    float headingPerStep;
  };
  // Past a dead zone of 0.1 the heading gains ten degrees per unit of tilt in a step: (0.3 - 0.1)
  // x 10 = 2 and (0.6 - 0.1) x 10 = 5.
  const Case cases[] = {{0.05f, 0}, {0.1f, 0}, {0.3f, 2}, {-0.3f, -2}, {0.6f, 5}};
  Steps();
  PlayerControl::LetsGo = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tiltX);
    control->euler = Vec3::zero();
    Tilt(c.tiltX, -0.5f);
    Steps();
    EXPECT_NEAR(control->euler.y, c.headingPerStep, 1e-4);
    // For a tilt of 0.3 the bank after one step is -0.3 x 50 x 0.02 = -0.3 degrees; it has no dead
    // zone, so 0.05 banks too.
    EXPECT_NEAR(control->euler.z, -c.tiltX * 50 * kStep, 1e-4) << "one step toward the lean";
    Steps(4);
    EXPECT_NEAR(control->euler.y, 5 * c.headingPerStep, 1e-3);
    EXPECT_LT(Angle(gunship->transform().rotation(), Quat::Euler(control->euler)), 0.01f)
        << "the rotation follows the commanded attitude exactly";
  }
}

TEST_F(FlightTest, ForwardTiltPitchesTowardItsTargetAndBackwardTiltHoldsThePitch) {
  struct Case {
    float tiltY;
    float target;
  };
  // The target pitch is 90 x (tilt + 0.5) degrees, so -0.5 counts as level and -0.8 gives 90 x
  // -0.3 = -27.
  const Case cases[] = {{0, 45}, {-0.5f, 0}, {-1, -45}, {-0.8f, -27}};
  Steps();
  PlayerControl::LetsGo = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tiltY);
    control->euler.x = 0;
    Tilt(0, c.tiltY);
    Steps();
    EXPECT_NEAR(control->euler.x, c.target * 5 * kStep, 1e-3) << "a tenth of the way per step";
    Steps(300);
    EXPECT_NEAR(control->euler.x, c.target, 1e-2);
  }
  // The last case left the pitch at -27; a tilt above 0 must leave it there instead of pulling it
  // to 90 x 0.8 = 72.
  Tilt(0, 0.3f);
  Steps(20);
  EXPECT_NEAR(control->euler.x, -27, 1e-2) << "tilted past level the pitch stays";
}

TEST_F(FlightTest, HeldTriggersPullRocketsGunAndGuidedMissilesInThatOrder) {
  WeaponLauncher* guided = Launcher("GuideMissile", "guided");
  Launcher("Bullet", "round");
  Launcher("Missile", "rocket");
  control->gm_WeaponLauncher = guided;
  LaunchJournal::made.clear();
  Steps();
  PlayerControl::LetsGo = true;
  // Pressed in the reverse of the expected order, so the order of launches comes from the step and
  // not from the presses.
  for (const char* press : {"GMissileShoot", "BulletShoot", "MissileShoot"})
    EXPECT_EQ(gunship->SendMessage(press), 1);
  Steps(6);
  EXPECT_EQ(LaunchJournal::made, (std::vector<std::string>{"rocket", "round", "guided"}));

  for (const char* release : {"StopMissileShoot", "StopBulletShoot", "GStopMissileShoot"})
    gunship->SendMessage(release);
  LaunchJournal::made.clear();
  Steps(20);
  EXPECT_TRUE(LaunchJournal::made.empty());

  // A trigger without its launcher is passed over; the rest of the step still runs.
  control->gm_WeaponLauncher.reset();
  control->GMissileShoot();
  control->BulletShoot();
  control->HMove = 1;
  Steps();
  EXPECT_EQ(LaunchJournal::made, std::vector<std::string>{"round"});
  EXPECT_GT(body->velocity().z, 0);
}

TEST_F(FlightTest, StickThrustIsAForceScaledByTheStepWhateverTheForwardForce) {
  auto* stick = CreateObject("stick")->AddComponent<Joystick>();
  auto* feed = CreateObject("feed")->AddComponent<HeliInputController>();
  feed->LeftJoyStick = stick;
  feed->PControl = control;
  control->forwardForce = 3;
  Steps();
  PlayerControl::LetsGo = true;
  stick->Drag({0, stick->radius});  // full forward
  Steps();
  EXPECT_EQ(control->HMove, 1);
  EXPECT_EQ(control->VMove, 0);
  // The first step brings the stick's value into the control; the push shows after this second
  // one, and just one step of it.
  Steps();
  // A force of 10 x 3 x 0.02 on a body of mass 1 for one step of 0.02 s.
  EXPECT_NEAR(body->velocity().z, 10 * 3 * kStep * kStep, 1e-5);
  EXPECT_NEAR(body->velocity().x, 0, 1e-5);

  body->SetVelocity(Vec3::zero());
  stick->Drag({stick->radius, 0});  // full right
  Steps();
  // Cleared again because the step before could still push by the old forward value. The sideways
  // push then gives 15000 x 0.02 x 0.02 = 6 units a second and leaves forwardForce out.
  body->SetVelocity(Vec3::zero());
  Steps();
  EXPECT_NEAR(body->velocity().x, 15000 * kStep * kStep, 1e-3);
  EXPECT_NEAR(body->velocity().z, 0, 1e-5);
}

TEST_F(FlightTest, FirstGunshipIsKnownToEveryoneAndItsBarGivesTheFullFill) {
  auto* bar = CreateObject("bar")->AddComponent<Image>();
  bar->fillAmount = 0.8f;
  control->HealthBar = bar;
  SceneObject* other = CreateObject("Player 2");
  other->AddComponent<PlayerControl>();
  Steps();
  EXPECT_EQ(PlayerControl::ints.get(), control);
  EXPECT_FLOAT_EQ(control->hVal, 0.8f);
  Destroy(gunship);
  Steps();
  CreateObject("Player 3")->AddComponent<PlayerControl>();
  EXPECT_EQ(PlayerControl::ints->gameObject().name(), "Player 3")
      << "a gunship created after the first is gone takes its place";
}

TEST_F(FlightTest, AStartWithAWingUpLevelsTheShortWay) {
  // Angles read back as 350 and 355 would level the long way round, through 180; they have to be
  // taken as -10 and -5.
  gunship->transform().SetRotation(Quat::Euler(-10, 30, -5));
  Steps();
  EXPECT_NEAR(control->euler.x, -10, 1e-3);
  EXPECT_NEAR(control->euler.y, 30, 1e-3);
  EXPECT_NEAR(control->euler.z, -5, 1e-3);
  PlayerControl::LetsGo = true;
  for (int i = 0; i < 100; ++i) {
    Steps();
    ASSERT_LE(Mathf::Abs(control->euler.z), 5.001f) << "never rolls round through inverted";
  }
}

}  // namespace
}  // namespace sky::test
