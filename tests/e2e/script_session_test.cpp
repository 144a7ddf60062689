/*
 * Runs JSON-scripted sessions against a small test scene and checks the report, the saved store
 * and the error text that come back. Each test writes a script, passes it to Session with --script
 * and compares what the steps did to ScriptTarget, the stored keys or the input service. Refused
 * scripts are expected to give exit code 1 and a message naming the place at fault. Sessions run
 * inside the test process, so statics such as ScriptTarget::rounds and the JoystickRecorder lists
 * outlive a run, and a test that relies on them has to set or clear them first.
 */
#include "e2e_fixture.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "platform/runtime.h"

namespace sky::test {
namespace {

TEST_F(EndToEndTest, AScriptCallsMethodsSetsFieldsAndPrintsStoredKeys) {
  // Steps are timed on three clocks: "frame" counts frames, "at" is game seconds and "realAt" is
  // real seconds. At 60 frames a second the 0.5 s steps come due around frame 30, after the coins
  // are stored on frame 1. The scale of 0.001 slows game time only, so the last 0.0004 s up to
  // 1.0004 take about 24 frames. Grant is therefore due near frame 84, ahead of Mark at 1.5 real
  // seconds, although it is listed after it.
  const std::string script = Write("session.json", R"({
    "scene": "test script", "frames": 120, "seed": 7,
    "steps": [
      {"frame": 1, "prefs": {"Coin": 100, "Heli1": "Unlocked"}},
      {"at": 0.5, "call": "Base/Tower", "method": "AddCoins", "arg": 25},
      {"at": 0.5, "call": "Hidden", "component": "ScriptTarget", "method": "Hit"},
      {"frame": 10, "set": "Base/Tower", "component": "ScriptTarget", "field": "turnSpeed",
       "value": 12.5},
      {"frame": 10, "set": "Base/Tower", "field": "buddy", "value": "Hidden"},
      {"at": 1, "timeScale": 0.001},
      {"realAt": 1.5, "call": "Base/Tower", "method": "Mark"},
      {"at": 1.0004, "call": "Base/Tower", "method": "Grant", "arg": "Gold"}
    ],
    "print": {
      "fields": ["Base/Tower:ScriptTarget.turnSpeed", "Base/Tower:ScriptTarget.markedFrame",
                 "Base/Tower:ScriptTarget.buddy", "Hidden:ScriptTarget.hits"],
      "prefs": ["Coin", "Heli1", "Reward", "Missing"]
    }
  })");
  const RunResult r = Session({"--script", script});
  const Json report = Report(r);
  EXPECT_EQ(report["scene"], "test script");
  EXPECT_EQ(report["frames"], 120);
  // Base, Base/Tower and Hidden: the inactive object is counted too.
  EXPECT_EQ(report["objects"], 3);
  // A second of game time at full speed, then sixty frames at a thousandth of it.
  EXPECT_NEAR(report["time"].get<double>(), 1.001, 1e-5);
  const Json& fields = report["fields"];
  EXPECT_EQ(fields["Base/Tower:ScriptTarget.turnSpeed"], 12.5);
  // Mark stores the frame it runs in, and 1.5 s at 60 frames a second is frame 90. On the game
  // clock, which ends near 1.001, the step would not come due and the field would keep its initial
  // -1.
  EXPECT_EQ(fields["Base/Tower:ScriptTarget.markedFrame"], 90) << "1.5 s of real time";
  EXPECT_EQ(fields["Base/Tower:ScriptTarget.buddy"], "Hidden");
  EXPECT_EQ(fields["Hidden:ScriptTarget.hits"], 1) << "inactive objects are reached by path";
  // AddCoins adds 25 to the 100 stored on frame 1. A key asked for by name but not stored is still
  // listed, as null.
  EXPECT_EQ(report["prefs"], Json::parse(R"({"Coin": 125, "Heli1": "Unlocked", "Reward": "Gold",
                                             "Missing": null})"));

