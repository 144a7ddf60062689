/*
 * Checks how the runtime learns its scenes and layers, and how the content folder is located. The
 * fixture writes a valid scene list, two scenes and a layer file; tests install them, switch
 * scenes across frames, or overwrite one file with a faulty text and expect the install to be
 * refused. Installing comes before any load by index or name. The last test walks the places
 * searched for the content folder, using the process environment and temporary folders.
 */
#include <cstdlib>
#include <fstream>

#include "content_fixture.h"
#include "engine/content/content_root.h"

namespace sky::test {
namespace {

// Starts each test from a complete, valid content folder, so a test that replaces one file brings
// in exactly one fault.
class SceneListTest : public ContentTest {
 protected:
  // The indices 3 and 5 are deliberately neither from zero nor adjacent, so a position in the list
  // cannot pass for a build index: two scenes exist, yet 4 names none of them.
  SceneListTest() {
    WriteScene("build.json", R"({"scenes": [
      {"index": 3, "name": "hangar", "file": "hangar.json"},
      {"index": 5, "name": "desert", "file": "desert.json"}]})");
    WriteScene("hangar.json", R"({"objects": [{"name": "Hangar"}]})");
    WriteScene("desert.json",
               R"({"objects": [{"name": "Dune", "layer": "Player"}, {"name": "Sun"}]})");
    Write("layers.json", R"({"layers": {"8": "Player", "9": "Enemy"}})");
  }
};

// Follows a request through its two stages: Load answers at once whether the scene is known, and
// the swap happens in the next frame. Until then the old objects and the active index stay as they
// were.
TEST_F(SceneListTest, LoadsByIndexAndNameAtTheNextFrame) {
  ASSERT_EQ(content().Install(runtime), std::nullopt);
  EXPECT_EQ(Scenes::count(), 2);
  EXPECT_EQ(Scenes::IndexOf("desert"), 5);
  EXPECT_EQ(Scenes::IndexOf("moon"), -1);
  ASSERT_EQ(runtime.LoadSceneNow(3), std::nullopt);
  EXPECT_EQ(Scenes::activeName(), "hangar");

  ASSERT_TRUE(Scenes::Load(5));
  EXPECT_NE(Find("Hangar"), nullptr) << "the load waits for the next frame";
  EXPECT_EQ(Scenes::activeIndex(), 3);
  Frames(1);
  EXPECT_EQ(Scenes::activeName(), "desert");
  EXPECT_EQ(Find("Hangar"), nullptr);
  ASSERT_NE(Find("Dune"), nullptr);
  EXPECT_EQ(Find("Dune")->layer(), 8) << "layer names come from layers.json";
  // Dune and Sun only; the hangar's object went with its scene.
  EXPECT_EQ(runtime.world().objectCount(), 2u);

  ASSERT_TRUE(Scenes::Load("hangar"));
  Frames(1);
  EXPECT_EQ(Scenes::activeIndex(), 3);
  EXPECT_NE(Find("Hangar"), nullptr);
  EXPECT_EQ(Find("Dune"), nullptr);

  // Unknown scenes are turned down at the call, by name or by index, so no frame is needed to see
  // the failure.
  EXPECT_FALSE(Scenes::Load("moon"));
  EXPECT_FALSE(Scenes::Load(4));
}

// One faulty file that replaces a good one. Syntax faults give the column where the unexpected
// token begins: in the last row that is 17, the opening quote of "Player", where a colon was due.
struct ListFault {
  const char* what;
  const char* file;  // relative to the content folder
  const char* text;
  const char* expected;
};

// Rows are not named in the suite below, so this label is what tells a failing row from its index.
void PrintTo(const ListFault& f, std::ostream* os) {
  *os << f.what;
}

class SceneListFaultTest : public SceneListTest, public ::testing::WithParamInterface<ListFault> {};

