#include "engine/backend/sdl_audio.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/log.h"

#include <cstring>
#include <string>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine {
namespace {

#if defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

// The ALSA library prints its own errors on the console while the sound system looks for a
// device (a machine without a sound card gets eight lines of them). SDL reports the outcome, so
// the library's messages are switched off, if it is there at all.
void QuietAlsa() {
#if defined(__linux__)
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaMessage);
    // Kept loaded: the handler must stay in place while SDL uses the library.
#endif
}

}  // namespace

SdlAudio::SdlAudio(Engine& engine) : engine_(engine) {}

SdlAudio::~SdlAudio() { Close(); }

void SdlAudio::Open() {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    mixer_ = AudioMixer::Install(engine_, false);
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                 "); the game goes on without sound");
    return;
  }
  subsystem_ = true;
  if (!OpenDevice()) {
    Log::Warning(std::string("audio: no sound device (") + SDL_GetError() +
                 "); the game goes on without sound");
    // A device plugged in later is picked up by the device-added event; no polling meanwhile,
    // since probing for devices is not free and a machine without sound stays so.
    lost_ = true;
    retryOnTimer_ = false;
    nextRetry_ = -1.0;
  }
}

bool SdlAudio::OpenDevice() {
  // The mixer must exist before the device starts calling back into it.
  mixer_ = AudioMixer::Install(engine_, true);
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(AudioMixer::kChannels);
  want.samples = 1024;  // about 21 ms: short enough for taps, long enough not to crackle
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // No allowed changes: SDL converts from the mixer's format to whatever the device takes.
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    mixer_ = AudioMixer::Install(engine_, false);
    return false;
  }
  // Sounds are heard from now on: short clips decode on the background decoder as they load.
  AudioClip::SetBackgroundDecoding(true);
  SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
  return true;
}

void SdlAudio::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for the audio thread to finish its callback
  device_ = 0;
  // Until a device is back, voices advance with the engine's clock.
  mixer_ = AudioMixer::Install(engine_, false);
}

void SdlAudio::Callback(void* self, Uint8* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  if (audio->mixer_) {
    audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
  } else {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
  }
}

bool SdlAudio::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_AUDIODEVICEREMOVED) {
    if (event.adevice.iscapture || event.adevice.which != device_ || device_ == 0) return true;
    Log::Info("audio: the sound device went away; reopening");
    CloseDevice();
    lost_ = true;
    retryOnTimer_ = true;
    nextRetry_ = 0.0;  // the next Update tries at once
    return true;
  }
  if (event.type == SDL_AUDIODEVICEADDED) {
    if (!event.adevice.iscapture && lost_) nextRetry_ = 0.0;
    return true;
  }
  return false;
}

void SdlAudio::Update(double now) {
  // Whoever installs the mixer after us must not leave it waiting for a device that is not
  // there (its voices would never end) or advancing on the clock beside a real device.
  if (mixer_ && mixer_->HasDevice() != (device_ != 0))
    mixer_ = AudioMixer::Install(engine_, device_ != 0);
  if (!lost_ || !subsystem_ || nextRetry_ < 0.0 || now < nextRetry_) return;
  if (OpenDevice()) {
    lost_ = false;
    Log::Info("audio: sound device opened");
  } else {
    nextRetry_ = retryOnTimer_ ? now + kRetrySeconds : -1.0;
  }
}

void SdlAudio::SetPaused(bool paused) {
  paused_ = paused;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  mixer_.reset();
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

}  // namespace engine
