#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>

namespace sky {

// The content files this program has read, each with a hash of the bytes it read, so that a
// recording can name what its run was built from and tell later whether the files still hold
// the same. Readers of content note each file as they take it in.
namespace FilesRead {
// `path` as the reader opened it; it is made absolute. A file read again takes its newest hash.
void Note(const std::filesystem::path& path, std::string_view bytes);
// Every file noted so far, by absolute path.
std::map<std::filesystem::path, uint64_t> All();
// 64-bit FNV-1a of `bytes`.
uint64_t Hash(std::string_view bytes);
}  // namespace FilesRead

}  // namespace sky
