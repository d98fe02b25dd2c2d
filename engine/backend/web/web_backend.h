// WebBackend: the game in a browser page. The page drives it: its animation-frame callback runs
// one frame at a time (RunFrame), its pointer events come in through Pointer(), its Web Audio
// node pulls sound through MixAudio(), and it reports the canvas size and whether the page is
// hidden. Drawing goes through WebGL when the page offers it, else through SoftwareRenderer
// into the canvas.
#pragma once

#include "engine/backend/backend.h"
#include "engine/backend/web/web_input.h"
#include "engine/backend/web/webgl_renderer.h"
#include "engine/render/software_renderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

struct WebBackendConfig {
  const char* canvas = "#game";  ///< CSS selector of the canvas to draw on
  bool forceSoftware = false;    ///< draw with SoftwareRenderer even when WebGL is there
  int width = 1280;              ///< canvas size in pixels at start
  int height = 720;
};

class WebBackend : public Backend {
 public:
  explicit WebBackend(WebBackendConfig config) : config_(config) {}
  ~WebBackend() override;

  bool Open(Engine& engine, std::string& error) override;
  bool PumpEvents(Engine& engine) override;
  /// The seconds the page handed to RunFrame.
  double WaitForNextFrame(Engine&) override { return frameSeconds_; }
  void Present(Engine& engine) override;
  void Close() override;
  bool Headless() const override { return false; }

  /// One frame, `seconds` after the previous one (the page measures it).
  void RunFrame(Engine& engine, double seconds);
  /// The canvas's drawing-buffer size in pixels.
  void Resize(int width, int height);
  /// One pointer event of the page, in canvas pixels from the top-left corner.
  void Pointer(int browserId, bool touch, WebInput::Phase phase, float x, float y);
  /// One key of the page pressed or let go (the page maps the browser's keys to ours).
  void KeyChanged(Key key, bool down) { pendingKeys_.push_back({key, down}); }
  /// The page was hidden or shown again: held pointers are cancelled; the page stops calling
  /// RunFrame and silences sound while hidden.
  void SetHidden(bool hidden);
  /// Sound unlocked by the first touch: from now on the page pulls the mixer.
  void StartSound(Engine& engine);
  /// Mixes `frames` stereo frames for the page's audio node; the buffer lives until the next
  /// call. Silence until StartSound.
  const float* MixAudio(int frames);

  /// "webgl" or "software".
  const char* RendererName() const { return gl_ ? "webgl" : "software"; }
  /// Milliseconds the last drawn frame took to draw (the draw list and the renderer).
  double LastDrawMilliseconds() const { return lastDrawMs_; }
  /// Draw even when the draw list has not changed (for measuring).
  void SetAlwaysDraw(bool always) { alwaysDraw_ = always; }

  /// While on, every frame WebGL draws is read back at once (the browser clears the drawing
  /// buffer after showing it), so that CompareRenderers sees what the screen shows. For tests.
  void KeepShownFrames(bool keep);

  /// How far the picture on screen is from SoftwareRenderer's picture of the same frame.
  struct Difference {
    double farShare = 0.0;  ///< share of pixels with a colour channel more than `levels` off
    int worst = 0;          ///< the largest difference of any channel, 0..255
    double mean = 0.0;      ///< mean absolute difference per colour channel, 0..255
  };
  /// Compares the frame WebGL drew last (kept by KeepShownFrames) with the software renderer's
  /// picture of the current frame. False on the software path, without a kept frame, or while the
  /// current frame differs from the one drawn last (it is drawn on the next animation frame).
  bool CompareRenderers(Engine& engine, int levels, Difference& out);

 private:
  void DrawSoftware(const DrawList& list);

  WebBackendConfig config_;
  WebInput input_;
  std::vector<PointerEvent> pending_;
  std::vector<KeyEvent> pendingKeys_;
  int width_ = 1, height_ = 1;
  double frameSeconds_ = 1.0 / 60.0;
  bool hidden_ = false;
  bool redraw_ = true;
  bool alwaysDraw_ = false;
  std::uint64_t lastHash_ = 0;
  std::uint64_t drawnChanges_ = 0;  // the scene's change count the canvas was last drawn from
  long presented_ = 0;
  double openedAtMs_ = 0.0;
  double lastDrawMs_ = 0.0;

  int context_ = 0;  // WebGL context handle; 0 on the software path
  std::unique_ptr<WebGlRenderer> gl_;
  bool keepShown_ = false;
  std::vector<std::uint8_t> shown_;  // the last frame WebGL drew, bottom row first
  std::uint64_t shownHash_ = 0;
  std::unique_ptr<SoftwareRenderer> software_;
  std::shared_ptr<AudioMixer> mixer_;
  bool soundStarted_ = false;
  std::vector<float> audio_;
};

}  // namespace engine