  // The store is saved when the run ends.
  const Json saved = Json::parse(Slurp(dataDir_ / "prefs.json"));
  EXPECT_EQ(saved["Coin"], 125);
  EXPECT_EQ(saved["Reward"], "Gold");
}

// What the longer checks need: objects handed to methods, positions, snapshots along the way, a
// stop when a field reaches a value, and objects that go while the session plays.
TEST_F(EndToEndTest, AScriptHandsObjectsOverAndPrintsSnapshotsOfWhatComesAndGoes) {
  // Vanish at 1 s falls between the snapshots at 0.5 and 1.25 s, so one shows Hidden alive and the
  // other shows it gone. The limit of 600 frames is about 10 s, long enough for the Hit at 8 s, so
  // a stop near 2 s can only come from "until".
  const std::string script = Write("snapshots.json", R"({
    "scene": "test script", "frames": 600,
    "steps": [
      {"frame": 1, "call": "Base/Tower", "method": "Follow", "arg": {"object": "Hidden"}},
      {"at": 1, "call": "Hidden", "component": "ScriptTarget", "method": "Vanish"},
      {"at": 1.5, "call": "Base/Tower", "method": "Hit"},
      {"at": 2, "call": "Base/Tower", "method": "Hit"},
      {"at": 8, "call": "Base/Tower", "method": "Hit"}
    ],
    "print": {"fields": ["Base/Tower:ScriptTarget.buddy", "Base/Tower:SceneObject.position",
                         "Hidden:ScriptTarget.hits"],
              "at": [0.5, 1.25]},
    "until": {"fields": {"Base/Tower:ScriptTarget.hits": 2}}
  })");
  const RunResult r = Session({"--script", script});
  const Json report = Report(r);
  EXPECT_NEAR(report["time"].get<double>(), 2, 0.02) << "stopped at the second hit";
  const Json& snapshots = report["snapshots"];
  // An ASSERT, because the checks below index both snapshots and must not run with fewer.
  ASSERT_EQ(snapshots.size(), 2u) << report.dump();
  EXPECT_NEAR(snapshots[0]["time"].get<double>(), 0.5, 0.02);
  EXPECT_EQ(snapshots[0]["fields"]["Base/Tower:ScriptTarget.buddy"], "Hidden");
  EXPECT_EQ(snapshots[0]["fields"]["Hidden:ScriptTarget.hits"], 0);
  EXPECT_EQ(snapshots[0]["fields"]["Base/Tower:SceneObject.position"], Json::parse("[0, 0, 0]"));
  // Gone since 1 s: its path prints null, and so does the reference to it.
  EXPECT_TRUE(snapshots[1]["fields"]["Hidden:ScriptTarget.hits"].is_null()) << report.dump();
  EXPECT_TRUE(snapshots[1]["fields"]["Base/Tower:ScriptTarget.buddy"].is_null());
  // The closing report follows the same rule as a snapshot: an object that has gone gives null and
  // does not fail the run.
  EXPECT_TRUE(report["fields"]["Hidden:ScriptTarget.hits"].is_null());
}

TEST_F(EndToEndTest, UntilStopsTheSessionEarly) {
  // The grant on frame 20 meets the "until" condition, so the Hit on frame 400 does not run and
  // hits stays 0. With "prefs": "all" the report lists the keys that exist, so comparing the whole
  // object also checks that nothing else was stored.
  const std::string script = Write("until.json", R"({
    "scene": "test script", "frames": 600,
    "steps": [{"frame": 20, "call": "Base/Tower", "method": "Grant", "arg": "Silver"},
              {"frame": 400, "call": "Base/Tower", "method": "Hit"}],
    "until": {"prefs": {"Reward": "Silver"}},
    "print": {"fields": ["Base/Tower:ScriptTarget.hits"], "prefs": "all"}
  })");
  const RunResult r = Session({"--script", script});
  const Json report = Report(r);
  EXPECT_EQ(report["frames"], 20);
  EXPECT_EQ(report["fields"]["Base/Tower:ScriptTarget.hits"], 0);
  EXPECT_EQ(report["prefs"], Json::parse(R"({"Reward": "Silver"})"));
  // A step cut off by the early stop is mentioned on the error stream, while the report is still
  // produced.
  EXPECT_NE(r.err.find("/steps/1 never came due"), std::string::npos) << r.err;

  // The command line's frame count wins over the script's (from a fresh store, as the saved
  // reward would end the session at once).
  std::filesystem::remove_all(dataDir_);
  // Five frames end before the grant on frame 20, so this stop comes from the frame count and not
  // from "until".
  EXPECT_EQ(Report(Session({"--script", script, "--frames", "5"}))["frames"], 5);
}

