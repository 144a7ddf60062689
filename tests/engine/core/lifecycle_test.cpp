/*
 * Exercises the life of objects and behaviours: creation and destruction in the middle of a frame,
 * look-ups, references, messages by name, template copies, building from descriptions, reflection
 * and shutdown. Small behaviours defined here play the parts, and tests step the headless runtime
 * to let deferred work happen. Destruction takes effect at the end of a frame, so a test has to
 * run one before it may expect an object to be gone. The shutdown test makes its own Runtime,
 * because it checks what happens as one is torn down.
 */
#include "core_fixture.h"
#include "engine/core/object_builder.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

// Each frame it spawns a copy of itself and destroys the oldest one it made.
class Spawner : public Behaviour {
  SKY_COMPONENT(Spawner)
 public:
  int updates = 0;
  std::vector<Ref<SceneObject>> made;
  void Update() override {
    ++updates;
    // Only the root spawns. Without this check every copy would spawn copies too, and their number
    // would grow without bound.
    if (gameObject().name() != "root") return;
    SceneObject* o = CreateObject("spawned");
    o->AddComponent<Spawner>();
    made.emplace_back(o);
    // The root keeps two at most: in its third frame it makes a third and destroys the first. From
    // then on one is added and one removed per frame.
    if (made.size() > 2) {
      Destroy(made.front().get());
      made.erase(made.begin());
    }
  }
};
void Spawner::Describe(TypeInfo<Spawner>&) {}

// Holds state that messages and fields change from outside. Fields and methods have to be
// described below to be reached by name; damage and speedSeenAtStart are not, so tests read them
// directly.
class Target : public Behaviour {
  SKY_COMPONENT(Target)
 public:
  int damage = 0;
  int speed = 5;
  Ref<SceneObject> chase;
  int speedSeenAtStart = -1;
  // Saves the speed as it stood when the first frame began, so a test can tell a value set before
  // Start from one set after.
  void Start() override { speedSeenAtStart = speed; }
  void SetDamage(int d) { damage += d; }
  void Kill() { Destroy(&gameObject()); }
  void Hit(int d, int times) { damage += d * times; }
};
void Target::Describe(TypeInfo<Target>& t) {
  t.Field("speed", &Target::speed)
      .Field("chase", &Target::chase)
      .Method("SetDamage", &Target::SetDamage)
      .Method("Kill", &Target::Kill)
      .Method("Hit", &Target::Hit);
}

// The list of behaviours changes while it is being walked: every frame adds one object and, from
// the third on, removes one.
TEST_F(CoreTest, CreationAndDestructionDuringAPassAreSafe) {
  auto* root = CreateObject("root")->AddComponent<Spawner>();
  Frames(10);
  EXPECT_EQ(root->updates, 10);
  EXPECT_EQ(root->made.size(), 2u);
  // Objects made during a frame rule start and update from the next frame on.
  auto* newest = root->made.back()->GetComponent<Spawner>();
  // Made during the tenth frame, so it has not had a turn yet.
  EXPECT_EQ(newest->updates, 0);
  Frames(1);
  EXPECT_EQ(newest->updates, 1);
  // The root and its two latest copies. The one destroyed in this frame is already gone, as the
  // frame has ended.
  EXPECT_EQ(runtime.world().objectCount(), 3u);
}

TEST_F(CoreTest, LookUpsSeeActiveObjectsOnly) {
  SceneObject* ui = CreateObject("UI Root");
  SceneObject* cam = CreateObject("Camera");
  cam->transform().SetParent(ui);
  SceneObject* pause = CreateObject("Pause");
  pause->transform().SetParent(cam);
  SceneObject* e1 = CreateObject("e1");
  SceneObject* e2 = CreateObject("e2");
  e1->SetTag("Enemy");
  e2->SetTag("Enemy");
  EXPECT_EQ(FindObject("UI Root/Camera/Pause"), pause);
  EXPECT_EQ(FindObject("Pause"), pause);
  EXPECT_EQ(FindObjectsWithTag("Enemy").size(), 2u);
  // Only Camera is switched off, yet Pause below it vanishes from look-ups both by path and by
  // plain name.
  cam->SetActive(false);
  e1->SetActive(false);
  EXPECT_EQ(FindObject("UI Root/Camera/Pause"), nullptr);
  EXPECT_EQ(FindObject("Pause"), nullptr) << "a child of an inactive object is inactive";
  EXPECT_EQ(FindObjectsWithTag("Enemy"), std::vector<SceneObject*>{e2});
  EXPECT_EQ(FindWithTag("Enemy"), e2);
  e2->SetTag("Untagged");
  EXPECT_EQ(FindWithTag("Enemy"), nullptr);
}

