/*
 * Checks how JSON recipes become SoundRecipe values and how faults in them are reported.
 * ParseRecipe is tested on text alone, first for the value of each field and then with a table of
 * faulty inputs, while LoadRecipes is run on a temporary folder. Both return a RecipeSet, in which
 * good recipes and errors stand side by side, so one bad file does not spoil the rest. LoadRecipes
 * also logs its errors as warnings, which the folder tests catch by swapping the log sink.
 */
#include "engine/sound/recipe_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"

namespace sky::sound {
namespace {

TEST(RecipeLoaderTest, ReadsEveryField) {
  // The text holds no name; the recipe takes it from the second argument, and the third is the
  // file name that errors carry.
  const RecipeSet set = ParseRecipe(R"({
    "duration": 1.5, "loop": true, "peak": 0.5, "drive": 2,
    "layers": [{
      "osc": "square", "frequency": {"from": 400, "to": 100, "curve": "linear"}, "duty": 0.25,
      "gain": 0.7, "start": 0.1, "length": 0.2, "repeat": {"count": 3, "every": 0.3},
      "envelope": {"attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.1},
      "filters": [{"type": "highpass", "cutoff": 200}, {"type": "lowpass", "cutoff": {"from": 5000, "to": 800}}]
    }, {"osc": "noise", "seed": 9}]
  })",
                                    "zap", "zap.json");
  // The message is evaluated only when the assertion fails, so errors[0] is not touched while the
  // list is empty.
  ASSERT_TRUE(set.errors.empty()) << set.errors[0].ToString();
  ASSERT_EQ(set.recipes.size(), 1u);
  const SoundRecipe& r = set.recipes[0];
  EXPECT_EQ(r.name, "zap");
  EXPECT_FLOAT_EQ(r.duration, 1.5f);
  EXPECT_TRUE(r.loop);
  EXPECT_FLOAT_EQ(r.peak, 0.5f);
  EXPECT_FLOAT_EQ(r.drive, 2);
  ASSERT_EQ(r.layers.size(), 2u);
  const SoundRecipe::Layer& a = r.layers[0];
  EXPECT_EQ(a.oscillator, SoundRecipe::Oscillator::Square);
  EXPECT_FLOAT_EQ(a.frequency.from, 400);
  EXPECT_FLOAT_EQ(a.frequency.to, 100);
  EXPECT_EQ(a.frequency.curve, SoundRecipe::Curve::Linear);
  EXPECT_FLOAT_EQ(a.duty, 0.25f);
  EXPECT_FLOAT_EQ(a.gain, 0.7f);
  EXPECT_FLOAT_EQ(a.start, 0.1f);
  EXPECT_FLOAT_EQ(a.length, 0.2f);
  // The JSON object is flattened: count becomes repeat and every keeps its name, giving events at
  // 0.1, 0.4 and 0.7 s.
  EXPECT_EQ(a.repeat, 3);
  EXPECT_FLOAT_EQ(a.every, 0.3f);
  EXPECT_FLOAT_EQ(a.envelope.sustain, 0.5f);
  EXPECT_FLOAT_EQ(a.envelope.release, 0.1f);
  ASSERT_EQ(a.filters.size(), 2u);
  EXPECT_EQ(a.filters[0].kind, SoundRecipe::Filter::Kind::HighPass);
  EXPECT_FLOAT_EQ(a.filters[1].cutoff.from, 5000);
  EXPECT_FLOAT_EQ(a.filters[1].cutoff.to, 800);
  // Left out: white noise over the rest of the sound, flat.
  const SoundRecipe::Layer& b = r.layers[1];
  EXPECT_EQ(b.oscillator, SoundRecipe::Oscillator::Noise);
  EXPECT_FLOAT_EQ(b.frequency.from, 0);
  // Filled in from the duration when it is left out, so the layer reaches the end of the 1.5 s
  // sound.
  EXPECT_FLOAT_EQ(b.length, 1.5f);
  EXPECT_EQ(b.seed, 9u);
  EXPECT_FLOAT_EQ(b.envelope.sustain, 1);
}

TEST(RecipeLoaderTest, FaultsAreReportedWithPointerAndReason) {
  struct Case {
    const char* json;
    const char* pointer;
    const char* reason;  // part of it
  };
  // Pointers are JSON Pointers with indexes from 0, so filters/1 is the second filter. A missing
  // field is reported at the object that should hold it, a bad value or unknown field at itself.
  // The empty pointer means the whole document, which also covers text that does not parse. A
  // slash inside a key is written ~1, so the key a/b shows up as a~1b.
  const Case cases[] = {
      {R"({"duration": 1, "layers": [{"osc": "sawtooth", "frequency": 100}]})", "/layers/0/osc",
       "unknown oscillator \"sawtooth\""},
      {R"({"duration": 1, "layers": [{"frequency": 100}]})", "/layers/0", "missing field \"osc\""},
      {R"({"layers": [{"osc": "sine", "frequency": 100}]})", "", "missing field \"duration\""},
      {R"({"duration": 1, "layers": [{"osc": "sine"}]})", "/layers/0",
       "missing field \"frequency\""},
      {R"({"duration": "long", "layers": []})", "/duration", "expected a number"},
      {R"({"duration": 1, "layers": []})", "/layers", "non-empty array"},
      {R"({"duration": 1, "layers": [{"osc": "sine", "frequency": 100, "envelope": {"atack": 0.1}}]})",
       "/layers/0/envelope/atack", "unknown field"},
      {R"({"duration": 1, "layers": [{"osc": "sine", "frequency": 100, "envelope": {"sustain": 2}}]})",
       "/layers/0/envelope/sustain", "between 0 and 1"},
      {R"({"duration": 1, "layers": [{"osc": "noise", "filters": [{"type": "lowpass", "cutoff": 100}, {"type": "band", "cutoff": 100}]}]})",
       "/layers/0/filters/1/type", "unknown filter \"band\""},
      {R"({"duration": 1, "layers": [{"osc": "sine", "frequency": {"from": 100}}]})",
       "/layers/0/frequency", "missing field \"to\""},
      {R"({"duration": 1, "layers": [{"osc": "sine", "frequency": 100, "start": 1.5}]})",
       "/layers/0/start", "after the sound has ended"},
      {R"({"duration": 1, "layers": [{"osc": "noise", "repeat": {"count": 2.5, "every": 0.1}}]})",
       "/layers/0/repeat/count", "whole number"},
      {R"({"duration": 1, "loop": true, "layers": [{"osc": "noise", "length": 1.5}]})",
       "/layers/0/length", "between"},
      {R"({"duration": 1, "layers": [{"osc": "noise", "a/b": 1}]})", "/layers/0/a~1b",
       "unknown field"},
      {R"({"duration": 1, "layers": [)", "", "line 1"},
      {R"({"duration": 1e999, "layers": []})", "", "line 1, column 14: number out of range: 1e999"},
  };
  for (const Case& c : cases) {
    const RecipeSet set = ParseRecipe(c.json, "bad", "sounds/bad.json");
    EXPECT_TRUE(set.recipes.empty()) << c.json;
    // One fault yields exactly one error and no recipe. The 1e999 case has an empty layer list as
    // well, but the number already fails as the text is read, so only that is reported.
    ASSERT_EQ(set.errors.size(), 1u) << c.json;
    const RecipeSet::Error& e = set.errors[0];
    EXPECT_EQ(e.file, "sounds/bad.json");
    EXPECT_EQ(e.pointer, c.pointer) << c.json;
    EXPECT_NE(e.reason.find(c.reason), std::string::npos) << c.json << "\n" << e.reason;
  }
}

class RecipeFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so the tests of this fixture do not share a folder.
    folder = std::filesystem::temp_directory_path() /
             ("sky_recipes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  // Runs even when a fatal assertion leaves the test early, so the folder does not stay behind.
  void TearDown() override { std::filesystem::remove_all(folder); }

  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadRecipes reads it.
    std::ofstream(folder / name) << text;
  }

