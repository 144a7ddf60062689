// Every template the game ships reads under the content limits with every type registered, also
// the ones no shipped scene names yet: a template is read only when something first instances it.
#include <string>

#include "engine/content/template_library.h"
#include "frontend_fixture.h"

namespace sky::test {
namespace {

TEST_F(FrontendWorld, EveryShippedTemplateReadsUnderTheLimits) {
  ShippedMenu& menu = UseShippedMenu();
  ASSERT_FALSE(menu.content().ReadLayers());
  TemplateLibrary& templates = menu.content().templates();
  const auto names = templates.Names();
  ASSERT_GT(names.size(), 50u);
  for (const std::string& name : names) {
    std::string error;
    EXPECT_TRUE(templates.Find(name, error)) << error;
  }
}

}  // namespace
}  // namespace sky::test
