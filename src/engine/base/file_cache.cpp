/*
 * Stores blobs of bytes as files made of a fixed header and a payload. Get tries Read first; on
 * any mismatch it calls make and passes the result to Write, whose failure it ignores. Read and
 * Write must agree on the header's layout, whose numbers Put and Take encode and decode. The
 * constructor works out the build identity once, and an identity of zero or an empty folder turns
 * both reading and writing off.
 */
#include "engine/base/file_cache.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

namespace sky {
namespace {

// On disk the build follows these 8 bytes at offset 8, then the key at 16, the size at 24 and the
// checksum at 32, so the payload starts at byte 40.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'C', 'A', 'C', 'H', '1'};
// Magic, build, key, size, checksum.
constexpr size_t kHeader = sizeof kMagic + 4 * sizeof(uint64_t);

// Hashes the executable's path, size and modification time, so moving the program also makes old
// entries stale. Returns 0 when any of them cannot be read.
uint64_t ProgramIdentity() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return 0;
  const auto size = std::filesystem::file_size(self, ec);
  if (ec) return 0;
  const auto time = std::filesystem::last_write_time(self, ec);
  if (ec) return 0;
  const std::string stamp = self.string() + "|" + std::to_string(size) + "|" +
                            std::to_string(time.time_since_epoch().count());
  return FileCache::Hash(stamp);
}

// Lowest byte first, whatever the machine's own byte order.
void Put(std::vector<uint8_t>& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Undoes Put; the caller must make sure that 8 bytes can be read at p.
uint64_t Take(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// Refusing '/' and '.' keeps a name from leading outside the folder.
bool Keepable(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

}  // namespace

FileCache::FileCache(std::filesystem::path folder)
    : folder_(std::move(folder)), build_(ProgramIdentity()) {}

// Passing one call's result as the next call's seed gives the same hash as the joined bytes would.
uint64_t FileCache::Hash(std::span<const uint8_t> bytes, uint64_t seed) {
  uint64_t h = seed;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

uint64_t FileCache::Hash(std::string_view text, uint64_t seed) {
  return Hash(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), seed);
}

std::filesystem::path FileCache::File(std::string_view name) const {
  return folder_ / (std::string(name) + ".bin");
}

std::optional<std::vector<uint8_t>> FileCache::Read(std::string_view name, uint64_t key) const {
  // Without a known build nothing can be told apart from an older one's.
  if (folder_.empty() || build_ == 0 || !Keepable(name)) return std::nullopt;
  // Opened at its end, so that tellg gives the size.
  std::ifstream in(File(name), std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> file(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(file.data()), size)) return std::nullopt;
  // The size test comes first: the Take calls below need a whole header in the buffer.
  if (file.size() < kHeader || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
    return std::nullopt;
  const uint8_t* p = file.data() + sizeof kMagic;
  if (Take(p) != build_ || Take(p + 8) != key || Take(p + 16) != file.size() - kHeader)
    return std::nullopt;
  std::vector<uint8_t> bytes(file.begin() + kHeader, file.end());
  if (Hash(bytes) != Take(p + 24)) return std::nullopt;
  return bytes;
}

bool FileCache::Write(std::string_view name, uint64_t key, std::span<const uint8_t> bytes) const {
  if (folder_.empty() || build_ == 0 || !Keepable(name)) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return false;
  std::vector<uint8_t> file(kMagic, kMagic + sizeof kMagic);
  Put(file, build_);
  Put(file, key);
  Put(file, bytes.size());
  Put(file, Hash(bytes));
  file.insert(file.end(), bytes.begin(), bytes.end());
  // Written beside it under a name of this process's own, then put in its place at once.
  const std::filesystem::path target = File(name);
  // In the target's own folder, so the rename stays on one filesystem.
  const std::filesystem::path part =
      target.string() + ".part" + std::to_string(static_cast<long>(getpid()));
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A failed open or write leaves the stream in a failed state, so this one test covers opening,
    // writing and flushing.
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(part, ec);
      return false;
    }
  }
  std::filesystem::rename(part, target, ec);
  if (!ec) return true;
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
  return false;
}

std::vector<uint8_t> FileCache::Get(std::string_view name, uint64_t key,
                                    const std::function<std::vector<uint8_t>()>& make) const {
  if (auto kept = Read(name, key)) return std::move(*kept);
  std::vector<uint8_t> made = make();
  Write(name, key, made);
  return made;
}

std::filesystem::path CacheDirectory(const std::string& flag) {
  if (!flag.empty()) return std::filesystem::path(flag) / "cache";
  // The base directory specification ignores relative values.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "skyfang";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "skyfang";
  return {};
}

}  // namespace sky
