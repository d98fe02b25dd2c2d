// HeadlessBackend: no window and no audio device; a fixed step, as fast as possible. Serves tests,
// automation and benchmarks. Sound still advances with the clock.
#pragma once

#include "engine/backend/backend.h"

#include <utility>

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(BackendConfig config = {}) : config_(std::move(config)) {}

  bool Open(Engine& engine, std::string& error) override;
  bool PumpEvents(Engine&) override { return true; }
  double WaitForNextFrame(Engine&) override;
  void Present(Engine&) override {}
  void Close() override {}
  bool Headless() const override { return true; }

 private:
  BackendConfig config_;
};

}  // namespace engine
