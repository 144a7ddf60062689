#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/prefs_store.h"
#include "prefs_dir_fixture.h"

namespace sky {
namespace {

// The state a fresh store finds in `file`.
nlohmann::json LoadedState(const std::filesystem::path& file) {
  PrefsStore store(file);
  store.Load();
  return store.ToJson();
}

class PrefsCrash : public PrefsDirFixture, public ::testing::WithParamInterface<SaveStep> {
 protected:
  // Saves `changes` on top of what is in the file, stopping before `stop`.
  bool SaveStoppingAt(void (*changes)(PrefsStore&), SaveStep stop) {
    PrefsStore store(file_);
    store.Load();
    changes(store);
    store.SetSaveHook([stop](SaveStep step) { return step != stop; });
    return store.Save();
  }
};

void FirstRun(PrefsStore& store) {
  store.SetInt("Coin", 100);
  store.SetString("Heli0", "Unlocked");
}

void SecondRun(PrefsStore& store) {
  store.SetInt("Coin", 40);
  store.SetString("Heli1", "Unlocked");
  store.SetInt("Mission", 3);
}

void ThirdRun(PrefsStore& store) {
  store.SetString("Heli0", "Upgraded");
  store.SetInt("Coin", 5);
}

TEST_P(PrefsCrash, LoadSeesTheOldStateOrTheNewOneInFull) {
  const SaveStep stop = GetParam();
  // Everything up to the rename leaves the last commit in force; after it, the new one.
  const bool committed = stop == SaveStep::DirSynced;

  // A crash in the very first save leaves an empty store, never a broken one.
  EXPECT_FALSE(SaveStoppingAt(FirstRun, stop));
  PrefsStore first;
  FirstRun(first);
  EXPECT_EQ(LoadedState(file_), committed ? first.ToJson() : nlohmann::json::object());

  // Bring the file to a known commit with a backup behind it, then crash the next save.
  std::filesystem::remove_all(dir_);
  PrefsStore reference(file_);
  FirstRun(reference);
  ASSERT_TRUE(reference.Save());
  SecondRun(reference);
  ASSERT_TRUE(reference.Save());
  const nlohmann::json before = reference.ToJson();
  ThirdRun(reference);
  const nlohmann::json after = reference.ToJson();

  log_.clear();
  EXPECT_FALSE(SaveStoppingAt(ThirdRun, stop));
  // Data not yet flushed may be torn by a power cut; the new contents must not be relied on.
  if (std::filesystem::exists(Sibling(".tmp"))) {
    std::filesystem::resize_file(Sibling(".tmp"), 7);
  }
  PrefsStore recovered(file_);
  EXPECT_TRUE(recovered.Load());
  EXPECT_EQ(recovered.ToJson(), committed ? after : before);
  EXPECT_EQ(CountAtLevel(LogLevel::Warning) + CountAtLevel(LogLevel::Error), 0u);

  // What the crash left behind does not get in the way of the next save.
  recovered.SetInt("Mission", 4);
  ASSERT_TRUE(recovered.Save());
  EXPECT_EQ(LoadedState(file_), recovered.ToJson());
}

INSTANTIATE_TEST_SUITE_P(EveryStep, PrefsCrash,
                         ::testing::Values(SaveStep::TmpWritten, SaveStep::TmpSynced,
                                           SaveStep::BackupKept, SaveStep::Renamed,
                                           SaveStep::DirSynced));

class PrefsRecovery : public PrefsDirFixture {
 protected:
  // Commits {"Coin": 100} and then {"Coin": 40, "Heli0": "Unlocked"}, so the file holds the
  // second and the last good copy the first.
  void CommitTwice() {
    PrefsStore store(file_);
    store.SetInt("Coin", 100);
    ASSERT_TRUE(store.Save());
    store.SetInt("Coin", 40);
    store.SetString("Heli0", "Unlocked");
    ASSERT_TRUE(store.Save());
    log_.clear();
  }

