/*
 * Checks that a faulty content file is refused with an exact message, and that the refusal leaves
 * no object behind. Each row of the table gives a scene text and the line it must produce; one
 * parameterised test writes shared templates beside the scene, loads it and compares. Further
 * tests cover nesting and list limits with generated text, content whose contract holds, and a bad
 * scene requested while a good one runs. ContentProbe::awakened shows whether a behaviour came to
 * life, so it has to be zero when a test begins.
 */
#include "content_fixture.h"

namespace sky::test {
namespace {

// One row of the table: a label, a scene text and the message due. Faults found while parsing give
// line and column, such as 1e999, which no double holds; faults of meaning give a JSON pointer.
// The numeric rows tell neighbouring limits apart: 4294967296 does not fit an int, while
// -2147483648 does and fails only the Range(0) that ContentProbe::Describe puts on count. Likewise
// 1e300 is a valid double but lies beyond the float range.
struct Refusal {
  const char* what;
  const char* scene;
  const char* expected;  // the whole line, or its start when it ends in "..."
};

// Each refusal names the file, the JSON pointer (or line and column) and the reason.
const Refusal kRefusals[] = {
    {"syntax error", "{\"objects\": [\n  {\"name\": \"a\"}\n  {\"name\": \"b\"}\n]}",
     "content/scenes/bad.json:3:3: syntax error while parsing array - unexpected '{'; expected "
     "']'"},
    {"unknown component type",
     R"({"objects": [{"name": "a", "components": [{"type": "ContentProbr"}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/type: unknown component type "
     "\"ContentProbr\" (did you mean \"ContentProbe\"?)"},
    {"unknown field",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"turnSped": 2}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/turnSped: ContentProbe has no field "
     "\"turnSped\" (did you mean \"turnSpeed\"?)"},
    {"wrong type", R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"components": [
       {"type": "ContentProbe", "fields": {"turnSpeed": "fast"}}]}]})",
     "content/scenes/bad.json: /objects/3/components/0/fields/turnSpeed: expected a number, got "
     "a string"},
    {"wrong type in a list",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"squad": ["a", 4]}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/squad: expected a reference (a "
     "path, \"#id\" or {\"id\": ...}), got a whole number"},
    {"dangling reference",
     R"({"objects": [{"name": "a", "components": [{"type": "ContentProbe",
       "fields": {"target": "Nowhere/Thing"}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/target: no object at the path "
     "\"Nowhere/Thing\""},
    {"dangling id",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"peer": "#radar"}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/peer: no object or component has "
     "the id \"radar\""},
    {"reference of the wrong kind",
     R"({"objects": [{"name": "plain"}, {"components": [{"type": "ContentProbe",
       "fields": {"peer": "plain"}}]}]})",
     "content/scenes/bad.json: /objects/1/components/0/fields/peer: the object referred to has no "
     "ContentProbe"},
    {"missing template", R"({"objects": [{"template": "crat"}]})",
     "content/scenes/bad.json: /objects/0/template: no template named \"crat\" (did you mean "
     "\"crate\"?)"},
    {"missing template in a field",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"spawn": "nothing"}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/spawn: no template named "
     "\"nothing\""},
    {"unknown key in an object",
     R"({"objects": [{"name": "a", "children": [{"postion": [1, 2, 3]}]}]})",
     "content/scenes/bad.json: /objects/0/children/0/postion: unknown key \"postion\" in an object "
     "(did you mean \"position\"?)"},
    {"unknown key in a component",
     R"({"objects": [{"components": [{"type": "ContentProbe", "enable": false}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/enable: unknown key \"enable\" in a "
     "component (did you mean \"enabled\"?)"},
    {"bad placement", R"({"objects": [{"position": [1, 2]}]})",
     "content/scenes/bad.json: /objects/0/position: expected [x, y, z], got a list of 2"},
    {"unknown layer", R"({"objects": [{"layer": "Watr"}]})",
     "content/scenes/bad.json: /objects/0/layer: no layer named \"Watr\" (did you mean "
     "\"Water\"?)"},
    {"repeated id", R"({"objects": [{"id": "x"}, {"children": [{"id": "x"}]}]})",
     "content/scenes/bad.json: /objects/1/children/0/id: the id \"x\" is already given at "
     "/objects/0/id"},
    {"override of a missing child",
     R"({"objects": [{"template": "crate", "fields": {"Lod:ContentProbe.count": 1}}]})",
     "content/scenes/bad.json: /objects/0/fields/Lod:ContentProbe.count: \"Crate\" has no child "
     "\"Lod\" (did you mean \"Lid\"?)"},
    {"override of a wrong type",
     R"({"objects": [{"template": "crate", "fields": {"Lid:ContentProbe.count": 1.5}}]})",
     "content/scenes/bad.json: /objects/0/fields/Lid:ContentProbe.count: expected a whole number, "
     "got a number"},
    {"a component switched on by a number",
     R"({"objects": [{"template": "crate", "fields": {"Lid:ContentProbe.enabled": 1}}]})",
     "content/scenes/bad.json: /objects/0/fields/Lid:ContentProbe.enabled: expected true or "
     "false, got a whole number"},
    {"fault inside a template", R"({"objects": [{"template": "broken"}]})",
     "content/templates/broken.json: /components/0/fields/count: expected a whole number, got a "
     "string"},
    {"templates in a cycle", R"({"objects": [{"template": "loop_a"}]})",
     "content/templates/loop_b.json: /children/0/template: templates instance each other in a "
     "cycle: loop_a -> loop_b -> loop_a"},
    {"a broken content contract",
     R"({"objects": [{"components": [{"type": "ContractProbe", "fields": {"armed": true}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0: ContractProbe: armed without a spawn "
     "template"},
    {"a broken content contract inside a template", R"({"objects": [{"template": "trap"}]})",
     "content/templates/trap.json: /components/0: ContractProbe: armed without a spawn template"},
    {"a content contract broken by an override",
     R"({"objects": [{"template": "crate", "fields": {"Lid:ContractProbe.armed": true}}]})",
     "content/scenes/bad.json: /objects/0/fields/Lid:ContractProbe.armed: ContractProbe: armed "
     "without a spawn template"},
    {"not a scene", R"({"objects": [], "lights": []})",
     "content/scenes/bad.json: /lights: unknown key \"lights\" in a scene file"},
    // Numbers that do not fit are refused where they stand, never wrapped or made infinite.
    {"a number beyond the double range",
     "{\"objects\": [{\"position\": [0,\n  1e999, 0]}]}",
     "content/scenes/bad.json:2:3: number out of range: 1e999"},
    {"a whole number beyond the int range",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"count": 4294967296}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/count: expected a whole number from "
     "-2147483648 to 2147483647, got 4294967296"},
    {"a negative count",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"count": -2147483648}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/count: expected a number from 0, got "
     "-2147483648"},
    {"a number beyond the float range",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"turnSpeed": 1e300}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/turnSpeed: expected a number within "
     "the float range, got 1e+300"},
    {"a placement beyond the float range", R"({"objects": [{"scale": [1, 1, -1e39]}]})",
     "content/scenes/bad.json: /objects/0/scale/2: expected a number within the float range, got "
     "-1e+39"},
    {"a vector field beyond the float range",
     R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"offset": [1e39, 0, 0]}}]}]})",
     "content/scenes/bad.json: /objects/0/components/0/fields/offset: element 0: expected a number "
     "within the float range, got 1e+39"},
};

