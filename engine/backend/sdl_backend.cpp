#include "engine/backend/sdl_backend.h"

#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_keys.h"
#include "engine/backend/sdl_renderer.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_changes.h"
#include "engine/ui/ui_tree.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
namespace {

// The display's refresh rate matches the frame rate the game wants, so vsync paces it exactly.
bool RefreshMatches(SDL_Window* window, int targetFrameRate) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0)
    return false;
  if (targetFrameRate <= 0) return true;
  return mode.refresh_rate >= targetFrameRate - 1 && mode.refresh_rate <= targetFrameRate + 1;
}

}  // namespace

SdlBackend::SdlBackend(BackendConfig config) : config_(std::move(config)) {}

SdlBackend::~SdlBackend() { Close(); }

double SdlBackend::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::Open(Engine& engine, std::string& error) {
  if (config_.renderer != "auto" && config_.renderer != "software" &&
      config_.renderer != "accelerated") {
    error = "unknown renderer '" + config_.renderer + "' (software, accelerated or auto)";
    return false;
  }
  // Touches arrive as finger events only, and the mouse as mouse events only; with SDL's
  // defaults each touch would also arrive as a made-up mouse click and be handled twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A click that focuses the window also counts: a child does not know about focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, engine.Config().title.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  videoInit_ = true;
  openedAt_ = Now();
  // Game controllers are welcome but not needed: without them the keys and touches still work.
  controllersInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

  // Hidden until its first frame with content is drawn, so it never shows a black or empty frame.
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ =
      SDL_CreateWindow(engine.Config().title.c_str(), SDL_WINDOWPOS_CENTERED,
                       SDL_WINDOWPOS_CENTERED, config_.windowWidth, config_.windowHeight, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 180);

  const int target = engine.Settings().targetFrameRate;
  const Uint32 vsync = RefreshMatches(window_, target) ? SDL_RENDERER_PRESENTVSYNC : 0;
  if (config_.renderer != "software") {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_ && config_.renderer == "accelerated") {
      error = std::string("no accelerated renderer: ") + SDL_GetError();
      Close();
      return false;
    }
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The software renderer cannot wait for the display; the pacer sleeps instead.
  vsync_ = !software && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  appliedFrameRate_ = target;
  // The software renderer draws into the window's surface; the drawer draws into it too.
  SDL_Window* window = window_;
  drawer_ = std::make_unique<SdlRenderer>(renderer_, software,
                                          [window] { return SDL_GetWindowSurface(window); });
  Texture::SetDecodeAhead(true);  // a window draws pictures: scenes may have theirs decoded ahead
#if defined(__GLIBC__)
  // Pictures decode on several threads at once. With glibc's pool per thread each pool keeps the
  // pixels freed into it apart from the others (8 MiB more at the peak of a played location at
  // 1920x1080); in one pool they are reused and given back together. A decoding thread allocates
  // a picture's pixels once, so the threads hardly wait for each other's allocations.
  mallopt(M_ARENA_MAX, 1);
#endif
  input_ = std::make_unique<SdlInput>();
  keys_ = std::make_unique<SdlKeys>();
  UpdateSizes(engine);
  ApplySettings(engine);

  audio_ = std::make_unique<SdlAudio>(engine);
  audio_->Open();

  char line[256];
  std::snprintf(line, sizeof line, "window: %dx%d pixels, renderer %s%s, video %s",
                engine.Settings().screenWidth, engine.Settings().screenHeight, info.name,
                vsync_ ? " with vsync" : "", SDL_GetCurrentVideoDriver());
  Log::Info(line);
  return true;
}

void SdlBackend::UpdateSizes(Engine& engine) {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (SDL_GetRendererOutputSize(renderer_, &dw, &dh) != 0 || dw <= 0 || dh <= 0) {
    dw = ww;
    dh = wh;
  }
  if (dw <= 0 || dh <= 0) return;  // minimised on some systems: keep the last layout
  if (dw != engine.Settings().screenWidth || dh != engine.Settings().screenHeight) redraw_ = true;
  engine.Settings().screenWidth = dw;
  engine.Settings().screenHeight = dh;
  input_->SetSizes(ww, wh, dw, dh);
}

