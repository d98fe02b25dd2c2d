// Readable names for the cases of parameterised suites, so that every case can be picked by
// name (ctest -R, --gtest_filter) and keeps its name from build to build.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

/// The letters and digits of `text`, every word capitalised and everything else dropped:
/// "Characters/Dog/skeleton.json" -> "CharactersDogSkeletonJson". Empty when `text` has no letter
/// or digit.
std::string CaseName(std::string_view text);

/// Names the cases after the `name` member of the case struct.
struct NameMember {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return CaseName(info.param.name);
  }
};

}  // namespace testing_support
