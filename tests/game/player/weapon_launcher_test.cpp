/*
 * Fires weapon launchers in a small world and checks when a shot leaves, what it uses up, where it
 * goes and what a seeking launcher locks on. Launcher() builds root/weapon/name, and both names
 * matter: under Player, a launcher with one of three weapon names draws on a static ammunition
 * pool, so tests that drain the pools refill them first. A shot also lowers the launcher's own
 * Ammo, which Fired() reads. The clock must move past the fire period before a shot, so tests run
 * frames first; locks form and drop during steps.
 */
#include "game/player/weapon_launcher.h"

#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/ui_system.h"
#include "game/mission/leave_bullets.h"
#include "game/player/damage.h"
#include "game/player/mover_missile.h"
#include "game/player/mover_my_missile.h"
#include "game/player/weapon_controller.h"
#include "gunship_fixture.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sky::test {
namespace {

// A main camera at the origin looking along +z, the HUD's ammunition counters, and plain shells.
class LauncherTest : public GunshipTest {
 protected:
  LauncherTest() {
    SceneObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    counters = CreateObject("WeaponBar")->AddComponent<LeaveBullets>();
    counters->bulletText = CreateObject("bullets")->AddComponent<Text>();
    counters->missileText = CreateObject("rockets")->AddComponent<Text>();
    counters->guideMissileText = CreateObject("guided")->AddComponent<Text>();
    // Tagged so Shells() can count shells by tag, whichever launcher made them.
    shell = MakeTemplate("shell", {FreeBody()}, "bullet");
  }

  // A launcher named `name` two levels below a root named `root`, with `muzzles` muzzle points a
  // unit apart, a deep magazine and plain shells.
  WeaponLauncher* Launcher(std::string root, std::string name, int muzzles = 1,
                           Vec3 rootPosition = {}) {
    SceneObject* top = CreateObject(std::move(root));
    top->transform().SetPosition(rootPosition);
    SceneObject* o = Child(Child(top, "weapon"), std::move(name));
    auto* l = o->AddComponent<WeaponLauncher>();
    l->Shell = shell;
    // This magazine is the launcher's own and separate from the gunship's pools; a thousand shots
    // keep an ordinary test clear of reloads.
    l->Ammo = l->AmmoMax = 1000;
    for (int i = 0; i < muzzles; ++i)
      l->ShellOuter.emplace_back(Child(o, "muzzle", {static_cast<float>(i), 0, 0}));
    return l;
  }
  // A seeking launcher at the origin looking along +z that may lock at once.
  WeaponLauncher* Rail(std::vector<std::string> tags = {"Enemy"}) {
    WeaponLauncher* l = Launcher("Turret", "Rail");
    l->Seeker = true;
    l->TargetTag = std::move(tags);
    // With no waiting time a single step is enough to form a lock.
    l->TimeToLock = 0;
    return l;
  }
  static size_t Shells() { return FindObjectsWithTag("bullet").size(); }
  // Calls Shoot() and tells whether a shot left.
  static bool Fired(WeaponLauncher& l) {
    // Goes by the magazine and not by new shells, so it also tells of shots from a launcher that
    // has no projectile.
    const int before = l.Ammo;
    l.Shoot();
    return l.Ammo < before;
  }

