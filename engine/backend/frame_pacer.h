// FramePacer: when the next frame is due, for a loop that sleeps between frames.
//
// Frames are due at a fixed period after the previous due time, not after the previous frame's
// end, so the average rate holds even when each sleep wakes a little early or late. A loop that
// fell more than one period behind (a stall, a debugger) starts counting again from now instead
// of running a burst of frames to catch up.
#pragma once

namespace engine {

class FramePacer {
 public:
  /// Seconds to sleep before the next frame, given the time `now` (seconds on a steady clock) and
  /// the frame period (seconds; <= 0: no pacing). The first call returns 0.
  double SleepBefore(double now, double period);
  /// Makes `now` the latest due time (vsync has just paced a frame).
  void Resync(double now) {
    due_ = now;
    started_ = true;
  }

 private:
  double due_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
