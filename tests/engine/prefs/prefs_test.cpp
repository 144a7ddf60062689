/*
 * Checks the Prefs facade with no store behind it and then with a PrefsStore installed through
 * Prefs::Use. Which store is installed is state shared by the whole process, so the fixture resets
 * it before and after each test. Values set without a store do not move into one installed later.
 */
#include "platform/prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/prefs/prefs_store.h"
#include "prefs_dir_fixture.h"

namespace sky {
namespace {

class PrefsFacade : public PrefsDirFixture {
 protected:
  void SetUp() override {
    PrefsDirFixture::SetUp();
    Prefs::Use(nullptr);
  }
  void TearDown() override {
    Prefs::Use(nullptr);
    PrefsDirFixture::TearDown();
  }
};

TEST_F(PrefsFacade, WithoutAStoreValuesLiveInMemory) {
  EXPECT_EQ(Prefs::GetInt("Coin", 9), 9);
  EXPECT_EQ(Prefs::GetString("Heli0", "Locked"), "Locked");
  EXPECT_FALSE(Prefs::HasKey("Coin"));

  Prefs::SetInt("Coin", 120);
  Prefs::SetString("Heli0", "Unlocked");
  EXPECT_EQ(Prefs::GetInt("Coin"), 120);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
  // A value keeps the type it was set with: asked for as the other type, the key yields the
  // caller's default.
  EXPECT_EQ(Prefs::GetInt("Heli0", -1), -1);
  EXPECT_EQ(Prefs::GetString("Coin", "?"), "?");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(Prefs::GetInt("Coin"), 120);

  Prefs::Use(nullptr);
  EXPECT_FALSE(Prefs::HasKey("Coin"));
}

TEST_F(PrefsFacade, InstalledStoreTakesTheCallsAndSaves) {
  Prefs::SetInt("Scratch", 1);  // before installing: stays in memory only

  PrefsStore store(file_);
  store.SetString("Heli0", "Unlocked");
  Prefs::Use(&store);
  EXPECT_EQ(Prefs::GetString("Heli0"), "Unlocked");
  EXPECT_FALSE(Prefs::HasKey("Scratch"));

  Prefs::SetInt("Coin", 30);
  EXPECT_EQ(store.GetInt("Coin"), 30);
  ASSERT_TRUE(Prefs::Save());

  PrefsStore loaded(file_);
  EXPECT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.ToJson(), store.ToJson());

  // Detach before the local store is destroyed; TearDown runs only after that.
  Prefs::Use(nullptr);
  EXPECT_FALSE(Prefs::HasKey("Coin"));
  EXPECT_EQ(store.GetInt("Coin"), 30);
}

}  // namespace
}  // namespace sky
