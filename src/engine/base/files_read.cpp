/*
 * Keeps one process-wide table from file path to content hash, which Note fills and All copies
 * out, both under the same lock.
 */
#include "engine/base/files_read.h"

#include <mutex>

namespace sky::FilesRead {
namespace {

struct Seen {
  std::mutex lock;  // sounds are read by a loader thread
  std::map<std::filesystem::path, uint64_t> files;
};

Seen& Files() {
  static Seen seen;
  return seen;
}

}  // namespace

uint64_t Hash(std::string_view bytes) {
  uint64_t h = 14695981039346656037ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

void Note(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  // Normalising lets "a/./b" and "a/b" share one entry; symbolic links are not resolved.
  std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) absolute = path;
  Seen& seen = Files();
  const std::lock_guard hold(seen.lock);
  // The lock must still be held here, since All may be copying the map.
  seen.files[absolute] = Hash(bytes);
}

std::map<std::filesystem::path, uint64_t> All() {
  Seen& seen = Files();
  const std::lock_guard hold(seen.lock);
  return seen.files;
}

}  // namespace sky::FilesRead
