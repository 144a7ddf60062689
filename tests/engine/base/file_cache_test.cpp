/*
 * Checks a disk cache that keeps bytes under a name and a key, and the choice of the folder for
 * it. The cache tests work in a scratch folder and pass Get a maker that counts its calls, so the
 * count tells an entry read from disk from one made again. Damage is done to the file directly,
 * without going through the cache. The last test changes the process environment and puts it back.
 */
#include "engine/base/file_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace sky {
namespace {

namespace fs = std::filesystem;

class FileCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart, and the test name keeps the tests of one run
    // apart.
    folder_ = fs::temp_directory_path() /
              ("skyfang-cache-test-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<uint8_t> Bytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Store(const fs::path& file, const std::vector<uint8_t>& bytes) const {
    // The old contents go first, so a shortened copy leaves no tail of the whole entry behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path folder_;
};

const std::vector<uint8_t> kSound = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST_F(FileCacheTest, AnEntryIsMadeOnceAndThenReadAsKept) {
  const FileCache cache(folder_);
  int made = 0;
  auto make = [&] {
    ++made;
    return kSound;
  };
  EXPECT_EQ(cache.Get("sound-rotor", 7, make), kSound);
  EXPECT_EQ(cache.Get("sound-rotor", 7, make), kSound);
  // A second object on the same folder finds the entry, so it lives on disk and not in the first
  // object; made stays at 1.
  EXPECT_EQ(FileCache(folder_).Get("sound-rotor", 7, make), kSound) << "another run";
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(fs::exists(folder_ / "sound-rotor.bin"));
  EXPECT_EQ(cache.Get("sound-rotor", 8, make), kSound) << "other inputs: made again";
  EXPECT_EQ(made, 2);
}

// A damaged entry is never trusted: it is made again and written whole.
TEST_F(FileCacheTest, ADamagedEntryIsMadeAgainAndReplaced) {
  struct Case {
    const char* what;
    void (*damage)(std::vector<uint8_t>&);
  };
  const Case cases[] = {
      {"a byte of the data changed", [](std::vector<uint8_t>& f) { f.back() ^= 0x40; }},
      {"cut short", [](std::vector<uint8_t>& f) { f.erase(f.end() - 3, f.end()); }},
      {"longer", [](std::vector<uint8_t>& f) { f.push_back(0); }},
      {"only the start of the header", [](std::vector<uint8_t>& f) { f.erase(f.begin() + 12, f.end()); }},
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
      {"another kind of file", [](std::vector<uint8_t>& f) { f[0] = '{'; }},
      {"made by another build", [](std::vector<uint8_t>& f) { f[8] ^= 1; }},
  };
  const FileCache cache(folder_);
  const fs::path file = folder_ / "texture-paint.bin";
  ASSERT_TRUE(cache.Write("texture-paint", 3, kSound));
  // These bytes are both the start of each case and the file expected after the repair, so the
  // same input must be written as the same bytes each time.
  const std::vector<uint8_t> whole = Bytes(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> damaged = whole;
    c.damage(damaged);
    Store(file, damaged);
    EXPECT_FALSE(cache.Read("texture-paint", 3));
    int made = 0;
    EXPECT_EQ(cache.Get("texture-paint", 3, [&] {
      ++made;
      return kSound;
    }),
              kSound);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(Bytes(file), whole) << "written anew";
  }
}

TEST_F(FileCacheTest, NamesThatCouldLeaveTheFolderAndAMissingFolderKeepNothing) {
  const FileCache cache(folder_ / "cache");
  // The cache sits one level down, so "../escape" would land at folder_/escape.bin, where the
  // check below can see it and TearDown removes it.
  for (const char* name : {"../escape", "a/b", "", ".hidden", "sound rotor"}) {
    EXPECT_FALSE(cache.Write(name, 1, kSound)) << name;
    EXPECT_FALSE(cache.Read(name, 1)) << name;
  }
  EXPECT_FALSE(fs::exists(folder_ / "escape.bin"));
  EXPECT_FALSE(FileCache().Write("sound-rotor", 1, kSound)) << "no folder";
  int made = 0;
  EXPECT_EQ(FileCache().Get("sound-rotor", 1, [&] {
    ++made;
    return kSound;
  }),
            kSound);
  EXPECT_EQ(made, 1);
}

TEST(CacheDirectoryTest, TheDataFolderFlagThenXdgThenHome) {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // Copied because setenv may invalidate the pointer from getenv; after that xdg is only tested
  // for null.
  const std::string saved = xdg ? xdg : "";
  EXPECT_EQ(CacheDirectory("/tmp/run"), fs::path("/tmp/run/cache"));
  setenv("XDG_CACHE_HOME", "/var/cachehome", 1);
  EXPECT_EQ(CacheDirectory(""), fs::path("/var/cachehome/skyfang"));
  setenv("XDG_CACHE_HOME", "relative", 1);
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(CacheDirectory(""), fs::path(home) / ".cache" / "skyfang") << "relative: ignored";
  }
  // Unset and empty are different states, so a variable that was missing is removed and not set to
  // "".
  if (xdg)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
}

}  // namespace
}  // namespace sky