  const nlohmann::json first_commit_ = {{"Coin", 100}};
};

TEST_F(PrefsRecovery, DamagedFileIsKeptAsideAndTheLastGoodCopyLoaded) {
  struct Case {
    const char* name;
    std::string contents;
    std::string reason;  // part of the log line
  };
  const Case cases[] = {
      {"truncated", "{\n  \"Coin\": 40,\n  \"Heli0\": \"Unl", "byte 32"},
      {"empty", "", "byte 1"},
      {"not JSON", "Coin=40\n", "byte 1"},
      {"not an object", "[40, \"Unlocked\"]", "array, not an object"},
      {"a boolean value", R"({"Coin": 40, "Sound": true})", "\"Sound\" is boolean"},
      {"a null value", R"({"Coin": null})", "\"Coin\" is null"},
      {"a nested object", R"({"Coin": {"Gold": 1}})", "\"Coin\" is object"},
      {"an overflowing number in a nested object", R"({"Coin": {"Gold": 1e999}})",
       "1:19 (byte 23): number out of range: 1e999"},
      {"lists nested 20,000 deep", std::string(20000, '[') + std::string(20000, ']'),
       "1:129 (byte 129): lists and objects nest deeper than 128 levels"},
      {"larger than a store file may be",
       "{\"Coin\": 40, \"Junk\": [" + std::string(PrefsStore::kMaxFileBytes, '0') + "]}",
       "more than a store file may"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_);
    CommitTwice();
    WriteText(file_, c.contents);

    PrefsStore store(file_);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.ToJson(), first_commit_);

    const auto aside = NamesStartingWith("prefs.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(dir_ / aside[0]), c.contents);
    EXPECT_FALSE(std::filesystem::exists(file_));
    EXPECT_TRUE(Logged(LogLevel::Error, {file_.string(), "damaged", c.reason, aside[0]}))
        << LogText();

    // The next save commits the recovered state without touching the last good copy.
    store.SetInt("Mission", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(LoadedState(file_), store.ToJson());
    EXPECT_EQ(LoadedState(Sibling(".bak")), first_commit_);
  }
}

TEST_F(PrefsRecovery, GarbageWithoutBackupStartsEmpty) {
  WriteText(file_, "\x01\x02garbage");
  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(store.Keys().empty());
  ASSERT_EQ(NamesStartingWith("prefs.json.damaged-").size(), 1u);
  EXPECT_TRUE(Logged(LogLevel::Error, {file_.string(), "damaged"}));
  EXPECT_TRUE(Logged(LogLevel::Error, {"no last good copy", "starting with empty prefs"}));
}

TEST_F(PrefsRecovery, DamagedBackupIsKeptAsideToo) {
  WriteText(file_, "{");
  WriteText(Sibling(".bak"), "{\"Coin\": 1");
  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_EQ(NamesStartingWith("prefs.json.damaged-").size(), 1u);
  const auto backup_aside = NamesStartingWith("prefs.json.bak.damaged-");
  ASSERT_EQ(backup_aside.size(), 1u);
  EXPECT_EQ(ReadText(dir_ / backup_aside[0]), "{\"Coin\": 1");
  EXPECT_TRUE(Logged(LogLevel::Error, {".bak", "damaged too", "starting with empty prefs"}));
}

TEST_F(PrefsRecovery, RepeatedDamageNeverOverwritesWhatWasKeptAside) {
  for (const char* contents : {"one", "two", "three"}) {
    WriteText(file_, contents);
    PrefsStore(file_).Load();
  }
  const auto aside = NamesStartingWith("prefs.json.damaged-");
  ASSERT_EQ(aside.size(), 3u);
  std::vector<std::string> kept;
  for (const std::string& name : aside) kept.push_back(ReadText(dir_ / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"one", "three", "two"}));
}

TEST_F(PrefsRecovery, MissingFileFallsBackToTheLastGoodCopy) {
  CommitTwice();
  std::filesystem::remove(file_);
  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.ToJson(), first_commit_);
  EXPECT_TRUE(Logged(LogLevel::Warning, {file_.string(), "missing"}));
}

TEST_F(PrefsRecovery, BadNumbersAreSkippedByNameAndTheRestKept) {
  const std::string contents = R"({
    "Coin": 2147483647, "Low": -2147483648, "Name": "Ace",
    "Big": 2147483648, "Small": -2147483649, "Huge": 18446744073709551615,
    "Half": 1.5, "Thousand": 1e3})";
  WriteText(file_, contents);

  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.ToJson(),
            nlohmann::json::parse(R"({"Coin": 2147483647, "Low": -2147483648, "Name": "Ace"})"));
  for (const char* key : {"\"Big\"", "\"Small\"", "\"Huge\"", "\"Half\"", "\"Thousand\""}) {
    EXPECT_TRUE(Logged(LogLevel::Warning, {file_.string(), "skipped", key})) << key;
  }
  // The file stays in use, and a copy keeps the skipped values from being lost at the next save.
  EXPECT_EQ(ReadText(file_), contents);
  const auto aside = NamesStartingWith("prefs.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(dir_ / aside[0]), contents);
}

