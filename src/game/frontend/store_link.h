#pragma once

#include <string>
#include <string_view>

namespace sky {

// Pages of the application store: an app's page and a developer's page, built from the store's
// address and an identifier that the scene sets, and opened in the device's browser or store app.
class StoreLink {
 public:
  // The store the links go to unless a scene names another one.
  static constexpr std::string_view kDefaultStore = "https://play.google.com";

  // store + "/store/apps/details?id=" + the app identifier, escaped for a query.
  static std::string AppPage(std::string_view store, std::string_view appId);
  // store + "/store/apps/developer?id=" + the developer identifier, escaped for a query.
  static std::string DeveloperPage(std::string_view store, std::string_view developerId);

  // Hands the page to the device. A link without an identifier opens nothing and says so in the
  // log; the device itself refuses anything but https. Returns whether the page was handed on.
  static bool OpenAppPage(std::string_view store, std::string_view appId);
  static bool OpenDeveloperPage(std::string_view store, std::string_view developerId);

  // How many links could not be opened so far: without an identifier, refused by the device, or
  // with nothing on the computer to open them (known a moment after the link was followed).
  static int failures();

 private:
  static std::string Page(std::string_view store, std::string_view path, std::string_view id);
  static bool Open(std::string_view store, std::string_view path, std::string_view id,
                   std::string_view what);
  static inline int missing_ = 0;
};

}  // namespace sky
