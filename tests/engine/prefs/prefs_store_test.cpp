/*
 * Exercises the prefs store first as a plain in-memory map of ints and strings, then against a
 * real file in a fresh directory per test. The file tests usually save with one store and load
 * with a second one, so that what they compare has gone through the disk and not just through
 * memory. Failed saves must return false, log an error and leave the values in memory usable.
 */
#include "engine/prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "prefs_dir_fixture.h"

namespace sky {
namespace {

TEST(PrefsStoreValues, TypesDefaultsAndOverwrites) {
  PrefsStore store;
  store.SetInt("Coin", 120);
  store.SetString("Heli0", "Unlocked");

  EXPECT_EQ(store.GetInt("Coin"), 120);
  EXPECT_EQ(store.GetString("Heli0"), "Unlocked");
  EXPECT_TRUE(store.HasKey("Coin"));
  EXPECT_TRUE(store.HasKey("Heli0"));

  // Absent keys and keys of the other type give the default.
  EXPECT_FALSE(store.HasKey("Missing"));
  EXPECT_EQ(store.GetInt("Missing"), 0);
  EXPECT_EQ(store.GetInt("Missing", 7), 7);
  EXPECT_EQ(store.GetString("Missing"), "");
  EXPECT_EQ(store.GetString("Missing", "none"), "none");
  EXPECT_EQ(store.GetInt("Heli0"), 0);
  // A default other than 0 proves that the caller's value comes back, not a failed conversion of
  // "Unlocked".
  EXPECT_EQ(store.GetInt("Heli0", -3), -3);
  EXPECT_EQ(store.GetString("Coin"), "");
  EXPECT_EQ(store.GetString("Coin", "x"), "x");

  // Setting a key of the other type replaces it.
  store.SetString("Coin", "spent");
  store.SetInt("Heli0", 2);
  EXPECT_EQ(store.GetInt("Coin", -1), -1);
  EXPECT_EQ(store.GetString("Coin"), "spent");
  EXPECT_EQ(store.GetInt("Heli0"), 2);
  EXPECT_EQ(store.GetString("Heli0", "gone"), "gone");
}

TEST(PrefsStoreValues, KeysAreSortedAndDumpKeepsTypes) {
  PrefsStore store;
  store.SetInt("b", 2);
  store.SetString("a", "1");
  store.SetInt("C", -5);

  // Order goes by character code, so "C" (67) comes before "a" (97) whatever the order of the
  // calls.
  EXPECT_EQ(store.Keys(), (std::vector<std::string>{"C", "a", "b"}));
  EXPECT_EQ(store.ToJson(), nlohmann::json::parse(R"({"C": -5, "a": "1", "b": 2})"));
  EXPECT_EQ(PrefsStore().ToJson(), nlohmann::json::object());
}

// Without a path, Save and Load both succeed and Load keeps the values, whereas a store with a
// path drops them when its file is missing.
TEST(PrefsStoreValues, InMemoryStoreKeepsValuesThroughLoadAndSave) {
  PrefsStore store;
  store.SetInt("Coin", 5);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.Load());
  EXPECT_EQ(store.GetInt("Coin"), 5);
}

using PrefsStoreFile = PrefsDirFixture;

TEST_F(PrefsStoreFile, RoundTripsIntsAndStrings) {
  PrefsStore store(file_);
  store.SetInt("Min", INT_MIN);
  store.SetInt("Max", INT_MAX);
  store.SetInt("Zero", 0);
  store.SetInt("Minus", -1);
  store.SetString("Empty", "");
  store.SetString("Name", "Hélicoptère 直升机 🚁");
  store.SetString("Quotes", "say \"hi\" \\ back\\slash\nnew line\ttab");
  store.SetString("Ключ", "значение");
  ASSERT_TRUE(store.Save());

  PrefsStore loaded(file_);
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.ToJson(), store.ToJson());
  EXPECT_EQ(loaded.GetInt("Min"), INT_MIN);
  EXPECT_EQ(loaded.GetString("Quotes"), "say \"hi\" \\ back\\slash\nnew line\ttab");
  EXPECT_EQ(CountAtLevel(LogLevel::Warning) + CountAtLevel(LogLevel::Error), 0u);
}