// Notes the joystick the input service holds after each frame that changed it.
class JoystickRecorder final : public EngineSystem {
 public:
  explicit JoystickRecorder(const InputSystem& input) : input_(input) {}
  void EndFrame() override {
    const std::optional<Vec2>& joystick = input_.currentOverride().joystick;
    // Only x is compared, so a change in y alone adds no entry. The empty check has to come before
    // back(), which is undefined on an empty vector; it also lets the first joystick value
    // through, whatever it is.
    if (!joystick || (!xs.empty() && xs.back() == joystick->x)) return;
    frames.push_back(Time::frameCount());
    xs.push_back(joystick->x);
  }
  // Parallel lists: frames[i] is the frame in which xs[i] was noted. They are static because the
  // runtime takes ownership of the recorder, and the test reads them after the session.
  static inline std::vector<int> frames;
  static inline std::vector<double> xs;

 private:
  const InputSystem& input_;
};

TEST_F(EndToEndTest, InputStepsGoToTheInputService) {
  // Entries from an earlier run in this process, as with --gtest_repeat, would otherwise stay in
  // front of the expected ones.
  JoystickRecorder::frames.clear();
  JoystickRecorder::xs.clear();
  HeadlessHooks hooks;
  // The input system is added first because the recorder is built on a reference to it. AddSystem
  // hands back a plain pointer once the runtime owns the system.
  hooks.setup = [](Runtime& runtime) {
    auto* input = runtime.AddSystem(std::make_unique<InputSystem>());
    runtime.AddSystem(std::make_unique<JoystickRecorder>(*input));
  };
  const std::string script = Write("input.json", R"({"scene": "test script", "frames": 10,
    "steps": [{"frame": 3, "input": {"joystick": [0.5, 0]}},
              {"frame": 6, "input": {"joystick": [1, 0]}}]})");
  Report(Session({"--script", script}, hooks));
  // The first joystick value appears on frame 3 and x changes again on frame 6. The frames between
  // and after repeat the last x and add nothing. Both values are exact in binary, so comparing
  // them with == holds.
  EXPECT_EQ(JoystickRecorder::frames, (std::vector<int>{3, 6}));
  EXPECT_EQ(JoystickRecorder::xs, (std::vector<double>{0.5, 1}));

  // The same hooks supply an input service here, so the refusal concerns the part name "brake"
  // itself, unlike the "no input service" row of kBadSteps, whose run gets no hooks.
  const std::string refused = Write("refused.json", R"({"scene": "test script", "frames": 10,
    "steps": [{"frame": 2, "input": {"brake": true}}]})");
  const RunResult r = Session({"--script", refused}, hooks);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("refused.json: step 0 (/steps/0): input: unknown part \"brake\""),
            std::string::npos)
      << r.err;
}

// One row of the table: a label for test output, the JSON object of the faulty step, and the text
// its error must contain.
struct BadStep {
  const char* what;
  const char* step;
  const char* expected;  // a part of the error line
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadStep. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadStep& b, std::ostream* os) {
  *os << b.what;
}

class BadStepTest : public EndToEndTest, public ::testing::WithParamInterface<BadStep> {};