// GoogleTest finds this overload by argument lookup and uses it to print the parameter of a
// failing test. Without it the struct would be shown as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.what;
}

// Joins the content fixture to GoogleTest's parameter interface, so each row runs as a test of its
// own with a fresh fixture.
class LoaderErrorTest : public ContentTest, public ::testing::WithParamInterface<Refusal> {};

// Every row gets the same set of templates, including the faulty ones. Rows that do not name trap,
// broken or loop_a still expect only their own fault, so a bad template counts only when a scene
// uses it.
TEST_P(LoaderErrorTest, RefusesWithOneLineAndLeavesNothing) {
  // Lid carries both probe types, so override rows can address either one with a key such as
  // Lid:ContentProbe.count: child path, colon, component type, dot, field. ContractProbe is
  // unarmed here, so the crate is valid until an override arms it.
  WriteTemplate("crate", R"({"name": "Crate", "children": [{"name": "Lid", "components": [
      {"type": "ContentProbe"}, {"type": "ContractProbe"}]}]})");
  // Breaks the contract inside the template itself, so the message must name trap.json and not the
  // scene that instances it.
  WriteTemplate("trap", R"({"components": [{"type": "ContractProbe", "fields": {"armed": true}}]})");
  // A text where count needs a whole number. As with trap, the fault belongs to the template's
  // file and its pointer starts at that file's root.
  WriteTemplate("broken",
                R"({"components": [{"type": "ContentProbe", "fields": {"count": "x"}}]})");
  // These two instance each other. Starting from loop_a, the cycle closes at the reference inside
  // loop_b, so the message points into loop_b.json and spells out the chain from loop_a back to
  // loop_a.
  WriteTemplate("loop_a", R"({"children": [{"template": "loop_b"}]})");
  WriteTemplate("loop_b", R"({"children": [{"template": "loop_a"}]})");
  // The scene is written under one fixed name, which is why the expected lines can spell out
  // content/scenes/bad.json.
  WriteScene("bad.json", GetParam().scene);

  auto error = Load("bad.json");
  // Stops the test here if the load succeeded, because the lines below dereference the error.
  ASSERT_TRUE(error) << GetParam().what;
  EXPECT_EQ(*error, GetParam().expected);
  EXPECT_EQ(error->find('\n'), std::string::npos);
  // Holds for late faults too: a dangling reference or a broken contract in an otherwise
  // well-formed scene must leave the world as empty as a syntax error does.
  EXPECT_EQ(runtime.world().objectCount(), 0u);
  EXPECT_EQ(ContentProbe::awakened, 0) << "a refused file must run nothing";
}

