#include "engine/core/name_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace sky {
namespace {

std::vector<SceneObject*> Members(const NameIndex& index, const char* key) {
  std::vector<SceneObject*> out;
  if (const auto* group = index.Get(key))
    for (SceneObject* o : *group)
      if (o) out.push_back(o);
  return out;
}

// Objects are only compared, never touched: addresses inside one array stand in for them.
TEST(NameIndexTest, GroupsKeepJoiningOrderThroughRemovalsAndRejoins) {
  alignas(8) char storage[64];
  auto object = [&](int i) { return reinterpret_cast<SceneObject*>(storage + i); };
  NameIndex index;
  for (int i = 0; i < 10; ++i) index.Add("Crate", object(i));
  index.Add("Crate", object(3));  // joining twice changes nothing
  for (int i : {0, 2, 4, 5, 6, 8}) index.Remove("Crate", object(i));
  index.Remove("Crate", object(4));  // nor does leaving twice
  EXPECT_EQ(Members(index, "Crate"),
            (std::vector<SceneObject*>{object(1), object(3), object(7), object(9)}));
  index.Add("Crate", object(0));
  EXPECT_EQ(Members(index, "Crate"),
            (std::vector<SceneObject*>{object(1), object(3), object(7), object(9), object(0)}));
  for (int i : {1, 3, 7, 9, 0}) index.Remove("Crate", object(i));
  EXPECT_EQ(index.Get("Crate"), nullptr);
}

}  // namespace
}  // namespace sky