// Expected texts take two forms: "step 1 (/steps/1): ..." names the step, and "/steps/1/key: ..."
// points at a key within it. The numeric rows sit just outside what the target can hold:
// 4294967296 is 2^32, which a 32-bit int cannot represent, and -1e300 is a valid double but far
// beyond the float limit of about 3.4e38.
const BadStep kBadSteps[] = {
    {"no such object", R"({"at": 0.1, "call": "Base/Towr", "method": "Hit"})",
     "step 1 (/steps/1): no object at the path \"Base/Towr\""},
    {"no such method", R"({"frame": 2, "call": "Base/Tower", "method": "Hti"})",
     "step 1 (/steps/1): no behaviour of \"Base/Tower\" has a method \"Hti\" (did you mean "
     "\"Hit\"?)"},
    {"no such component", R"({"frame": 2, "call": "Base", "component": "ScriptTarget",
       "method": "Hit"})",
     "step 1 (/steps/1): \"Base\" has no ScriptTarget component"},
    {"wrong argument", R"({"frame": 2, "call": "Base/Tower", "method": "AddCoins", "arg": "lots"})",
     "step 1 (/steps/1): ScriptTarget.AddCoins: expected int argument, got a string"},
    {"argument to a method without one",
     R"({"frame": 2, "call": "Base/Tower", "method": "Hit", "arg": 3})",
     "step 1 (/steps/1): ScriptTarget.Hit: Hit takes no argument"},
    {"wrong field value",
     R"({"frame": 2, "set": "Base/Tower", "field": "turnSpeed", "value": "fast"})",
     "step 1 (/steps/1): ScriptTarget.turnSpeed: expected a number, got a string"},
    {"dangling reference",
     R"({"frame": 2, "set": "Base/Tower", "field": "buddy", "value": "Nobody"})",
     "step 1 (/steps/1): ScriptTarget.buddy: no object at the path \"Nobody\""},
    {"no input service", R"({"frame": 2, "input": {"fire": true}})",
     "step 1 (/steps/1): no input service takes scripted input in this run"},
    {"unknown step kind", R"({"frame": 2, "jump": "Base/Tower"})",
     "/steps/1/jump: unknown key \"jump\" in a step"},
    {"no time", R"({"call": "Base/Tower", "method": "Hit"})",
     "/steps/1: a step needs \"at\" (game seconds), \"realAt\" or \"frame\""},
    {"two kinds", R"({"frame": 1, "timeScale": 1, "prefs": {"Coin": 1}})",
     "/steps/1/prefs: a step does one thing; this one is a timeScale step already"},
    {"prefs hold ints and strings", R"({"frame": 1, "prefs": {"Coin": 1.5}})",
     "/steps/1/prefs/Coin: a stored key holds an int or a string, not a number"},
    {"an object argument that is not there",
     R"({"frame": 2, "call": "Base/Tower", "method": "Follow", "arg": {"object": "Nobody"}})",
     "step 1 (/steps/1): no object at the path \"Nobody\" to hand over"},
    {"a time scale above the ceiling", R"({"frame": 1, "timeScale": 1e6})",
     "/steps/1/timeScale: expected a time scale from 0 to 100, got 1000000.0"},
    {"an int argument beyond the int range",
     R"({"frame": 2, "call": "Base/Tower", "method": "AddCoins", "arg": 4294967296})",
     "step 1 (/steps/1): ScriptTarget.AddCoins: expected int argument, got a whole number"},
    {"a field value beyond the float range",
     R"({"frame": 2, "set": "Base/Tower", "field": "turnSpeed", "value": -1e300})",
     "step 1 (/steps/1): ScriptTarget.turnSpeed: expected a number within the float range, got "
     "-1e+300"},
    {"a class-wide value the type does not hold",
     R"({"frame": 2, "setClass": "ScriptTarget", "field": "round", "value": 1})",
     "step 1 (/steps/1): ScriptTarget holds no class-wide value \"round\" (did you mean "
     "\"rounds\"?)"},
    {"a class-wide value of the wrong kind",
     R"({"frame": 2, "setClass": "ScriptTarget", "field": "rounds", "value": "many"})",
     "step 1 (/steps/1): ScriptTarget.rounds: expected a whole number, got a string"},
    {"a class-wide value of an unknown type",
     R"({"frame": 2, "setClass": "ScriptTargte", "field": "rounds", "value": 1})",
     "step 1 (/steps/1): unknown component type \"ScriptTargte\" (did you mean "
     "\"ScriptTarget\"?)"},
};