const ListFault kListFaults[] = {
    {"index taken twice", "scenes/build.json",
     R"({"scenes": [{"index": 3, "name": "a", "file": "hangar.json"},
                    {"index": 3, "name": "b", "file": "desert.json"}]})",
     "content/scenes/build.json: /scenes/1/index: another scene already has the build index 3"},
    {"missing scene file", "scenes/build.json",
     R"({"scenes": [{"index": 0, "name": "a", "file": "moon.json"}]})",
     "content/scenes/build.json: /scenes/0/file: there is no scene file content/scenes/moon.json"},
    {"unknown entry key", "scenes/build.json",
     R"({"scenes": [{"index": 0, "name": "a", "file": "hangar.json", "music": "x"}]})",
     "content/scenes/build.json: /scenes/0/music: unknown key \"music\" in a scene entry"},
    {"layer out of range", "layers.json", R"({"layers": {"32": "Sky"}})",
     "content/layers.json: /layers/32: layers are numbered 0 to 31, not \"32\""},
    {"layer file syntax", "layers.json", "{\"layers\": {\"8\" \"Player\"}}",
     "content/layers.json:1:17: syntax error while parsing object separator - unexpected string "
     "literal; expected ':'"},
};

// The count stays 0 for the layer faults too, although build.json is valid there: a refused
// install must not leave a scene list half in place.
TEST_P(SceneListFaultTest, IsRefusedBeforeAnySceneLoads) {
  Write(GetParam().file, GetParam().text);
  auto error = content().Install(runtime);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, GetParam().expected);
  EXPECT_EQ(Scenes::count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, SceneListFaultTest, ::testing::ValuesIn(kListFaults));

// The order of the calls matters, because each step takes away the stronger source before trying
// the next: flag, environment variable, folders near the executable, source tree. The executable
// itself need not exist, only the folders around it.
TEST_F(SceneListTest, TheContentFolderIsFoundByFlagThenEnvironmentThenSourceTree) {
  std::string error;
  EXPECT_EQ(LocateContentRoot(root_.string(), "", error), root_);
  // A flag that names a wrong folder ends the search with an error instead of falling through to
  // the next place.
  EXPECT_EQ(LocateContentRoot(base_.string(), "", error), std::nullopt);
  EXPECT_EQ(error, "--content " + base_.string() + " holds no scenes/build.json");

  // The variable belongs to the whole process, so it must be unset below; left in place it would
  // outrank the executable's folder in the later look-ups.
  setenv("SKYFANG_CONTENT", root_.c_str(), 1);
  EXPECT_EQ(LocateContentRoot("", "/nowhere/bin/skyfang", error), root_);
  setenv("SKYFANG_CONTENT", base_.c_str(), 1);
  EXPECT_EQ(LocateContentRoot("", "", error), std::nullopt) << "a chosen folder is not skipped";
  unsetenv("SKYFANG_CONTENT");

  // Beside the executable, as an installed game has it.
  std::filesystem::create_directories(base_ / "bin");
  EXPECT_EQ(LocateContentRoot("", base_ / "bin" / "skyfang", error), root_);
  EXPECT_EQ(LocateContentRoot("", "/nowhere/bin/skyfang", error),
            std::filesystem::path(SKY_SOURCE_DIR) / "content");
  // Installed by `cmake --install` or the package: bin/skyfang and share/skyfang/content.
  const std::filesystem::path usr = base_ / "usr";
  std::filesystem::create_directories(usr / "bin");
  std::filesystem::create_directories(usr / "share" / "skyfang" / "content" / "scenes");
  // An empty JSON object will do, as the look-up asks only whether the file is there. The
  // temporary stream closes at the end of the statement, so the file exists before the search.
  std::ofstream(usr / "share" / "skyfang" / "content" / "scenes" / "build.json") << "{}";
  EXPECT_EQ(LocateContentRoot("", usr / "bin" / "skyfang", error),
            usr / "share" / "skyfang" / "content");
}

}  // namespace
}  // namespace sky::test