void SdlBackend::ApplySettings(Engine& engine) {
  const ApplicationSettings& s = engine.Settings();
  if (s.sleepTimeout != appliedSleepTimeout_) {
    appliedSleepTimeout_ = s.sleepTimeout;
    if (s.sleepTimeout == -1) {
      SDL_DisableScreenSaver();
    } else {
      SDL_EnableScreenSaver();
    }
  }
  if (s.targetFrameRate != appliedFrameRate_) {
    appliedFrameRate_ = s.targetFrameRate;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) == 0) {
      const bool want = RefreshMatches(window_, s.targetFrameRate);
      vsync_ = SDL_RenderSetVSync(renderer_, want ? 1 : 0) == 0 && want;
    }
  }
}

void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& event) {
  if (input_->Translate(event, pending_)) return;
  if (keys_ && keys_->Translate(event, pendingKeys_)) return;
  if (audio_ && audio_->HandleEvent(event)) return;
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          // The release of a held button may go to another window and never reach us.
          input_->CancelAll(pending_);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          redraw_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      if (!background_) {
        background_ = true;
        input_->CancelAll(pending_);
        HoldSoundWhileUnseen();
        Log::Info("window: in the background; paused");
      }
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      if (background_) {
        background_ = false;
        redraw_ = true;
        HoldSoundWhileUnseen();
        Log::Info("window: back in the foreground");
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture of the renderer is gone; they are uploaded again on the next draw.
      drawer_->FreeAll();
      redraw_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
      redraw_ = true;
      break;
    default:
      break;
  }
  (void)engine;
}

bool SdlBackend::PumpEvents(Engine& engine) {
  if (!window_) return false;
  // One read of the system's events a frame; SDL_PollEvent would read them again for each event.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    HandleEvent(engine, event);
  UpdateSizes(engine);
  ApplySettings(engine);
  HoldSoundWhileUnseen();
  if (audio_) audio_->Update(Now());
  ForwardInput(engine);
  return !quit_;
}

void SdlBackend::ForwardInput(Engine& engine) {
  for (const PointerEvent& e : pending_) engine.Input().Push(e);
  pending_.clear();
  for (const KeyEvent& e : pendingKeys_) engine.Input().Push(e);
  pendingKeys_.clear();
}

bool SdlBackend::Visible() const {
  if (!shown_) return !background_;  // about to be shown: paced and heard as if it were
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0 && !background_;
}

void SdlBackend::HoldSoundWhileUnseen() {
  // A minimised or hidden window keeps quiet, as one in the background does.
  const bool hold = !Visible();
  if (hold == soundHeld_ || !audio_) return;
  soundHeld_ = hold;
  audio_->SetPaused(hold);
  Log::Info(hold ? "window: hidden; sound paused" : "window: shown; sound plays");
}

bool SdlBackend::Idle() const { return !focused_ || !Visible(); }

double SdlBackend::WaitForNextFrame(Engine& engine) {
  if (!window_) return 0.0;
  SDL_Event event;
  if (background_) {
    // Nothing steps while in the background; wait for the way back (or for the end).
    while (background_ && !quit_) {
      if (SDL_WaitEventTimeout(&event, 250)) HandleEvent(engine, event);
    }
    pacer_.Resync(Now());
    lastFrame_ = Now();
  }
  const int target = engine.Settings().targetFrameRate;
  double period = target > 0 ? 1.0 / target : 0.0;
  if (Idle()) period = 1.0 / kIdleFrameRate;
  const double sleep = pacer_.SleepBefore(Now(), period);
  // Whole milliseconds, rounded down: waking a little early is made up by the next due time.
  if (sleep >= 0.001) SDL_Delay(static_cast<Uint32>(sleep * 1000.0));

  const double now = Now();
  const double dt = lastFrame_ < 0.0 ? (period > 0.0 ? period : 1.0 / 60.0) : now - lastFrame_;
  lastFrame_ = now;
  return dt;
}