TEST_P(BadStepTest, StopsTheSessionWithTheStepsIndex) {
  // The valid step in front puts the faulty one at index 1, so the expected "/steps/1" cannot be
  // met by an index that is stuck at zero. Each row must be one complete JSON object, since only
  // "]}" is added after it.
  const std::string script = Write("bad.json", std::string(R"({"scene": "test script",
    "frames": 30, "steps": [{"frame": 1, "call": "Base/Tower", "method": "Hit"}, )") +
                                                   GetParam().step + "]}");
  const RunResult r = Session({"--script", script});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "") << "no report after a failed step";
  EXPECT_NE(r.err.find(script + ": "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
}

// Makes one test per row of kBadSteps, so a new row needs no other change.
INSTANTIATE_TEST_SUITE_P(Steps, BadStepTest, ::testing::ValuesIn(kBadSteps));

// Values a class holds for the whole game (the gunship's health and pools, the chosen mission)
// are printed as "Type.field", set by a setClass step, and can end the session.
TEST_F(EndToEndTest, AScriptPrintsAndSetsClassWideValues) {
  // Frame 1 sets rounds to 1, whatever an earlier run left in the static, and the snapshot on
  // frame 2 sees that value. Frame 5 sets it to 3, which meets "until" and ends the run 95 frames
  // early.
  const std::string script = Write("class.json", R"({"scene": "test script", "frames": 100,
    "steps": [{"frame": 1, "setClass": "ScriptTarget", "field": "rounds", "value": 1},
              {"frame": 5, "setClass": "ScriptTarget", "field": "rounds", "value": 3}],
    "print": {"fields": ["ScriptTarget.rounds"], "atFrames": [2]},
    "until": {"fields": {"ScriptTarget.rounds": 3}}})");
  const Json report = Report(Session({"--script", script}));
  EXPECT_EQ(report["frames"], 5) << "stopped once the value was reached";
  EXPECT_EQ(report["snapshots"][0]["fields"]["ScriptTarget.rounds"], 1);
  EXPECT_EQ(report["fields"]["ScriptTarget.rounds"], 3);
  // The step writes the C++ static itself, so the value is still there once the session is over.
  EXPECT_EQ(ScriptTarget::rounds, 3);
}

TEST_F(EndToEndTest, PrintsWhereAnObjectIsWhetherItsComponentIsOnAndHowManyThereAre) {
  // The bare name "Tower" is counted although the object sits under Base, while "Base/Gate"
  // matches nothing and gives 0, not null.
  const std::string script = Write("where.json", R"({"scene": "test script", "frames": 2,
    "print": {"fields": ["Base/Tower:SceneObject.position", "Hidden:ScriptTarget.enabled",
                         "Tower:SceneObject.count", "Base/Gate:SceneObject.count"]}})");
  const Json fields = Report(Session({"--script", script}))["fields"];
  EXPECT_EQ(fields["Base/Tower:SceneObject.position"], Json::parse("[0, 0, 0]"));
  EXPECT_EQ(fields["Hidden:ScriptTarget.enabled"], true) << "on, though its object is off";
  EXPECT_EQ(fields["Tower:SceneObject.count"], 1);
  EXPECT_EQ(fields["Base/Gate:SceneObject.count"], 0) << "counting none is no error";
}

TEST_F(EndToEndTest, AScriptThatCannotBeReadIsRefusedWithItsPlace) {
  const struct {
    const char* what;
    std::string text;
    const char* expected;
  } cases[] = {
      {"a number beyond the double range", "{\"scene\": \"test script\",\n \"frames\": 1e999}",
       "bad.json:2:12: number out of range: 1e999"},
      {"lists nested 20,000 deep",
       "{\"scene\": \"test script\", \"frames\": " + std::string(20000, '[') +
           std::string(20000, ']') + "}",
       "bad.json:1:163: lists and objects nest deeper than 128 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult r = Session({"--script", Write("bad.json", c.text)});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
  }
}

TEST_F(EndToEndTest, APrintedFieldThatCannotBeReadIsAnError) {
  // The first field is valid, so the index 1 in "/print/fields/1" shows that the message points at
  // the entry that failed.
  const std::string script = Write("print.json", R"({"scene": "test script", "frames": 2,
    "print": {"fields": ["Base/Tower:ScriptTarget.hits", "Base/Tower:ScriptTarget.hitz"]}})");
  const RunResult r = Session({"--script", script});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("print.json: /print/fields/1: ScriptTarget has no field \"hitz\" (did "
                       "you mean \"hits\"?)"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace sky::test
