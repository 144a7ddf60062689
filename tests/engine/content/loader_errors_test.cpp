#include "content_fixture.h"

namespace sky::test {
namespace {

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
    {"not a scene", R"({"objects": [], "lights": []})",
     "content/scenes/bad.json: /lights: unknown key \"lights\" in a scene file"},
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.what;
}

class LoaderErrorTest : public ContentTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LoaderErrorTest, RefusesWithOneLineAndLeavesNothing) {
  WriteTemplate("crate", R"({"name": "Crate", "children": [{"name": "Lid", "components": [
      {"type": "ContentProbe"}]}]})");
  WriteTemplate("broken",
                R"({"components": [{"type": "ContentProbe", "fields": {"count": "x"}}]})");
  WriteTemplate("loop_a", R"({"children": [{"template": "loop_b"}]})");
  WriteTemplate("loop_b", R"({"children": [{"template": "loop_a"}]})");
  WriteScene("bad.json", GetParam().scene);

  auto error = Load("bad.json");
  ASSERT_TRUE(error) << GetParam().what;
  EXPECT_EQ(*error, GetParam().expected);
  EXPECT_EQ(error->find('\n'), std::string::npos);
  EXPECT_EQ(runtime.world().objectCount(), 0u);
  EXPECT_EQ(ContentProbe::awakened, 0) << "a refused file must run nothing";
}

INSTANTIATE_TEST_SUITE_P(Refusals, LoaderErrorTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& param) {
                           std::string name = param.param.what;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST_F(ContentTest, ARefusedSceneLeavesTheCurrentOneRunning) {
  WriteScene("build.json", R"({"scenes": [{"index": 0, "name": "good", "file": "good.json"},
                                          {"index": 1, "name": "bad", "file": "bad.json"}]})");
  WriteScene("good.json", R"({"objects": [{"name": "Keeper", "components": [
                                {"type": "ContentProbe"}]}]})");
  WriteScene("bad.json", R"({"objects": [{"name": "Ghost", "components": [
                               {"type": "ContentProbe"}]}, {"name": 7}]})");
  ASSERT_EQ(content().Install(runtime), std::nullopt);
  ASSERT_EQ(runtime.LoadSceneNow(0), std::nullopt);
  ASSERT_TRUE(Scenes::Load("bad"));
  Frames(1);
  ASSERT_TRUE(runtime.lastLoadError());
  EXPECT_EQ(*runtime.lastLoadError(),
            "content/scenes/bad.json: /objects/1/name: expected a string, got a whole number");
  EXPECT_EQ(Scenes::activeName(), "good");
  EXPECT_NE(Find("Keeper"), nullptr);
  EXPECT_EQ(runtime.world().objectCount(), 1u);
  EXPECT_EQ(ContentProbe::awakened, 1);
}

}  // namespace
}  // namespace sky::test
