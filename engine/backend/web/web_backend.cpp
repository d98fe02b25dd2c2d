/*
 * Runs the engine on a web page's canvas, drawing with WebGL when a context and its renderer can
 * be set up and otherwise in software through a 2D canvas. Open() picks the renderer and must come
 * before frames are run. Pointer input is translated into a queue as it arrives, and RunFrame()
 * hands the queues to the engine, steps it and presents the result. Present() skips drawing when
 * neither the scene's change count nor the draw list's hash has moved, unless a redraw was asked
 * for. While the page is hidden, frames stop and the mixed audio is silence.
 */
#include "engine/backend/web/web_backend.h"

#include "engine/audio/audio_mixer.h"
#include "engine/backend/draw_list_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/ui/ui_tree.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {

namespace {

// Puts straight-alpha RGBA pixels on the canvas (the software path).
EM_JS(void, PutCanvasPixels, (const char* selector, const void* rgba, int width, int height), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return;
  if (!canvas.pzContext) canvas.pzContext = canvas.getContext("2d");
  const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.pzContext.putImageData(new ImageData(pixels, width, height), 0, 0);
});

}  // namespace

WebBackend::~WebBackend() { Close(); }

bool WebBackend::Open(Engine& engine, std::string& error) {
  openedAtMs_ = emscripten_get_now();
  Resize(config_.width, config_.height);
  if (!config_.forceSoftware) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    attributes.majorVersion = 1;
    context_ = static_cast<int>(emscripten_webgl_create_context(config_.canvas, &attributes));
    // Emscripten returns a positive handle on success and zero or a negative error otherwise, so
    // only positive values count as a context here and in Close().
    if (context_ > 0 &&
        emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS) {
      gl_ = std::make_unique<WebGlRenderer>();
      std::string glError;
      if (!gl_->Init(glError)) {
        Log::Warning("web: WebGL unusable (" + glError + "); drawing in software");
        gl_.reset();
      }
    } else {
      Log::Warning("web: no WebGL here; drawing in software");
    }
    // Reached when making the context current failed as well as when the renderer's setup did.
    // Zeroing the handle keeps Close() from destroying it a second time.
    if (!gl_ && context_ > 0) {
      emscripten_webgl_destroy_context(context_);
      context_ = 0;
    }
  }
  // One thread in the browser: the rows are drawn on the main thread.
  if (!gl_) software_ = std::make_unique<SoftwareRenderer>(1);
  // Until the first touch unlocks sound, voices advance with the clock as they do headless.
  mixer_ = AudioMixer::Install(engine, false);
  engine.Settings().screenWidth = width_;
  engine.Settings().screenHeight = height_;
  char line[96];
  std::snprintf(line, sizeof line, "web: %dx%d pixels, renderer %s", width_, height_,
                RendererName());
  Log::Info(line);
  (void)error;
  return true;
}

void WebBackend::Resize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared before the new size is stored. Sizes are clamped first, so going from 0 to 1 asks for
  // no redraw.
  if (width != width_ || height != height_) redraw_ = true;
  width_ = width;
  height_ = height;
  input_.SetHeight(height);
}

bool WebBackend::PumpEvents(Engine& engine) {
  engine.Settings().screenWidth = width_;
  engine.Settings().screenHeight = height_;
  for (const PointerEvent& e : pending_) engine.Input().Push(e);
  pending_.clear();
  for (const KeyEvent& e : pendingKeys_) engine.Input().Push(e);
  pendingKeys_.clear();
  return true;
}

// Queued input reaches the engine before it steps, so a touch acts in the frame that follows it.
// While hidden the queues are left as they are.
void WebBackend::RunFrame(Engine& engine, double seconds) {
  if (hidden_) return;
  frameSeconds_ = seconds;
  PumpEvents(engine);
  engine.Frame(WaitForNextFrame(engine));
  Present(engine);
}

void WebBackend::Pointer(int browserId, bool touch, WebInput::Phase phase, float x, float y) {
  input_.Translate(browserId, touch, phase, x, y, pending_);
}

void WebBackend::SetHidden(bool hidden) {
  // Cancels are queued only on the change to hidden. They stay in the queue until frames run
  // again, as RunFrame() returns early until then.
  if (hidden && !hidden_) input_.CancelAll(pending_);
  if (!hidden) redraw_ = true;  // the browser may have dropped what was on the canvas
  hidden_ = hidden;
}

void WebBackend::StartSound(Engine& engine) {
  if (soundStarted_) return;
  soundStarted_ = true;
  mixer_ = AudioMixer::Install(engine, true);
  Log::Info("web: sound on");
}

