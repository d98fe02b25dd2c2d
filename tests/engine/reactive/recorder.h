// Test helper: a callback that records what it was given.
#pragma once

#include <functional>
#include <vector>

namespace engine::test {

template <typename T>
struct Recorder {
  std::vector<T> seen;
  std::function<void(const T&)> Fn() {
    return [this](const T& v) { seen.push_back(v); };
  }
};

}  // namespace engine::test