TEST_F(PrefsRecovery, NumbersBeyondTheDoubleRangeAreDroppedAloneAndTheRestKept) {
  const std::string contents = "{\"Coin\": 1e999, \"Dia\": 5,\n \"Reward\": -1E+400, \"Heli0\": "
                               "\"Unlocked\"}";
  WriteText(file_, contents);
  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.ToJson(), nlohmann::json::parse(R"({"Dia": 5, "Heli0": "Unlocked"})"));
  EXPECT_TRUE(Logged(LogLevel::Warning, {file_.string(), "skipped", "\"Coin\" = 1e999"}));
  EXPECT_TRUE(Logged(LogLevel::Warning, {file_.string(), "skipped", "\"Reward\" = -1E+400"}));
  const auto aside = NamesStartingWith("prefs.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(dir_ / aside[0]), contents);
  EXPECT_EQ(ReadText(file_), contents);
}

TEST_F(PrefsRecovery, SavingSetsAsideWhatIsNotAFileInThePlaceOfItsCopies) {
  for (const char* suffix : {".tmp", ".bak", ".bak.new"}) {
    SCOPED_TRACE(suffix);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    {
      PrefsStore first(file_);
      first.SetInt("Coin", 1);
      ASSERT_TRUE(first.Save());
    }
    std::filesystem::remove(Sibling(suffix));
    std::filesystem::create_directories(Sibling(suffix) / "inside");
    log_.clear();

    PrefsStore store(file_);
    store.Load();
    store.SetInt("Coin", 2);
    EXPECT_TRUE(store.Save()) << LogText();
    store.SetInt("Coin", 3);
    EXPECT_TRUE(store.Save()) << LogText();
    EXPECT_EQ(LoadedState(file_), store.ToJson());
    EXPECT_EQ(LoadedState(Sibling(".bak")), nlohmann::json({{"Coin", 2}}));
    // Kept, not deleted, and said once.
    const auto aside = NamesStartingWith("prefs.json" + std::string(suffix) + ".damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / aside[0] / "inside"));
    EXPECT_EQ(CountAtLevel(LogLevel::Warning), 1u) << LogText();
    EXPECT_TRUE(Logged(LogLevel::Warning, {Sibling(suffix).string(), "not a file", aside[0]}));
  }
}

TEST_F(PrefsRecovery, DamagedFileThatCannotBeMovedNeverBecomesTheLastGoodCopy) {
  // Long enough that the name for keeping it aside is refused, short enough for the rest.
  file_ = dir_ / (std::string(235, 'p') + ".json");
  CommitTwice();
  WriteText(file_, "{\"Coin\": ");

  PrefsStore store(file_);
  EXPECT_FALSE(store.Load());
  EXPECT_EQ(store.ToJson(), first_commit_);
  EXPECT_TRUE(Logged(LogLevel::Error, {"damaged", "could not keep it"}));

  // A save that dies after the backup step must leave the sound copy where it was.
  store.SetInt("Coin", 7);
  store.SetSaveHook([](SaveStep step) { return step != SaveStep::Renamed; });
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(LoadedState(file_), first_commit_);

  store.SetSaveHook(nullptr);
  ASSERT_TRUE(store.Save());
  EXPECT_EQ(LoadedState(file_), store.ToJson());
}

}  // namespace
}  // namespace sky
