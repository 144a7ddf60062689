/*
 * Pins down the order in which a behaviour's moments run within a frame and around switching,
 * activation and destruction. Recorder writes each moment to the shared journal under its object's
 * label, a test steps frames, and the journal is compared. Clearing the journal at the right point
 * matters, since adding a component to an active object already writes entries.
 */
#include "core_fixture.h"
#include "platform/reflect.h"

namespace sky::test {
namespace {

// Every moment of the frame, and a named message and a routine of its own.
class Recorder : public MomentRecorder {
  SKY_COMPONENT(Recorder)
 public:
  void Later() { Note("invoke"); }
  // Wait(0) still gives up control: the first note is written when the routine starts and the
  // second in a later frame.
  Routine Seq() {
    Note("seq");
    co_await Wait(0);
    Note("seq-resumed");
  }
};
// Invoke, StartCoroutine and SendMessage find methods by these names, so a method left out here
// could not be reached by them.
void Recorder::Describe(TypeInfo<Recorder>& t) {
  t.Method("Later", &Recorder::Later).Method("Seq", &Recorder::Seq);
}

// First-frame rules of this class run before those of Recorder.
class Early : public Behaviour {
  SKY_COMPONENT(Early)
 public:
  void Start() override { Journal().push_back("early:start"); }
};
void Early::Describe(TypeInfo<Early>& t) {
  // Lower numbers start first; Recorder sets no order of its own.
  t.StartOrder(-100);
}

class FrameOrderTest : public CoreTest {
 protected:
  void SetUp() override { Journal().clear(); }
  // The active state is set before the component is added, because adding it to an active object
  // would run its creation and enable rules at once.
  Recorder* Make(const std::string& label, bool active = true) {
    SceneObject* o = CreateObject(label);
    o->SetActive(active);
    return o->AddComponent<Recorder>();
  }
};

TEST_F(FrameOrderTest, MomentsFollowTheFrameOrder) {
  Recorder* r = Make("a");
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:awake", "a:enable"}))
      << "creation and enable rules run as the component is added to an active object";
  Journal().clear();
  // Both are started outside a frame. The routine runs to its wait straight away, so the clear
  // below drops its "seq" entry and only the resumption is compared.
  r->Invoke("Later", 0);
  r->StartCoroutine("Seq");
  Journal().clear();
  // 0.02 s of physics is due after two frames of 1/60 s; the second frame has one step.
  Frames(2);
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"a:start", "a:update", "a:seq-resumed", "a:invoke", "a:late",
                                      "a:gui", "a:fixed", "a:update", "a:late", "a:gui"}));
}

TEST_F(FrameOrderTest, StartOrderPutsPriorityClassesFirst) {
  // Recorder is created first, so creation order alone would put a:start ahead.
  Make("a");
  CreateObject("e")->AddComponent<Early>();
  Journal().clear();
  Frames(1);
  ASSERT_GE(Journal().size(), 2u);
  EXPECT_EQ(Journal()[0], "early:start");
  EXPECT_EQ(Journal()[1], "a:start");
}

TEST_F(FrameOrderTest, InactiveObjectsWaitForTheirFirstActivation) {
  Recorder* r = Make("a", false);
  Frames(2);
  EXPECT_TRUE(Journal().empty()) << "nothing runs on an object that was never switched on";
  r->gameObject().SetActive(true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:awake", "a:enable"}));
  Journal().clear();
  Frames(1);
  EXPECT_EQ(Journal().front(), "a:start")
      << "a late-enabled behaviour starts before its first frame rule";
}

// Switching off stops the moments the runtime drives, while a call by name still goes through.
TEST_F(FrameOrderTest, SwitchedOffBehaviourLosesMomentsNotMethods) {
  Recorder* r = Make("a");
  Frames(1);
  r->SetEnabled(false);
  Journal().clear();
  Frames(3);
  EXPECT_EQ(Journal(), std::vector<std::string>{}) << "no frame, physics or GUI moments while off";
  r->gameObject().SendMessage("Later");
  EXPECT_EQ(Journal(), std::vector<std::string>{"a:invoke"}) << "named messages still reach it";
  Journal().clear();
  r->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Journal().front(), "a:enable");
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a:start"), 0) << "Start runs only once";
}

// Destroy only marks the object; disable and destroy run when the frame ends, and references turn
// false from then on.
TEST_F(FrameOrderTest, DestructionIsDeferredToTheEndOfTheFrame) {
  Recorder* r = Make("a");
  SceneObject* child = CreateObject("child");
  child->transform().SetParent(&r->gameObject());
  child->AddComponent<Recorder>();
  Ref<SceneObject> ref(&r->gameObject());
  Ref<SceneObject> childRef(child);
  Frames(1);
  Journal().clear();
  Destroy(&r->gameObject());
  EXPECT_TRUE(ref) << "the object stays until the end of the frame";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef) << "children go with their parent";
  const auto& j = Journal();
  // Gives an entry's position in the journal. Only the order within each object is compared, so
  // whether parent or child goes first stays open.
  auto at = [&](const char* s) { return std::find(j.begin(), j.end(), s) - j.begin(); };
  EXPECT_LT(at("a:disable"), at("a:destroy"));
  EXPECT_LT(at("child:disable"), at("child:destroy"));
  EXPECT_EQ(FindObject("a"), nullptr);
}

}  // namespace
}  // namespace sky::test
