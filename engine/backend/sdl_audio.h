// SdlAudio: the sound device, fed by the engine's mixer from SDL's audio thread.
//
// Without a device (no sound driver, no card) the mixer runs on the engine's clock instead and
// the game goes on silently after one log line. A device that disappears (headphones unplugged,
// a USB card removed) is reopened: at once, whenever a device is added, and every few seconds
// until one opens.
#pragma once

#include <SDL.h>

#include <memory>

namespace engine {

class AudioMixer;
class Engine;

class SdlAudio {
 public:
  /// Seconds between attempts to reopen a lost device.
  static constexpr double kRetrySeconds = 2.0;

  explicit SdlAudio(Engine& engine);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  /// Initialises SDL's audio and opens the default device; installs the engine's mixer either
  /// way (with the device, or on the engine's clock when there is none). Never fails.
  void Open();
  /// Reacts to device added / removed events; returns true when `event` was one of them.
  bool HandleEvent(const SDL_Event& event);
  /// Retries a lost device when due; `now` is seconds on any steady clock.
  void Update(double now);
  /// Holds the device's output still (the app went to the background) or lets it play again.
  void SetPaused(bool paused);
  void Close();

  bool HasDevice() const { return device_ != 0; }
  /// SDL's id of the open device; 0 when none is open.
  SDL_AudioDeviceID DeviceId() const { return device_; }

 private:
  bool OpenDevice();
  void CloseDevice();
  static void Callback(void* self, Uint8* stream, int bytes);

  Engine& engine_;
  std::shared_ptr<AudioMixer> mixer_;  // kept alive for the audio thread until the device closes
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  bool lost_ = false;          // a device is wanted but not open
  bool retryOnTimer_ = false;  // after a loss: keep trying every kRetrySeconds
  bool paused_ = false;
  double nextRetry_ = -1.0;  // when to try next; negative: only when a device is added
};

}  // namespace engine
