// The engine's clock. Logic reads time only from here, never from the wall clock.
#pragma once

namespace engine {

class Time {
 public:
  /// Longest frame delta the game ever sees: a stall must not fire every timer at once.
  static constexpr double kMaxDelta = 0.1;

  /// Game delta of the current frame: unscaled delta times the time scale.
  double DeltaTime() const { return delta_; }
  double UnscaledDeltaTime() const { return unscaledDelta_; }
  double TimeScale() const { return timeScale_; }
  /// 0 pauses game time; negative values are taken as 0.
  void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }
  /// Game seconds since the active scene was loaded.
  double TimeInScene() const { return sinceLevelLoad_; }
  /// Game seconds since start.
  double GameTime() const { return gameTime_; }
  /// Unscaled seconds since start.
  double UnscaledTime() const { return unscaledTime_; }
  /// Frames run so far; the first frame is 1.
  long FrameCount() const { return frame_; }

  /// Starts a frame that lasted `unscaledSeconds` (clamped to [0, kMaxDelta]).
  void Advance(double unscaledSeconds);
  void ResetLevelTime() { sinceLevelLoad_ = 0.0; }

 private:
  double delta_ = 0.0;
  double unscaledDelta_ = 0.0;
  double timeScale_ = 1.0;
  double sinceLevelLoad_ = 0.0;
  double gameTime_ = 0.0;
  double unscaledTime_ = 0.0;
  long frame_ = 0;
};

/// Process settings the game asks for; the backend honours them.
struct ApplicationSettings {
  int targetFrameRate = 60;  ///< frames per second; <= 0 means as fast as the backend allows
  int sleepTimeout = -2;     ///< -1: the screen never sleeps; -2: the system's setting
  int screenWidth = 1920;    ///< drawable size in pixels, set by the backend
  int screenHeight = 1080;
  /// The game's reduced-motion setting, and the system's preference (the browser backend reads
  /// it from the page).
  bool reducedMotion = false;
  bool systemReducedMotion = false;
  /// Motion that is only decoration (shakes, bounces, spins, flashes, slides) is replaced by
  /// gentle fades or cuts while either asks for it.
  bool ReducedMotion() const { return reducedMotion || systemReducedMotion; }
};

}  // namespace engine
