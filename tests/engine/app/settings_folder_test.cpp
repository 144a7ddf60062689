// The player's settings live in their own folder ($XDG_CONFIG_HOME/skyfang), apart from the
// progress; a run with --data-dir keeps both in its folder, and settings an older game left in
// the data folder move over once, nothing lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/app/data_directory.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

class SettingsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sky_settings_folder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* v : {"XDG_CONFIG_HOME", "HOME"})
      if (const char* old = std::getenv(v)) saved[v] = old;
  }
  void TearDown() override {
    for (const char* v : {"XDG_CONFIG_HOME", "HOME"}) {
      if (saved.count(v))
        ::setenv(v, saved[v].c_str(), 1);
      else
        ::unsetenv(v);
    }
    fs::remove_all(root);
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path root;
  std::map<std::string, std::string> saved;
};

TEST_F(SettingsFolderTest, ConfigHomeThenHomeAndADataDirFlagKeepsEverythingInIt) {
  const fs::path data = root / "data";
  ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  EXPECT_EQ(ConfigDirectory("", data), root / "cfg" / "skyfang");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  ::setenv("HOME", (root / "home").c_str(), 1);
  EXPECT_EQ(ConfigDirectory("", data), root / "home" / ".config" / "skyfang");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(ConfigDirectory((root / "mine").string(), root / "mine"), root / "mine");
}

TEST_F(SettingsFolderTest, AnOldSettingsFileMovesOnceAndANewOneWins) {
  const fs::path data = root / "data", config = root / "cfg" / "skyfang";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << R"({"audio.music": 30})";
  const fs::path got = SettingsFile(config, data, "settings.json");
  EXPECT_EQ(got, config / "settings.json");
  EXPECT_EQ(Read(got), R"({"audio.music": 30})") << "nothing lost";
  EXPECT_FALSE(fs::exists(data / "settings.json"));

  // A file left in the old place later (an older game run again) does not replace it.
  std::ofstream(data / "settings.json") << R"({"audio.music": 90})";
  EXPECT_EQ(SettingsFile(config, data, "settings.json"), config / "settings.json");
  EXPECT_EQ(Read(config / "settings.json"), R"({"audio.music": 30})");
  EXPECT_TRUE(fs::exists(data / "settings.json"));

  // Nothing anywhere: the new place; the same folder for both: left alone.
  EXPECT_EQ(SettingsFile(config, data, "ads.json"), config / "ads.json");
  EXPECT_FALSE(fs::exists(config / "ads.json"));
  EXPECT_EQ(SettingsFile(data, data, "settings.json"), data / "settings.json");
}

TEST_F(SettingsFolderTest, ASettingsFileThatCannotMoveIsUsedWhereItLies) {
  const fs::path data = root / "data";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << "{}";
  std::ofstream(root / "blocked") << "a file, not a folder";
  const fs::path config = root / "blocked" / "skyfang";
  EXPECT_EQ(SettingsFile(config, data, "settings.json"), data / "settings.json");
  EXPECT_TRUE(fs::exists(data / "settings.json"));
}

}  // namespace
}  // namespace sky
