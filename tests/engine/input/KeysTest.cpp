// The one key vocabulary: names that replays, input scripts and bindings store, and that map back.
#include "engine/input/Keys.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Keys, EveryKeyHasAUniqueNameThatMapsBack) {
  std::set<std::string_view> names;
  for (int i = 1; i < int(Key::Count); ++i) {
    const Key key = static_cast<Key>(i);
    EXPECT_FALSE(KeyName(key).empty()) << "key " << i << " has no name";
    EXPECT_TRUE(names.insert(KeyName(key)).second) << "duplicate name " << KeyName(key);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyName(Key::F11), "F11");
  EXPECT_EQ(KeyName(Key::Num7), "7");
  EXPECT_EQ(KeyName(Key::LeftAlt), "LeftAlt");
  EXPECT_EQ(KeyFromName("left"), Key::Unknown) << "names are exact";
  EXPECT_EQ(KeyFromName("Hyper"), Key::Unknown);
}

}  // namespace
}  // namespace platform