// Names each test after its row's label instead of its index, so a single refusal can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Refusals, LoaderErrorTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "wrong type in a list" becomes wrong_type_in_a_list. Labels
                           // must stay distinct after this change, since duplicate test names are
                           // rejected.
                           std::string name = param.param.what;
                           // The cast matters because isalnum has undefined behaviour for a
                           // negative char.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// Files that would take the reader's stack or the machine's memory are refused before any object
// is made.
TEST_F(ContentTest, LimitsRefuseDeepNestingAndLongListsWithTheirPlace) {
  // The opening text is 13 characters long and two levels deep, and each repeat adds 14 characters
  // and two levels. After 63 repeats the depth is 128 at column 895, so the brace at column 896
  // opens level 129 and is the place reported.
  std::string deepObjects = R"({"objects": [)";
  for (int i = 0; i < 8000; ++i) deepObjects += R"({"children": [)";
  for (int i = 0; i < 8000; ++i) deepObjects += "]}";
  deepObjects += "]}";

  // This prefix is 74 characters long and leaves six lists and objects open. The 122 brackets that
  // follow reach level 128, and the next one, at column 74 + 123 = 197, is refused.
  std::string deepValue =
      R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"label": )";
  // The brackets balance, so the text is well formed and depth is the only ground for a
  // syntax-stage refusal.
  deepValue += std::string(20000, '[') + std::string(20000, ']') + "}}]}]}";

  // The elements are numbers, which squad would refuse one by one as references. The expected
  // message speaks of the length instead, so the length has to be checked before the elements.
  std::string longList =
      R"({"objects": [{"components": [{"type": "ContentProbe", "fields": {"squad": [)";
  // The bound is inclusive on purpose: it writes one element more than the limit, 1048577 against
  // 1048576. The first element goes without a comma.
  for (size_t i = 0; i <= kMaxListElements; ++i) longList += i ? ",0" : "0";
  longList += "]}}]}]}";

  // The scenes are held as std::string because they are built above at run time; the table of
  // refusals can use plain literals.
  const struct {
    const char* what;
    std::string scene;
    std::string expected;
  } cases[] = {
      {"objects nested 8,000 deep", deepObjects,
       "content/scenes/bad.json:1:896: lists and objects nest deeper than 128 levels"},
      {"a value nested 20,000 deep", deepValue,
       "content/scenes/bad.json:1:197: lists and objects nest deeper than 128 levels"},
      {"a list longer than a field takes", longList,
       "content/scenes/bad.json: /objects/0/components/0/fields/squad: a list of 1048577 elements, "
       "more than a field takes (1048576)"},
  };
  // Each case overwrites the same scene file and loads again in the same runtime, so the object
  // count also shows that an earlier refusal left nothing for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteScene("bad.json", c.scene);
    auto error = Load("bad.json");
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, c.expected);
    EXPECT_EQ(runtime.world().objectCount(), 0u);
  }
}

