/*
 * Checks that ShortTypeName reduces the names typeid gives to the bare class name, without
 * namespaces, enclosing classes or template arguments. One test feeds it real types, the other
 * hand-written strings, where unreadable ones must come back unchanged.
 */
#include "engine/core/type_name.h"

#include "engine/core/scene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>

namespace outer {
struct Plain {};
template <typename T, int N>
struct Boxed {};
struct Holder {
  struct Inner {};
};
}  // namespace outer

namespace {
struct Hidden {};
// Resembles the _GLOBAL__N_1 marker that GCC and Clang use for unnamed namespaces, and must still
// be read as a class.
struct Global {};
}  // namespace

namespace {

std::string LocalName() {
  // The enclosing function becomes part of a local class's mangled name.
  struct Local {};
  return engine::ShortTypeName(typeid(Local).name());
}

TEST(ShortTypeName, ReadsTheCompilersNamesOfClasses) {
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::Plain).name()), "Plain");
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::Boxed<engine::Scene, 3>).name()), "Boxed");
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::Boxed<std::map<int, outer::Plain>, -1>).name()),
            "Boxed");
  EXPECT_EQ(engine::ShortTypeName(typeid(outer::Holder::Inner).name()), "Inner");
  EXPECT_EQ(engine::ShortTypeName(typeid(Hidden).name()), "Hidden");
  EXPECT_EQ(engine::ShortTypeName(typeid(Global).name()), "Global");
  EXPECT_EQ(engine::ShortTypeName(typeid(engine::Scene).name()), "Scene");
  EXPECT_EQ(engine::ShortTypeName(typeid(std::string).name()), "basic_string");
  EXPECT_EQ(LocalName(), "Local");
}

TEST(ShortTypeName, GivesBackWhatItCannotRead) {
  // A number gives the length of the name after it, and N...E encloses a nested name. "9short"
  // promises nine characters but has five.
  const struct {
    const char* mangled;
    const char* shown;
  } cases[] = {{"", ""},
               {"9short", "9short"},
               {"N3fooEE", "N3fooEE"},
               {"i", "i"},
               {"N3foo3barIiE", "N3foo3barIiE"},
               {"N3foo3barE", "bar"}};
  for (const auto& c : cases) EXPECT_EQ(engine::ShortTypeName(c.mangled), c.shown) << c.mangled;
}

}  // namespace