// Returns interleaved stereo, two floats per frame: 512 frames give 1024 floats. The buffer is
// zeroed first, so there is silence whenever the mixer is not run. The pointer holds only until
// the next call, which refills the same buffer.
const float* WebBackend::MixAudio(int frames) {
  frames = std::clamp(frames, 0, 16384);
  audio_.assign(static_cast<std::size_t>(frames) * 2, 0.f);
  if (soundStarted_ && mixer_ && !hidden_) mixer_->Mix(audio_.data(), frames);
  return audio_.data();
}

void WebBackend::Present(Engine& engine) {
  if (hidden_) return;
  // Nothing in the scene changed since the frame on the canvas was drawn: it still shows this
  // frame, so its list is not even built (a resize asks for a redraw).
  const std::uint64_t changes = SceneChanges::Count();
  if (!redraw_ && !alwaysDraw_ && presented_ > 0 && changes == drawnChanges_) return;
  const double start = emscripten_get_now();
  DrawList list = BuildDrawList(engine);
  list.width = width_;
  list.height = height_;
  const std::uint64_t hash = HashDrawList(list);
  // Read after building: building lays each canvas out for the screen before walking it, so the
  // changes that makes are in this list already.
  drawnChanges_ = SceneChanges::Count();
  // The change count can move without altering the picture. The new count is already stored, so
  // the next unchanged frame stops at the cheaper check above.
  if (!redraw_ && !alwaysDraw_ && hash == lastHash_) return;
  if (gl_) {
    gl_->Draw(list);
    if (keepShown_) {
      // Read back in the same task, before the browser takes the drawing buffer away.
      shown_.resize(static_cast<std::size_t>(width_) * height_ * 4);
      glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, shown_.data());
      shownHash_ = hash;
    }
  } else {
    DrawSoftware(list);
  }
  lastHash_ = hash;
  redraw_ = false;
  lastDrawMs_ = emscripten_get_now() - start;
  if (presented_++ == 0) {
    char line[96];
    std::snprintf(line, sizeof line, "web: first frame shown after %.3f s",
                  (emscripten_get_now() - openedAtMs_) / 1000.0);
    Log::Info(line);
  }
}

void WebBackend::DrawSoftware(const DrawList& list) {
  // The image must stay alive through the next call, which views its pixels in the module's
  // memory; putImageData copies them before returning.
  const RgbaImage image = software_->Render(list);
  PutCanvasPixels(config_.canvas, image.rgba.data(), image.width, image.height);
}

void WebBackend::KeepShownFrames(bool keep) {
  keepShown_ = keep;
  if (!keep) shown_.clear();
  // Forces a draw even if the scene stands still, so that a kept frame exists to compare.
  redraw_ = true;
}

bool WebBackend::CompareRenderers(Engine& engine, int levels, Difference& out) {
  if (!gl_ || shown_.empty()) return false;
  DrawList list = BuildDrawList(engine);
  list.width = width_;
  list.height = height_;
  // The software picture is comparable only if the scene still gives the list that was read back;
  // otherwise `out` is left untouched.
  if (HashDrawList(list) != shownHash_) return false;
  SoftwareRenderer reference(1);
  const RgbaImage cpu = reference.Render(list);
  double sum = 0.0;
  std::size_t far = 0;
  int worst = 0;
  for (int y = 0; y < height_; ++y) {
    // glReadPixels stores the bottom row first, while the software image starts at the top: at
    // height 4, y = 0 reads row 3.
    const std::uint8_t* g = shown_.data() + static_cast<std::size_t>(height_ - 1 - y) * width_ * 4;
    const std::uint8_t* c = cpu.rgba.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_ * 4; x += 4) {
      int pixelWorst = 0;
      for (int k = 0; k < 3; ++k) {
        const int d = std::abs(int{g[x + k]} - int{c[x + k]});
        sum += d;
        pixelWorst = std::max(pixelWorst, d);
      }
      // A pixel counts once, by its worst colour channel. With levels = 2, differences of 1, 2 and
      // 3 make it far and add 6 to the sum.
      if (pixelWorst > levels) ++far;
      worst = std::max(worst, pixelWorst);
    }
  }
  const double pixels = static_cast<double>(width_) * height_;
  out.farShare = static_cast<double>(far) / pixels;
  out.worst = worst;
  out.mean = sum / (pixels * 3.0);
  return true;
}

void WebBackend::Close() {
  // The renderer goes first, while its context still exists.
  gl_.reset();
  if (context_ > 0) {
    emscripten_webgl_destroy_context(context_);
    context_ = 0;
  }
  software_.reset();
}

}  // namespace engine
