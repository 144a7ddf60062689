/*
 * Checks how scene files and templates turn into live objects: overrides on instances, nested
 * templates, copies made at run time, references by path and id, and plain field values. Each test
 * writes its files, loads a scene, then inspects the objects and their probes. The recurring rule
 * is where a path starts: inside a template it starts at the root of that instance, so two
 * instances of one template must never point into each other.
 */
#include "content_fixture.h"
#include "platform/runtime.h"

namespace sky::test {
namespace {

// Two instances of one template, one with overrides and one without. The plain one is the control:
// any change found on it would mean an override had altered the shared template.
TEST_F(ContentTest, InstancesTakeOverridesAndKeepTheirOwnPaths) {
  WriteTemplate("turret", R"({
    "name": "Turret", "tag": "Enemy", "layer": "Water", "position": [0, 5, 0],
    "components": [{"type": "ContentProbe", "fields": {"turnSpeed": 2, "label": "base"}}],
    "children": [{"name": "Barrel", "position": [0, 0, 2],
                  "components": [{"type": "ContentProbe", "fields": {"count": 1, "target": "."}}]}]
  })");
  // An override key without a path addresses the instance's root; text before the colon names a
  // child. Enabled is overridden in the same form as a field, though the probe does not describe
  // it as one.
  WriteScene("s.json", R"({"objects": [
    {"template": "turret", "name": "North Turret", "position": [10, 0, 0],
     "fields": {"ContentProbe.turnSpeed": 7, "Barrel:ContentProbe.count": 3,
                "Barrel:ContentProbe.enabled": false},
     "children": [{"name": "Flag"}]},
    {"template": "turret"}
  ]})");
  ASSERT_EQ(Load("s.json"), std::nullopt);

  SceneObject* north = Find("North Turret");
  ASSERT_NE(north, nullptr);
  // The instance's position replaces the template's and is not added to it, or y would be 5.
  EXPECT_EQ(north->transform().position(), (Vec3{10, 0, 0}));
  EXPECT_EQ(north->tag(), "Enemy");
  EXPECT_EQ(north->layer(), 4);
  EXPECT_EQ(Probe("North Turret")->turnSpeed, 7);
  EXPECT_EQ(Probe("North Turret")->label, "base") << "values not overridden stay the template's";
  EXPECT_EQ(Probe("North Turret/Barrel")->count, 3);
  EXPECT_NE(Find("North Turret/Flag"), nullptr);

  SceneObject* plain = Find("Turret");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->transform().position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(Probe("Turret")->turnSpeed, 2);
  EXPECT_EQ(Probe("Turret/Barrel")->count, 1) << "an override changes its instance only";
  EXPECT_FALSE(Probe("North Turret/Barrel")->enabled()) << "switched off in that instance";
  EXPECT_TRUE(Probe("Turret/Barrel")->enabled());
  // Barrel only: Flag was added to the first instance and must not show up in the second.
  EXPECT_EQ(plain->transform().childCount(), 1);
  // "." inside a template is that instance's root.
  EXPECT_EQ(Probe("North Turret/Barrel")->target.get(), north);
  // The reference sits on Barrel, yet "." gives the root of Barrel's own instance and not Barrel
  // itself.
  EXPECT_EQ(Probe("Turret/Barrel")->target.get(), plain);
}

// Takes one template through three ways of being made: nested in a loaded scene, instantiated from
// a template, and copied from a live object. In each, the gun's target must be the muzzle of the
// same copy, and its spawn must still name the shell.
TEST_F(ContentTest, NestedTemplatesAndCopiesMadeAtRunTime) {
  WriteTemplate("shell",
                R"({"components": [{"type": "ContentProbe", "fields": {"label": "shell"}}]})");
  WriteTemplate("gun", R"({"name": "Gun", "children": [{"name": "Muzzle"}],
    "components": [{"type": "ContentProbe", "fields": {"spawn": "shell", "target": "Muzzle"}}]})");
  WriteTemplate("tank",
                R"({"name": "Tank", "children": [{"template": "gun", "position": [0, 1, 0]}]})");
  // The tank instances the gun, which in turn names the shell only in a field. The shell is
  // therefore not an object in the scene until someone instantiates it.
  WriteScene("s.json", R"({"objects": [{"template": "tank"}]})");
  ASSERT_EQ(Load("s.json"), std::nullopt);

  SceneObject* gun = Find("Tank/Gun");
  ASSERT_NE(gun, nullptr);
  ContentProbe* probe = gun->GetComponent<ContentProbe>();
  EXPECT_EQ(probe->target.get(), Find("Tank/Gun/Muzzle"))
      << "paths in a nested template start at its own root";
  EXPECT_EQ(probe->spawn.name(), "shell");

  SceneObject* shot = Instantiate(probe->spawn, {1, 2, 3}, Quat());
  ASSERT_NE(shot, nullptr);
  // A copy made from a template takes the template's name, here the only name there is, since the
  // shell's file gives none.
  EXPECT_EQ(shot->name(), "shell(Clone)");
  EXPECT_EQ(shot->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(shot->GetComponent<ContentProbe>()->label, "shell");

  // Copies whose fields name templates find them through the runtime.
  std::string error;
  auto tank = content().templates().Find("tank", error);
  ASSERT_TRUE(tank) << error;
  SceneObject* second = Instantiate(*tank);
  ASSERT_NE(second, nullptr);
  // Lower case because the template is called tank, although the object inside it is named Tank.
  // The copy of the live object further down is Tank(Clone) instead, which keeps the two apart in
  // look-ups.
  EXPECT_EQ(second->name(), "tank(Clone)");
  EXPECT_EQ(Probe("tank(Clone)/Gun")->spawn.name(), "shell");
  EXPECT_EQ(Probe("tank(Clone)/Gun")->target.get(), Find("tank(Clone)/Gun/Muzzle"));

  SceneObject* copy = Instantiate(*Find("Tank"), {}, Quat());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Tank(Clone)");
  EXPECT_EQ(Probe("Tank(Clone)/Gun")->spawn.name(), "shell");
  // One probe each from the loaded tank, the shell, the tank made from the template and the copy
  // of the live tank.
  EXPECT_EQ(ContentProbe::awakened, 4);
}