  LeaveBullets* counters = nullptr;
  Template shell;
};

TEST_F(LauncherTest, ShotNeedsTheClockStrictlyPastThePeriod) {
  WeaponLauncher* gun = Launcher("Turret", "Cannon");
  gun->FireRate = 0.25f;
  std::vector<int> fired;
  for (int frame = 1; frame <= 9; ++frame) {
    // Eighths of a second are exact in binary, so frame 2 stands at exactly 0.25 s and must not
    // fire; frame 3 at 0.375 s does. The next shot needs more than 0.625 s, which frame 5 just
    // reaches and frame 6 passes.
    runtime.RunFrame(0.125f);
    if (Fired(*gun)) fired.push_back(frame);
  }
  EXPECT_EQ(fired, (std::vector<int>{3, 6, 9})) << "0.25 s after a shot is not yet enough";
}

TEST_F(LauncherTest, HeldTriggerAtPhysicsStepsFiresAboutEverySixthCall) {
  WeaponLauncher* gun = Launcher("Turret", "Cannon");
  std::vector<int> fired;
  for (int call = 1; call <= 60; ++call) {
    Steps();
    if (Fired(*gun)) fired.push_back(call);
  }
  ASSERT_FALSE(fired.empty());
  EXPECT_EQ(fired.front(), 6) << "0.12 s is the first step past 0.1 s";
  // Gaps of six calls give shots at 6, 12 and so on to 60, ten in all. Five steps come to 0.1 s,
  // so rounding decides whether a gap is five or six.
  EXPECT_GE(fired.size(), 9u);
  EXPECT_LE(fired.size(), 10u);
  for (size_t i = 1; i < fired.size(); ++i) {
    EXPECT_GE(fired[i] - fired[i - 1], 5);
    EXPECT_LE(fired[i] - fired[i - 1], 6);
  }
}

TEST_F(LauncherTest, GunshipLaunchersTakeOneUnitPerProjectileAndStopAtZero) {
  struct Case {
    std::string name;
    int* pool;
    size_t perShot;  // guided missiles leave from the first muzzle only
    Ref<Text> LeaveBullets::*label;
  };
  const Case cases[] = {
      {"Bullet", &GlobalGameState::c_bulletCount, 2, &LeaveBullets::bulletText},
      {"Missile", &GlobalGameState::c_missileCount, 2, &LeaveBullets::missileText},
      {"GuideMissile", &GlobalGameState::c_guideMissileCount, 1, &LeaveBullets::guideMissileText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalGameState::RefillPools();
    WeaponLauncher* l = Launcher("Player", c.name, 2);
    const int full = *c.pool;
    const size_t before = Shells();
    // Moves the clock past the fire period; without it Shoot() would do nothing.
    RunUntil(Time::time() + 0.2);
    ASSERT_TRUE(Fired(*l));
    EXPECT_EQ(Shells(), before + c.perShot);
    EXPECT_EQ(*c.pool, full - static_cast<int>(c.perShot));
    EXPECT_EQ((counters->*c.label)->text, std::to_string(*c.pool));

    *c.pool = 1;
    RunUntil(Time::time() + 0.2);
    ASSERT_TRUE(Fired(*l)) << "one unit left still fires every muzzle";
    EXPECT_EQ(Shells(), before + 2 * c.perShot);
    // For the two-muzzle weapons one unit pays for two shells, and the pool stops at 0 instead of
    // 1 - 2 = -1.
    EXPECT_EQ(*c.pool, 0);
    EXPECT_EQ((counters->*c.label)->text, "0");

    RunUntil(Time::time() + 0.2);
    // The magazine still holds hundreds of rounds, so it is the pool alone that stops the shot.
    EXPECT_FALSE(Fired(*l)) << "an empty pool holds the launcher back";
    GlobalGameState::RefillPools();
    RunUntil(Time::time() + 0.2);
    EXPECT_TRUE(Fired(*l)) << "a refill frees it again";
    Destroy(&l->transform().root());
  }
}

TEST_F(LauncherTest, LaunchersOutsideTheGunshipOrWithOtherNames) {
  struct Case {
    std::string root;
    std::string name;
    bool poolsEmpty;
    bool fires;
  };
  // Being held back goes by the weapon's name, even away from the gunship; taking units also needs
  // the Player root.
  const Case cases[] = {
      {"Turret", "Cannon", true, true},   // no pool at all
      {"Player", "Cannon", true, true},   // on the gunship, but not one of its three weapons
      {"Turret", "Bullet", false, true},  // takes nothing from the pool
      {"Turret", "Bullet", true, false},  // ... but an empty pool still holds it back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root + "/weapon/" + c.name);
    GlobalGameState::RefillPools();
    if (c.poolsEmpty)
      GlobalGameState::c_bulletCount = GlobalGameState::c_missileCount =
          GlobalGameState::c_guideMissileCount = 0;
    const int bullets = GlobalGameState::c_bulletCount;
    WeaponLauncher* l = Launcher(c.root, c.name, 2);
    const size_t before = Shells();
    RunUntil(Time::time() + 0.2);
    EXPECT_EQ(Fired(*l), c.fires);
    EXPECT_EQ(Shells(), before + (c.fires ? 2 : 0));
    EXPECT_EQ(GlobalGameState::c_bulletCount, bullets);
    Destroy(&l->transform().root());
  }
}

TEST_F(LauncherTest, AimFollowsTheMuzzlesAwayFromTheGunshipAndTheScreenCentreOnIt) {
  // A turret's muzzle turned to face +x launches along +x.
  WeaponLauncher* turret = Launcher("Turret", "Cannon");
  turret->ShellOuter[0]->transform().SetRotation(Quat::Euler(0, 90, 0));
  // The gunship sits 5 below the camera; its gun aims at the point 1000 ahead of the camera.
  WeaponLauncher* gun = Launcher("Player", "Bullet", 1, {0, -5, 0});
  RunUntil(0.2);
  ASSERT_TRUE(Fired(*turret));
  SceneObject* turretShell = FindObject("shell(Clone)");
  ASSERT_NE(turretShell, nullptr);
  // Both shells are called shell(Clone); with this one renamed, the next search by that name finds
  // the gun's shell.
  turretShell->SetName("turret shell");
  ASSERT_TRUE(Fired(*gun));
  SceneObject* gunShell = FindObject("shell(Clone)");
  ASSERT_NE(gunShell, nullptr);
  Steps();
  EXPECT_TRUE(Near(turretShell->transform().forward(), {1, 0, 0}));
  EXPECT_TRUE(Near(Normalized(turretShell->GetComponent<Rigidbody>()->velocity()), {1, 0, 0}));
  // From the muzzle at y = -5 to the aim point (0, 0, 1000) is (0, 5, 1000), a slight climb.
  const Vec3 aim = Normalized(Vec3{0, 5, 1000});
  EXPECT_TRUE(Near(gunShell->transform().forward(), aim, 1e-3f));
  EXPECT_TRUE(Near(Normalized(gunShell->GetComponent<Rigidbody>()->velocity()), aim, 1e-3f));
}

TEST_F(LauncherTest, SpreadVolleysShareADirectionPerVolleyAndTheOwnersSpeed) {
  Template rocket =
      MakeTemplate("rocket", {FreeBody(), Comp(TypeOf<MoverMissile>()), Comp(TypeOf<Damage>())});
  WeaponLauncher* pod = Launcher("Turret", "Pod");
  // Without a Shell and with pl set, the shot comes from Missile and MissileOuter instead.
  pod->Shell = Template();
  pod->pl = true;
  pod->Missile = rocket;
  pod->NumBullet = 3;
  pod->Spread = 100;
  pod->RigidbodyProjectile = true;
  SceneObject* left = Child(&pod->gameObject(), "left", {-1, 0, 0});
  SceneObject* right = Child(&pod->gameObject(), "right", {1, 0, 0});
  pod->MissileOuter = {left, right, Child(&pod->gameObject(), "unused")};
  Rigidbody* hull = pod->transform().root().AddComponent<Rigidbody>();
  hull->useGravity = false;
  std::vector<std::string> lines;
  auto old = SetLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
  RunUntil(0.2);
  // Set after the wait, and no step follows before the checks, so hull, muzzles and rockets are
  // still where the shot left them.
  hull->SetVelocity({0, 0, 30});
  ASSERT_TRUE(Fired(*pod));
  // Put back before lines goes out of scope, since the sink writes to it by reference.
  SetLogSink(std::move(old));
  EXPECT_EQ(lines, std::vector<std::string>{"NAPAM"});

  std::vector<SceneObject*> shots;
  for (SceneObject* o : runtime.world().roots())
    if (o->name() == "rocket(Clone)") shots.push_back(o);
  ASSERT_EQ(shots.size(), 6u) << "three volleys from the first two muzzles";
  // The rockets lie in the order of their making, left then right within a volley, so volley v is
  // shots 2v and 2v + 1.
  for (size_t v = 0; v < 3; ++v) {
    SceneObject* a = shots[2 * v];
    SceneObject* b = shots[2 * v + 1];
    EXPECT_TRUE(Near(a->transform().position(), left->transform().position()));
    EXPECT_TRUE(Near(b->transform().position(), right->transform().position()));
    EXPECT_TRUE(Near(a->transform().forward(), b->transform().forward()));
    const Vec3 f = a->transform().forward();
    // Even (0.2, 0.2, 0.8) has, normalised, a z of 0.94, so the bound holds with room.
    EXPECT_GT(f.z, 0.8f) << "each axis deflected by at most 0.2";
    EXPECT_EQ(a->GetComponent<MoverMissile>()->Owner.get(), &pod->transform().root());
    EXPECT_EQ(a->GetComponent<Damage>()->Owner.get(), &pod->transform().root());
    // Read before a step, so this is the hull's 30 without any launch push.
    EXPECT_TRUE(Near(a->GetComponent<Rigidbody>()->velocity(), {0, 0, 30}));
  }
  EXPECT_FALSE(Near(shots[0]->transform().forward(), shots[2]->transform().forward()))
      << "each volley draws its own deflection";
}

TEST_F(LauncherTest, LaterTagWinsOverANearerObjectOfAnEarlierTag) {
  WeaponLauncher* rail = Rail({"Enemy", "AirEnemy"});
  Tagged("tank", "Enemy", {0, 0, 50});
  Tagged("far tank", "Enemy", {0, 0, 80});
  SceneObject* jet = Tagged("jet", "AirEnemy", {0, 0, 150});
  // The nearest of all, at 20, but behind the nose and so outside the cone.
  Tagged("behind", "AirEnemy", {0, 0, -20});
  Steps();
  EXPECT_EQ(rail->target.get(), jet);
  jet->SetTag("Untagged");
  Steps();
  EXPECT_EQ(rail->target.get(), FindObject("tank")) << "within one tag the nearest wins";
}

TEST_F(LauncherTest, AnObjectAtExactlyTheLockRange) {
  WeaponLauncher* rail = Rail();
  // A new lock needs a distance below 200, while a held one lasts up to and including 200. A
  // target hovering at the edge therefore does not make the lock flicker.
  SceneObject* jet = Tagged("jet", "Enemy", {0, 0, 200});
  Steps(3);
  EXPECT_FALSE(rail->target) << "at the range itself no lock forms";
  jet->transform().SetPosition({0, 0, 150});
  Steps();
  ASSERT_EQ(rail->target.get(), jet);
  jet->transform().SetPosition({0, 0, 200});
  Steps(3);
  EXPECT_EQ(rail->target.get(), jet) << "a held lock at the range stays";
  jet->transform().SetPosition({0, 0, 200.5f});
  Steps();
  EXPECT_FALSE(rail->target);
}

TEST_F(LauncherTest, NoNewLockForTimeToLockAfterAReloadOrALoss) {
  WeaponLauncher* rail = Rail();
  rail->TimeToLock = 1;
  rail->Shell = Template();  // a launcher without a projectile still uses up its magazine
  rail->Ammo = 1;
  rail->AmmoMax = 4;
  rail->ReloadTime = 0.5f;
  SceneObject* jet = Tagged("jet", "Enemy", {0, 0, 100});
  RunUntil(0.9);
  EXPECT_FALSE(rail->target);
  RunUntil(1.1);
  ASSERT_EQ(rail->target.get(), jet);

  ASSERT_TRUE(Fired(*rail));
  Steps();
  EXPECT_FALSE(rail->target) << "the reload drops the lock";
  EXPECT_TRUE(rail->Reloading);
  const double reloadStart = Time::time();
  // Half a second of reload plus one step; the magazine is then back at AmmoMax.
  RunUntil(reloadStart + 0.52);
  EXPECT_EQ(rail->Ammo, 4);
  EXPECT_FALSE(rail->Reloading);
  // The wait for a lock runs from the start of the reload, not its end: the lock is back by 1.1 s,
  // where counting from the end would make it 1.5 s.
  RunUntil(reloadStart + 0.9);
  EXPECT_FALSE(rail->target);
  RunUntil(reloadStart + 1.1);
  ASSERT_EQ(rail->target.get(), jet);

  // The cosine to the nose is 10 / 100.5, about 0.1, far below the 0.8 a lock needs.
  jet->transform().SetPosition({100, 0, 10});
  Steps();
  EXPECT_FALSE(rail->target) << "out of the cone";
  const double lost = Time::time();
  jet->transform().SetPosition({0, 0, 100});
  RunUntil(lost + 0.9);
  EXPECT_FALSE(rail->target);
  RunUntil(lost + 1.1);
  EXPECT_EQ(rail->target.get(), jet);
}

TEST_F(LauncherTest, GuidedMissileTakesTheLockThatInfiniteAmmoThenDrops) {
  WeaponLauncher* rail = Launcher("Player", "GuideMissile");
  rail->Shell = MakeTemplate("missile", {FreeBody(), Comp(TypeOf<MoverMYMissile>())});
  rail->Seeker = true;
  rail->TimeToLock = 0;
  rail->InfinityAmmo = true;
  rail->ShellOutForce = 0;  // no launch push: the missile stays short of the jet
  RunUntil(0.2);
  ASSERT_TRUE(Fired(*rail));
  SceneObject* blind = FindObject("missile(Clone)");
  ASSERT_NE(blind, nullptr);
  EXPECT_FALSE(blind->GetComponent<MoverMYMissile>()->Target) << "fired without a lock";
  // Renamed so that the search after the next shot finds the guided missile and not this one.
  blind->SetName("blind");

  SceneObject* jet = Tagged("jet", "Enemy", {0, 0, 100});
  // Leaves time for the reload cycle that the blind shot set off, since a reload keeps the
  // launcher without a lock.
  RunUntil(1.5);
  ASSERT_EQ(rail->target.get(), jet);
  ASSERT_TRUE(Fired(*rail));
  SceneObject* guided = FindObject("missile(Clone)");
  ASSERT_NE(guided, nullptr);
  EXPECT_EQ(guided->GetComponent<MoverMYMissile>()->Target.get(), jet);
  // Two missiles at one unit each bring the pool from 100 to 98.
  EXPECT_EQ(GlobalGameState::c_guideMissileCount, 98);
  EXPECT_EQ(counters->guideMissileText->text, "98");
  Steps();
  EXPECT_FALSE(rail->target) << "the magazine ran dry, so a reload cycle drops the lock";
  // The missile keeps its own reference to the jet, so the launcher's loss does not blind it.
  EXPECT_EQ(guided->GetComponent<MoverMYMissile>()->Target.get(), jet);
}

TEST_F(LauncherTest, LockMarkersSitOnTheirTargetsInAWiderConeThanTheLock) {
  auto* ui = runtime.AddSystem(std::make_unique<UiSystem>());
  WeaponLauncher* rail = Rail();
  // Odd sizes show the rounding: half of 33 x 21 is taken as 16 and 10 whole pixels.
  rail->TargetLockedTexture = Assets::RegisterTexture("test locked", 33, 21);
  rail->TargetLockOnTexture = Assets::RegisterTexture("test lock-on", 16, 16);
  SceneObject* jet = Tagged("jet", "Enemy", {0, 0, 100});
  // 40 degrees off the nose: cosine 0.77, outside the lock's 0.8 but inside the markers' 0.7.
  Tagged("wide", "Enemy",
         {100 * std::sin(40 * Mathf::Deg2Rad), 0, 100 * std::cos(40 * Mathf::Deg2Rad)});
  // At a cosine of about 0.1 it lies outside the markers' cone as well and gets none.
  Tagged("far off", "Enemy", {100, 0, 10});
  Steps();
  ASSERT_EQ(rail->target.get(), jet);

  std::vector<UiQuad> markers;
  for (const UiItem& item : ui->drawList().items())
    if (const auto* q = std::get_if<UiQuad>(&item)) markers.push_back(*q);
  ASSERT_EQ(markers.size(), 3u) << "the locked jet twice, the wide one once";
  EXPECT_EQ(markers[0].texture, rail->TargetLockedTexture);
  EXPECT_EQ(markers[1].texture, rail->TargetLockOnTexture);
  EXPECT_EQ(markers[2].texture, rail->TargetLockOnTexture);
  // Straight ahead of the camera: the middle of the screen, less half the marker (whole pixels).
  const float cx = Screen::width() * 0.5f;
  const float cy = Screen::height() * 0.5f;
  EXPECT_NEAR(markers[0].rect.x, cx - 16, 1e-2);
  // Its top edge lies 10 pixels above the middle; the draw list counts y from the bottom.
  EXPECT_NEAR(markers[0].rect.y, Screen::height() - (cy - 10) - 21, 1e-2);
  EXPECT_EQ(markers[0].rect.size(), (Vec2{33, 21}));
  EXPECT_GT(markers[2].rect.x, cx) << "the wide one sits to the right";

  rail->ShowHUD = false;
  Steps();
  EXPECT_TRUE(ui->drawList().items().empty());
}

TEST_F(LauncherTest, ControllerFiresTheSelectedLauncher) {
  WeaponLauncher* gun = Launcher("Jet", "Cannon");
  WeaponLauncher* pod = Launcher("Jet2", "Pod");
  auto* controller = CreateObject("controller")->AddComponent<WeaponController>();
  controller->WeaponLists = {gun, pod};
  RunUntil(0.2);
  controller->LaunchWeapon(1);
  EXPECT_EQ(gun->Ammo, 1000);
  EXPECT_EQ(pod->Ammo, 999);
  // Index 5 is stored although the list holds two launchers; nothing fires, and SwitchWeapon then
  // wraps it to 0.
  controller->LaunchWeapon(5);
  EXPECT_EQ(controller->CurrentWeapon, 5) << "an index outside the list only selects";
  controller->SwitchWeapon();
  EXPECT_EQ(controller->CurrentWeapon, 0);
  RunUntil(0.4);
  EXPECT_EQ(controller->gameObject().SendMessage("LaunchWeapon", 0), 1);
  EXPECT_EQ(gun->Ammo, 999);
  controller->SwitchWeapon();
  controller->SwitchWeapon();
  EXPECT_EQ(controller->CurrentWeapon, 0) << "wraps at the end of the list";
}

}  // namespace
}  // namespace sky::test
