// SdlBackend: the real window. Mouse and touch become pointer records, the engine's mixer feeds
// the sound device, frames are paced to the game's target frame rate and the draw list is drawn
// through SDL's renderer.
//
// Behaviour a player notices:
//  - The window is resizable and high-DPI aware: the engine lays out for the drawable size in
//    pixels (screenWidth / screenHeight are set from it before every frame).
//  - A frame that shows what the last one drawn showed is not drawn or presented again; while
//    nothing in the scene changes (SceneChanges) its draw list is not even built.
//  - Minimised, hidden or unfocused, the game keeps running at a few frames per second (and
//    draws nothing while it cannot be seen), so it costs almost no CPU.
//  - Sent to the background (the app events of mobile systems), the game stops stepping and its
//    sound holds until it comes back; nothing is saved half-way, since nothing runs.
#pragma once

#include "engine/backend/backend.h"
#include "engine/backend/frame_pacer.h"
#include "engine/core/input.h"
#include "engine/render/draw_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlAudio;
class SdlInput;
class SdlKeys;
class SdlRenderer;

class SdlBackend : public Backend {
 public:
  /// Frames per second while minimised, hidden or unfocused.
  static constexpr int kIdleFrameRate = 10;
  /// The window opens hidden and shows with its first frame that draws anything, or after this
  /// long, whichever comes first.
  static constexpr double kShowEmptyAfterSeconds = 2.0;

  explicit SdlBackend(BackendConfig config);
  ~SdlBackend() override;

  bool Open(Engine& engine, std::string& error) override;
  bool PumpEvents(Engine& engine) override;
  double WaitForNextFrame(Engine& engine) override;
  void Present(Engine& engine) override;
  void Close() override;
  bool Headless() const override { return false; }

  /// Draws `list` off-screen (nothing is presented) and reads it back as 8-bit RGBA rows from the
  /// top. Returns false when the renderer cannot read pixels.
  bool Capture(const DrawList& list, std::vector<std::uint8_t>& rgba, int& width, int& height);
  /// Name of the SDL renderer in use ("software", "opengl" ...); empty before Open.
  std::string RendererName() const;
  /// Frames drawn and presented so far (frames equal to the previous one are not counted).
  long PresentedFrames() const { return presented_; }
  /// Of those, the frames drawn only where they changed (software renderer).
  long FramesDrawnInPart() const;
  /// Draw lists built so far: none for a frame in which nothing in the scene changed.
  long DrawListsBuilt() const { return listsBuilt_; }
  bool HasAudioDevice() const;
  /// SDL's id of the open sound device; 0 when none is open.
  unsigned AudioDeviceId() const;

 private:
  void HandleEvent(Engine& engine, const SDL_Event& event);
  void UpdateSizes(Engine& engine);
  void ApplySettings(Engine& engine);
  void ForwardInput(Engine& engine);
  bool Visible() const;
  bool Idle() const;
  void HoldSoundWhileUnseen();
  double Now() const;

  BackendConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> drawer_;
  std::unique_ptr<SdlInput> input_;
  std::unique_ptr<SdlKeys> keys_;
  std::unique_ptr<SdlAudio> audio_;
  FramePacer pacer_;
  std::vector<PointerEvent> pending_;
  std::vector<KeyEvent> pendingKeys_;
  bool controllersInit_ = false;
  bool videoInit_ = false;
  bool quit_ = false;
  bool focused_ = true;  // only focus-lost events clear it: some X servers send no focus-in
  bool background_ = false;
  bool shown_ = false;      // the window has been shown with its first frame
  bool soundHeld_ = false;  // the sound is paused because the window cannot be seen
  bool redraw_ = true;      // the next frame must be drawn even if its list is unchanged
  bool vsync_ = false;
  // What the frame on screen was drawn from: the scene's change count and the screen size.
  bool drawn_ = false;
  std::uint64_t drawnChanges_ = 0;
  int drawnWidth_ = 0;
  int drawnHeight_ = 0;
  long listsBuilt_ = 0;
  long presented_ = 0;
  long frames_ = 0;  // frames run, presented or not
  int appliedFrameRate_ = -1000;
  int appliedSleepTimeout_ = -1000;
  double openedAt_ = 0.0;
  double lastFrame_ = -1.0;
};

/// The window backend for `config`.
std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config);

/// False, with the reason in `why`, when there is no display to open a window on. Without one
/// the window system would quietly draw off screen, so nobody would see the game.
bool DisplayAvailable(std::string& why);

/// The per-user folder named `folderName` for settings and saves (created if missing, no trailing
/// slash), or an empty string when the system has none.
std::string SdlPrefPath(const std::string& folderName);

}  // namespace engine
