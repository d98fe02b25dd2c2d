// Backend: what the main loop needs from a platform — a window or none, input, a clock that paces
// frames, presentation and an audio device.
#pragma once

#include <string>

namespace engine {

class Engine;

struct BackendConfig {
  int windowWidth = 1280;  ///< window size in screen points
  int windowHeight = 720;
  bool fullscreen = false;
  std::string renderer = "auto";  ///< "software", "accelerated" or "auto"
  int fixedFps = 60;              ///< headless: frames per simulated second
  int headlessWidth = 1920;       ///< headless: screen size in pixels
  int headlessHeight = 1080;
};

class Backend {
 public:
  virtual ~Backend() = default;

  /// Opens the window and devices. On failure returns false and sets `error`.
  virtual bool Open(Engine& engine, std::string& error) = 0;
  /// Moves platform events into the engine (pointer records, screen size). Returns false when the
  /// user asked to close the game.
  virtual bool PumpEvents(Engine& engine) = 0;
  /// Waits until the next frame is due, without busy waiting; returns the unscaled seconds since
  /// the previous frame. Headless backends return the fixed step at once.
  virtual double WaitForNextFrame(Engine& engine) = 0;
  /// Shows the frame just run.
  virtual void Present(Engine& engine) = 0;
  virtual void Close() = 0;
  virtual bool Headless() const = 0;
};

}  // namespace engine