// A reference must notice that its target died even when the memory is used again, otherwise it
// would silently point at a stranger.
TEST_F(CoreTest, ReferencesTurnFalseAndNeverReachASuccessor) {
  SceneObject* a = CreateObject("a");
  auto* t = a->AddComponent<Target>();
  Ref<SceneObject> objRef(a);
  Ref<Target> compRef(t);
  Destroy(a);
  Frames(1);
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
  // Slots are reused; stale handles must not resolve to the new tenants.
  for (int i = 0; i < 10; ++i) CreateObject("b")->AddComponent<Target>();
  EXPECT_FALSE(objRef);
  EXPECT_FALSE(compRef);
}

// Two behaviours of one type on one object, the second switched off, show that a message goes to
// each of them regardless.
TEST_F(CoreTest, NamedMessagesReachEveryBehaviourOfTheObject) {
  SceneObject* o = CreateObject("tank");
  auto* a = o->AddComponent<Target>();
  auto* b = o->AddComponent<Target>();
  b->SetEnabled(false);
  // Returns how many behaviours had the method; 0 for an unknown name is not an error.
  EXPECT_EQ(o->SendMessage("SetDamage", 20), 2);
  EXPECT_EQ(a->damage, 20);
  EXPECT_EQ(b->damage, 20);
  EXPECT_EQ(o->SendMessage("NoSuchMethod", 1), 0);
  o->SendMessage("Kill");  // destroys its own object mid-message: the second Kill is harmless
  Frames(1);
  EXPECT_EQ(FindObject("tank"), nullptr);
}

// Covers the access by text that scripts need. Failures come back as values to be checked, and a
// failed call or assignment must leave the behaviour as it was.
TEST_F(CoreTest, BehavioursAreReachedByTheirTypeName) {
  SceneObject* o = CreateObject("tank");
  auto* t = o->AddComponent<Target>();
  Component* found = FindComponent(*o, "Target");
  ASSERT_EQ(found, t);
  EXPECT_EQ(FindComponent(*o, "NoSuchType"), nullptr);
  EXPECT_EQ(FindComponentsOfType("Target"), std::vector<Component*>{t});
  EXPECT_TRUE(FindComponentsOfType("NoSuchType").empty());

  // The list is spread over the parameters, giving 3 * 4 = 12. The refused calls after it must not
  // add to that, which the second check of damage proves.
  EXPECT_FALSE(CallMethod(*found, "Hit", Value::List{3, 4}).error);
  EXPECT_EQ(t->damage, 12);
  EXPECT_TRUE(CallMethod(*found, "Hit", 3).error) << "two arguments come as a list of two";
  EXPECT_TRUE(CallMethod(*found, "Hit", Value::List{3}).error);
  EXPECT_TRUE(CallMethod(*found, "NoSuchMethod").error);
  EXPECT_EQ(t->damage, 12);

  // False is success here: what comes back is the error, if there is one.
  EXPECT_FALSE(SetField(*found, "speed", 12));
  EXPECT_EQ(t->speed, 12);
  EXPECT_EQ(ReadField(*found, "speed").number(), 12);
  EXPECT_TRUE(ReadField(*found, "noSuchField").isNull());
  EXPECT_TRUE(SetField(*found, "noSuchField", 1));
  EXPECT_TRUE(SetField(*found, "chase", "tank")) << "references are set by scenes and scripts";
  // The refused text must not have cleared or changed the reference; it is still empty as it
  // began.
  EXPECT_EQ(t->chase.get(), nullptr);
}

