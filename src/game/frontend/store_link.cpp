/*
 * Builds store page addresses from a store, a fixed path and an escaped identifier, and hands them
 * to the device. The public calls differ only in the path and the word used in the log; Page and
 * Open do the work, and links without an identifier are counted here.
 */
#include "game/frontend/store_link.h"

#include <cctype>

#include "platform/device.h"
#include "platform/log.h"

namespace sky {

namespace {
constexpr std::string_view kAppPath = "/store/apps/details";
constexpr std::string_view kDeveloperPath = "/store/apps/developer";
constexpr std::string_view kQueryKey = "id";

// Letters, digits and - . _ ~ go as they are; every other byte as %XX.
std::string EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : value) {
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127.
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // High four bits first, then the low four: a space (0x20) becomes %20.
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    }
  }
  return out;
}
}  // namespace

std::string StoreLink::AppPage(std::string_view store, std::string_view appId) {
  return Page(store, kAppPath, appId);
}

std::string StoreLink::DeveloperPage(std::string_view store, std::string_view developerId) {
  return Page(store, kDeveloperPath, developerId);
}

bool StoreLink::OpenAppPage(std::string_view store, std::string_view appId) {
  return Open(store, kAppPath, appId, "app");
}

bool StoreLink::OpenDeveloperPage(std::string_view store, std::string_view developerId) {
  return Open(store, kDeveloperPath, developerId, "developer");
}

int StoreLink::failures() {
  // The two counts do not overlap: a link without an identifier never reaches the device.
  return missing_ + Device::failedURLs();
}

std::string StoreLink::Page(std::string_view store, std::string_view path, std::string_view id) {
  while (!store.empty() && store.back() == '/') store.remove_suffix(1);
  // Trailing slashes are gone by now and the path brings its own, so exactly one separates them.
  std::string url(store);
  url += path;
  url += '?';
  url += kQueryKey;
  url += '=';
  url += EscapeQueryValue(id);
  return url;
}

bool StoreLink::Open(std::string_view store, std::string_view path, std::string_view id,
                     std::string_view what) {
  if (id.empty()) {
    LogWarning("store link: no " + std::string(what) + " identifier set");
    ++missing_;
    return false;
  }
  return Device::OpenURL(Page(store, path, id));
}

}  // namespace sky