TEST_F(PrefsStoreFile, WritesSortedIndentedJson) {
  PrefsStore store(file_);
  store.SetString("Heli0", "Unlocked");
  store.SetInt("Coin", 120);
  ASSERT_TRUE(store.Save());
  // Pins the exact bytes: keys sorted although Heli0 was set first, two spaces of indent and a
  // final newline.
  EXPECT_EQ(ReadText(file_), "{\n  \"Coin\": 120,\n  \"Heli0\": \"Unlocked\"\n}\n");
}

TEST_F(PrefsStoreFile, SaveCreatesTheDirectory) {
  // Two directory levels are absent here, so Save has to create both.
  const std::filesystem::path file = dir_ / "data" / "skyfang" / "prefs.json";
  PrefsStore store(file);
  store.SetInt("Coin", 1);
  ASSERT_TRUE(store.Save());

  PrefsStore loaded(file);
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.GetInt("Coin"), 1);
}

TEST_F(PrefsStoreFile, MissingFileIsAFreshStart) {
  PrefsStore store(file_);
  // Set before Load to show that loading replaces the contents in memory and does not merge into
  // them.
  store.SetInt("Stale", 1);
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(store.Keys().empty());
  EXPECT_EQ(CountAtLevel(LogLevel::Warning) + CountAtLevel(LogLevel::Error), 0u);
  // One line at a lower level is allowed, but the line above rules out warnings and errors.
  EXPECT_LE(log_.size(), 1u);
}

TEST_F(PrefsStoreFile, FailedSaveLogsAndKeepsValuesAndTheCommittedFile) {
  PrefsStore store(file_);
  store.SetInt("Coin", 1);
  ASSERT_TRUE(store.Save());
  const std::string committed = ReadText(file_);

  // A full disk, as far as this process can tell: no file may grow beyond a few bytes.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
  // the write fail with EFBIG, the "File too large" expected below.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = previous;
  // Only the soft limit drops, so it can be raised again without privileges. The JSON for one Coin
  // takes 16 bytes, well over 4.
  tiny.rlim_cur = 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  store.SetInt("Coin", 2);
  // The result is held until the limit and the handler are restored, because the limit covers the
  // whole process, including any file the test output goes to.
  const bool saved = store.Save();
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(Logged(LogLevel::Error, {file_.string(), "File too large"})) << LogText();
  EXPECT_EQ(ReadText(file_), committed);
  EXPECT_EQ(store.GetInt("Coin"), 2);

  // The same store saves once the limit is lifted, so a failed save does not leave it stuck.
  ASSERT_TRUE(store.Save());
  PrefsStore loaded(file_);
  loaded.Load();
  EXPECT_EQ(loaded.GetInt("Coin"), 2);
}

TEST_F(PrefsStoreFile, SaveFailsWhenTheDirectoryCannotBeMade) {
  // A regular file stands where a directory is needed, so creating the path beneath it fails.
  WriteText(dir_ / "blocker", "");
  const std::filesystem::path file = dir_ / "blocker" / "skyfang" / "prefs.json";
  PrefsStore store(file);
  store.SetInt("Coin", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Logged(LogLevel::Error, {file.string(), "Not a directory"}));
  EXPECT_EQ(store.GetInt("Coin"), 1);
}

TEST_F(PrefsStoreFile, TextThatIsNotUtf8IsSavedWithReplacements) {
  PrefsStore store(file_);
  // The byte 0xFF never occurs in UTF-8. The space after it also ends the hex escape, which would
  // otherwise swallow the "b" as a digit.
  store.SetString("Name", "bad\xff byte");
  store.SetInt("Coin", 3);
  ASSERT_TRUE(store.Save());
  EXPECT_TRUE(Logged(LogLevel::Warning, {file_.string(), "UTF-8"}));

  PrefsStore loaded(file_);
  EXPECT_TRUE(loaded.Load());
  // EF BF BD is U+FFFD, the replacement character: the one bad byte comes back as three, and the
  // text around it is unchanged.
  EXPECT_EQ(loaded.GetString("Name"), "bad\xEF\xBF\xBD byte");
  EXPECT_EQ(loaded.GetInt("Coin"), 3);
}

}  // namespace
}  // namespace sky