// Builds a template by hand, without files, and copies it twice: once from the template and once
// from the live copy.
TEST_F(CoreTest, TemplateCopiesAreNamedAndReadyBeforeTheirFirstFrame) {
  ObjectDesc missile;
  missile.name = "missile";
  ComponentDesc target{&TypeOf<Target>(), {}, true, "", ""};
  target.fields.push_back({TypeOf<Target>().FindField("speed"), Value(80), "/speed"});
  target.fields.push_back({TypeOf<Target>().FindField("chase"), Value("."), "/chase"});
  missile.components.push_back(target);
  // The template's name differs from its object's name on purpose, to show which of them the copy
  // takes.
  Template tpl(std::make_shared<ObjectDesc>(missile), "bullet_normal");

  SceneObject* copy = Instantiate(tpl, {1, 2, 3}, Quat::Euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "bullet_normal(Clone)");
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
  auto* t = copy->GetComponent<Target>();
  EXPECT_EQ(t->speed, 80);
  EXPECT_EQ(t->chase.get(), copy) << "\".\" refers to the copy itself";
  t->speed = 99;  // set right after creation, like a launcher setting a missile's target
  Frames(1);
  // The order is 80 from the template, 99 from the caller, then Start in the first frame. If Start
  // ran inside Instantiate it would have seen 80.
  EXPECT_EQ(t->speedSeenAtStart, 99);

  SceneObject* again = Instantiate(*copy, {}, Quat::identity());
  // The suffix is added to the source object's current name, so copying a copy doubles it.
  EXPECT_EQ(again->name(), "bullet_normal(Clone)(Clone)");
  EXPECT_EQ(again->GetComponent<Target>()->chase.get(), again) << "self references follow the copy";
}

// The file and pointer are filled in by hand, since the error message has to lead an author from a
// bad reference back to its place in the content.
TEST_F(CoreTest, BuilderRefusesDanglingReferencesAndLeavesNothingBehind) {
  ObjectDesc d;
  d.name = "orphan";
  d.file = "scenes/test.json";
  ComponentDesc c{&TypeOf<Target>(), {}, true, "", "/objects/0/components/0"};
  c.fields.push_back({TypeOf<Target>().FindField("chase"), Value("Nowhere/Thing"),
                      "/objects/0/components/0/fields/chase"});
  d.components.push_back(c);
  const size_t before = runtime.world().objectCount();
  // Declared outside the block so that the message outlives the builder. The object count is
  // compared only after the builder has gone out of scope.
  std::optional<std::string> error;
  {
    ObjectBuilder builder(runtime.world(), nullptr);
    // The bad reference does not show yet; Finish is the step that reports it.
    builder.Build(d);
    error = builder.Finish();
  }
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("scenes/test.json"), std::string::npos) << *error;
  EXPECT_NE(error->find("/objects/0/components/0/fields/chase"), std::string::npos) << *error;
  EXPECT_NE(error->find("Nowhere/Thing"), std::string::npos) << *error;
  EXPECT_EQ(runtime.world().objectCount(), before);
}

// The order of fields follows the calls in Target::Describe, and the default of 5 is the
// initialiser of speed. Comparing addresses shows that there is a single description per type,
// shared by TypeOf and the registry.
TEST_F(CoreTest, ReflectionListsFieldsInOrderWithDefaults) {
  const TypeDesc& t = TypeOf<Target>();
  ASSERT_EQ(t.fields.size(), 2u);
  EXPECT_EQ(t.fields[0].name, "speed");
  EXPECT_EQ(t.fields[1].name, "chase");
  EXPECT_EQ(t.DefaultValue(t.fields[0]).number(), 5);
  EXPECT_EQ(TypeRegistry::Find("Target"), &t);
  EXPECT_EQ(t.FindMethod("SetDamage")->argType, "int");
}

}  // namespace
}  // namespace sky::test

namespace sky::test {
namespace {

// Leaves something behind when it goes, the way a panel hides its banner on the way out.
class Litterer : public Behaviour {
  SKY_COMPONENT(Litterer)
 public:
  static inline int destroyed = 0;
  // Creates and destroys objects while the world is being taken down. The name check keeps it
  // finite: second is a Litterer too, but makes nothing when it goes.
  void OnDestroy() override {
    ++destroyed;
    if (gameObject().name() != "first") return;
    SceneObject* more = CreateObject("second");
    more->AddComponent<Litterer>();
    Destroy(FindObject("other"));
  }
};
void Litterer::Describe(TypeInfo<Litterer>&) {}

TEST(RuntimeShutdown, DestroyRulesMayStillUseTheWorld) {
  // The counter is static and would carry over from an earlier run in the same process.
  Litterer::destroyed = 0;
  {
    // The inner block ends the runtime before the count is read, so the destroy rules run at its
    // closing brace.
    Runtime runtime;
    CreateObject("first")->AddComponent<Litterer>();
    CreateObject("other");
    runtime.RunFrame(1.0f / 60);
  }
  // One from first and one from second; other has no Litterer and adds nothing.
  EXPECT_EQ(Litterer::destroyed, 2) << "what a destroy rule makes at the end goes too";
}

}  // namespace
}  // namespace sky::test