void SdlBackend::Present(Engine& engine) {
  ++frames_;
  if (!window_ || !Visible()) {
    redraw_ = true;  // what was on screen may be gone when the window comes back
    return;
  }
  // Nothing in the scene changed since the frame on screen was drawn: it still shows this frame.
  const std::uint64_t changes = SceneChanges::Count();
  const int width = engine.Settings().screenWidth, height = engine.Settings().screenHeight;
  if (!redraw_ && drawn_ && changes == drawnChanges_ && width == drawnWidth_ &&
      height == drawnHeight_)
    return;
  const DrawList list = BuildDrawList(engine);
  ++listsBuilt_;
  // While the first scene has nothing to show the window stays hidden; a game that shows
  // nothing for long still gets its window.
  if (!shown_ && list.quads.empty() && Now() - openedAt_ < kShowEmptyAfterSeconds) return;
  // The back buffer still shows the last frame presented unless something asked for a redraw.
  if (!drawer_->Draw(list, !redraw_)) return;
  // Read after building: building lays each canvas out for the screen before walking it, so the
  // changes that makes are in this list already.
  drawn_ = true;
  drawnChanges_ = SceneChanges::Count();
  drawnWidth_ = width;
  drawnHeight_ = height;
  if (!drawer_->LastFrameChanged()) return;
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  SDL_RenderPresent(renderer_);
  redraw_ = false;
  if (presented_++ == 0) {
    char line[96];
    std::snprintf(line, sizeof line, "window: first frame shown after %.3f s", Now() - openedAt_);
    Log::Info(line);
  }
  if (vsync_) pacer_.Resync(Now());
}

bool SdlBackend::Capture(const DrawList& list, std::vector<std::uint8_t>& rgba, int& width,
                         int& height) {
  if (!renderer_ || !drawer_->Draw(list)) return false;
  redraw_ = true;  // the back buffer now holds the capture, not the last presented frame
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) ==
         0;
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return {};
  return info.name;
}

long SdlBackend::FramesDrawnInPart() const { return drawer_ ? drawer_->PartFrames() : 0; }

bool SdlBackend::HasAudioDevice() const { return audio_ && audio_->HasDevice(); }

unsigned SdlBackend::AudioDeviceId() const { return audio_ ? audio_->DeviceId() : 0; }

void SdlBackend::Close() {
  if (window_) {
    Log::Info("window: presented " + std::to_string(presented_) + " of " + std::to_string(frames_) +
              " frames, " + std::to_string(FramesDrawnInPart()) + " of them drawn in part");
    Log::Info("window: " + std::to_string(listsBuilt_) + " draw lists built");
  }
  if (audio_) audio_->Close();
  audio_.reset();
  keys_.reset();    // controllers close before their subsystem
  drawer_.reset();  // textures go before their renderer
  Texture::SetDecodeAhead(false);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (controllersInit_) {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    controllersInit_ = false;
  }
  if (videoInit_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
    videoInit_ = false;
  }
}

std::unique_ptr<Backend> CreateSdlBackend(const BackendConfig& config) {
  return std::make_unique<SdlBackend>(config);
}

bool DisplayAvailable(std::string& why) {
#if defined(__linux__) || defined(__FreeBSD__)
  // A video driver asked for by name (tests draw off screen on purpose) is taken as it is.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 && *x11) || (wayland && *wayland)) return true;
  why =
      "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not set); "
      "run it on a desktop, or with --headless";
  return false;
#else
  (void)why;
  return true;
#endif
}

std::string SdlPrefPath(const std::string& folderName) {
  // On Linux this is $XDG_DATA_HOME/<folderName>, the same folder headless runs use by default.
  char* path = SDL_GetPrefPath("", folderName.c_str());
  if (!path) return {};
  std::string result(path);
  SDL_free(path);
  while (result.size() > 1 && (result.back() == '/' || result.back() == '\\')) result.pop_back();
  return result;
}

}  // namespace engine
