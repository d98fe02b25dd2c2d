/*
 * Works out each sleep from a stored due time that moves on by one period.
 */
#include "engine/backend/frame_pacer.h"

namespace engine {

double FramePacer::SleepBefore(double now, double period) {
  if (!started_ || period <= 0.0) {
    started_ = true;
    due_ = now;
    return 0.0;
  }
  due_ += period;
  if (due_ < now - period) due_ = now;
  return due_ > now ? due_ - now : 0.0;
}

}  // namespace engine