  std::filesystem::path folder;
};

TEST_F(RecipeFolderTest, LoadsGoodFilesByNameAndLogsBadOnes) {
  Write("beep.json", R"({"duration": 0.1, "layers": [{"osc": "sine", "frequency": 800}]})");
  Write("broken.json", R"({"duration": 0.1, "layers": [{"osc": "sine", "frequency": -5}]})");
  // A file without the json extension is passed over: it must add neither a recipe nor an error,
  // and the counts below would show it.
  Write("notes.txt", "not a recipe");
  std::vector<std::string> warnings;
  LogSink previous = SetLogSink([&](LogLevel level, std::string_view line) {
    // Only warnings are kept, so lines logged at other levels cannot upset the count.
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  const RecipeSet set = LoadRecipes(folder);
  // Put back before the assertions: a fatal one returns at once and would leave a sink that writes
  // into a destroyed vector.
  SetLogSink(std::move(previous));

  ASSERT_EQ(set.recipes.size(), 1u);
  EXPECT_EQ(set.recipes[0].name, "beep");
  ASSERT_EQ(set.errors.size(), 1u);
  EXPECT_EQ(set.errors[0].file, (folder / "broken.json").string());
  EXPECT_EQ(set.errors[0].pointer, "/layers/0/frequency");
  ASSERT_EQ(warnings.size(), 1u);
  // The logged line joins file, pointer and reason with colons. The search starts at the file
  // name, leaving out the temporary folder.
  EXPECT_NE(warnings[0].find("broken.json: /layers/0/frequency: must be between"),
            std::string::npos)
      << warnings[0];
}

TEST_F(RecipeFolderTest, MissingFolderIsAnError) {
  std::vector<std::string> warnings;
  LogSink previous =
      SetLogSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
  // A folder that does not exist comes back as one error and one warning, not as an exception or
  // an empty success.
  const RecipeSet set = LoadRecipes(folder / "nowhere");
  SetLogSink(std::move(previous));
  EXPECT_TRUE(set.recipes.empty());
  ASSERT_EQ(set.errors.size(), 1u);
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace sky::sound