// Hunter comes first in the file and points at objects listed after it, so references can be
// resolved only once all objects exist. The list mixes the accepted forms: a path, an object with
// an id, and Hunter's own name.
TEST_F(ContentTest, ReferencesReachForwardByPathAndById) {
  WriteScene("s.json", R"({"objects": [
    {"name": "Hunter", "components": [{"type": "ContentProbe", "fields": {
      "target": "Base/Radar", "peer": "#radar-probe",
      "squad": ["Base", {"id": "scout"}, "Hunter"]}}]},
    {"name": "Base", "children": [{"name": "Radar", "components": [
      {"type": "ContentProbe", "id": "radar-probe", "fields": {"target": "."}}]}]},
    {"name": "Scout", "id": "scout", "active": false}
  ]})");
  ASSERT_EQ(Load("s.json"), std::nullopt);
  ContentProbe* hunter = Probe("Hunter");
  ASSERT_NE(hunter, nullptr);
  EXPECT_EQ(hunter->target.get(), Find("Base/Radar"));
  // The id belongs to the component and not to its object, and the "#" form reaches it directly.
  EXPECT_EQ(hunter->peer.get(), Probe("Base/Radar"));
  ASSERT_EQ(hunter->squad.size(), 3u);
  EXPECT_EQ(hunter->squad[0].get(), Find("Base"));
  // An inactive object is still a valid target for a reference.
  ASSERT_TRUE(hunter->squad[1]);
  EXPECT_EQ(hunter->squad[1]->name(), "Scout");
  EXPECT_FALSE(hunter->squad[1]->activeSelf());
  EXPECT_EQ(hunter->squad[2].get(), &hunter->gameObject());
  // In a scene, "." on a child gives the top object of its tree, Base, just as it gives the
  // instance's root inside a template.
  EXPECT_EQ(Probe("Base/Radar")->target.get(), Find("Base"));
}

// Covers the keys of the object and of the component as well as the fields. The layer is given by
// number here, and count is written 4.0, which is accepted because nothing is lost; a value such
// as 1.5 is refused.
TEST_F(ContentTest, ValuesOfEveryKindReachTheirFields) {
  WriteScene("s.json", R"({"objects": [{"name": "a", "active": false, "tag": "Pickup",
    "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 9,
    "components": [{"type": "ContentProbe", "enabled": false, "fields": {
      "turnSpeed": 3, "count": 4.0, "armed": true, "label": "x", "offset": [1, 2.5, 3]}}]}]})");
  ASSERT_EQ(Load("s.json"), std::nullopt);
  SceneObject* a = runtime.world().roots()[0];
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->tag(), "Pickup");
  EXPECT_EQ(a->layer(), 9);
  // Angles are given in degrees; the tolerance allows for rounding between the file's value and
  // the angle read back.
  EXPECT_NEAR(a->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(a->transform().localScale(), (Vec3{2, 2, 2}));
  auto* p = a->GetComponent<ContentProbe>();
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(p->turnSpeed, 3);
  EXPECT_EQ(p->count, 4) << "a whole double is a whole number";
  EXPECT_TRUE(p->armed);
  EXPECT_EQ(p->label, "x");
  EXPECT_EQ(p->offset, (Vec3{1, 2.5f, 3}));
}

}  // namespace
}  // namespace sky::test