// The counterpart of the contract refusals: the same armed probe is accepted once it has a
// template, whether the values come from the component's own fields or from overrides on an
// instance.
TEST_F(ContentTest, ContentThatKeepsItsContractLoads) {
  // Overrides are checked once all are set, so the second may complete what the first needs.
  WriteTemplate("crate", R"({"name": "Crate", "components": [{"type": "ContractProbe"}]})");
  // The first object sets both fields directly. The second starts from the crate, whose probe is
  // unarmed and has no spawn, and gets both by override; its keys have no child path because the
  // probe sits on the template's root.
  WriteScene("s.json", R"({"objects": [
    {"name": "Set", "components": [{"type": "ContractProbe",
                                    "fields": {"armed": true, "spawn": "crate"}}]},
    {"template": "crate", "fields": {"ContractProbe.armed": true,
                                     "ContractProbe.spawn": "crate"}}]})");
  ASSERT_EQ(Load("s.json"), std::nullopt);
  for (SceneObject* o : runtime.world().roots()) {
    SCOPED_TRACE(o->name());
    const auto* p = o->GetComponent<ContractProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->armed);
    EXPECT_EQ(p->spawn.name(), "crate");
    // The name alone would not prove much; a description shows that the name was resolved to a
    // loaded template.
    EXPECT_NE(p->spawn.desc(), nullptr);
  }
}

// A scene change that fails must not tear down the scene already running. The fault surfaces a
// frame after the request, so it is read from the runtime and not from the call that asked for the
// change.
TEST_F(ContentTest, ARefusedSceneLeavesTheCurrentOneRunning) {
  WriteScene("build.json", R"({"scenes": [{"index": 0, "name": "good", "file": "good.json"},
                                          {"index": 1, "name": "bad", "file": "bad.json"}]})");
  WriteScene("good.json", R"({"objects": [{"name": "Keeper", "components": [
                                {"type": "ContentProbe"}]}]})");
  // Ghost is valid and comes before the fault in the second object. If the loader built objects as
  // it read them, Ghost would wake and awakened would reach 2.
  WriteScene("bad.json", R"({"objects": [{"name": "Ghost", "components": [
                               {"type": "ContentProbe"}]}, {"name": 7}]})");
  // Installing succeeds although bad.json is faulty: the scene list needs the file to exist, and
  // its content is judged only when the scene is loaded.
  ASSERT_EQ(content().Install(runtime), std::nullopt);
  ASSERT_EQ(runtime.LoadSceneNow(0), std::nullopt);
  // True means only that the name is in the list and the load is due; nothing has been read from
  // bad.json that could fail the call.
  ASSERT_TRUE(Scenes::Load("bad"));
  Frames(1);
  ASSERT_TRUE(runtime.lastLoadError());
  EXPECT_EQ(*runtime.lastLoadError(),
            "content/scenes/bad.json: /objects/1/name: expected a string, got a whole number");
  EXPECT_EQ(Scenes::activeName(), "good");
  EXPECT_NE(Find("Keeper"), nullptr);
  // The single object is Keeper, so it was neither doubled nor replaced.
  EXPECT_EQ(runtime.world().objectCount(), 1u);
  EXPECT_EQ(ContentProbe::awakened, 1);
}

}  // namespace
}  // namespace sky::test
