#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace sky {

// Data the game makes from its content at start (synthesised sounds, painted textures), kept
// between runs as one file per entry in a folder. An entry is used only when it checks out
// whole: made by this very build of the program, from the same inputs (a key the caller
// derives from them), with its bytes unchanged (a checksum). A missing, damaged or stale entry
// is made again and written anew, never trusted; a cache that cannot be written only costs
// the time to make its entries.
class FileCache {
 public:
  // An empty folder: nothing kept, every entry made each time.
  explicit FileCache(std::filesystem::path folder = {});

  // The bytes kept under name for key, when they check out. Names are letters, digits, '_'
  // and '-'; any other name is never kept.
  std::optional<std::vector<uint8_t>> Read(std::string_view name, uint64_t key) const;
  // Keeps bytes under name for key, replacing what was there in one step (a half-written file
  // is never read as whole). False when it could not.
  bool Write(std::string_view name, uint64_t key, std::span<const uint8_t> bytes) const;
  // Read, else make() and Write.
  std::vector<uint8_t> Get(std::string_view name, uint64_t key,
                           const std::function<std::vector<uint8_t>()>& make) const;

  const std::filesystem::path& folder() const { return folder_; }

  // FNV-1a over bytes, from seed: for keys.
  static uint64_t Hash(std::span<const uint8_t> bytes, uint64_t seed = 0xcbf29ce484222325ull);
  static uint64_t Hash(std::string_view text, uint64_t seed = 0xcbf29ce484222325ull);

 private:
  std::filesystem::path File(std::string_view name) const;

  std::filesystem::path folder_;
  uint64_t build_;  // the running program's identity: its size and modification time
};

// The cache's folder: DIR/cache when --data-dir DIR is given (`flag`), else
// $XDG_CACHE_HOME/skyfang, else ~/.cache/skyfang; empty when there is no home at all.
std::filesystem::path CacheDirectory(const std::string& flag);

}  // namespace sky
