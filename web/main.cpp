// The game in the browser: the page (web/shell/game.js) mounts the saved data folder at /data,
// writes the content packages under /assets and then calls these functions. The page's
// animation-frame callback drives the loop through pz_frame; nothing here blocks.
#include "engine/automation/object_path.h"
#include "engine/backend/web/web_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/store/content_packages.h"
#include "engine/store/prefs_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

#include "game/app/loading_canvas.h"
#include "game/boot/boot.h"
#include "game/constants/app_constants.h"
#include "game/content/spoken_language.h"
#include "game/worldmap/world_map_controller.h"

#include <cstdio>
#include <emscripten.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kAssetsDir = "/assets";

struct Game {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::WebBackend> backend;
  engine::Log::SinkId sink = 0;
  engine::ContentPackages* content = nullptr;  // the packages written under /assets
  std::string waitingFor;                      // what a held scene load waits for
  std::string language;                        // the spoken language whose packages were asked for
};

Game* running = nullptr;

// Copies the data folder to the browser's storage (the page queues overlapping requests).
EM_JS(void, PersistDataFolder, (), {
  if (Module.pzPersist) Module.pzPersist();
});

// Asks the page to fetch this content package at once.
EM_JS(void, AskForContent, (const char* name), {
  if (Module.pzWant) Module.pzWant(UTF8ToString(name));
});

// The content packages (web/build_site.py) a scene needs besides the shared one, which is in
// before the first frame: the main menu the title in the spoken language, the world map its
// pictures and the selected location, a game board also the boards' own files and the
// language's voices.
std::vector<std::string> ContentFor(const std::string& scene, const std::string& language) {
  if (scene.empty()) return {};
  if (scene == "Main_Menu") return {"title-" + language};
  const std::string location = engine::Prefs().GetString(
      game::WorldMapController::SelectedLocationKey, game::AppConstants::DefaultWorldMap);
  if (scene == "World_Map") return {"map", location};
  return {"map", "play", game::WorldMapController::SelectedWorldMap(), location,
          "voices-" + language};
}

// Runs after the frame's updates, before a requested scene load happens. A scene that needs
// content which has not arrived yet waits for it behind the curtain, the old scene running on,
// and the page is asked to fetch it at once. A language chosen during the run (the grown-ups'
// corner) has its packages asked for at once.
void HoldLoadsForContent(Game& g) {
  const std::string& language = game::SpokenLanguage::Current();
  if (language != g.language) {
    // The page fetches the first language's packages on its own, in their turn.
    if (!g.language.empty())
      for (const char* kind : {"title-", "voices-"}) g.content->Want(kind + language);
    g.language = language;
  }
  engine::SceneManager& scenes = g.engine->Scenes();
  const std::string pending = scenes.PendingSceneName();
  std::string missing;
  for (const std::string& name : ContentFor(pending, language)) {
    if (g.content->Has(name)) continue;
    missing = name;
    break;
  }
  scenes.SetLoadsHeld(!missing.empty());
  if (!missing.empty() && g.waitingFor != missing) {
    engine::Log::Info("web: " + pending + " waits for the content of " + missing);
    g.content->Want(missing);
    // The main menu opens the map at once: the curtain shows that the tap was heard. The new
    // scene's curtain closer opens it again.
    game::LoadingCanvas* curtain = game::LoadingCanvas::Instance();
    if (curtain && !curtain->OnScreen()) {
      curtain->Open();
      curtain->PlayOpenAnim();
    }
  }
  g.waitingFor = missing;
}

void PrintLog(const engine::LogRecord& r) {
  if (r.level == engine::LogLevel::Info) {
    std::printf("%s\n", r.text.c_str());
  } else {
    std::printf("[%s] %s\n", std::string(engine::LogLevelName(r.level)).c_str(), r.text.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

extern "C" {

/// Builds the engine on a canvas of `width` x `height` pixels and loads `scene` (the game's first
/// scene when empty or unknown), speaking `language` (the page's pick of the browser's languages)
/// unless the settings hold another; false when it was started already or could not start (one
/// error line on the console says why).
EMSCRIPTEN_KEEPALIVE int pz_start(int width, int height, int forceSoftware, unsigned seed,
                                  const char* scene, const char* language) {
  if (running) return 0;
  running = new Game;
  running->engine = std::make_unique<engine::Engine>(game::GameEngineConfig(seed));
  engine::Engine& engine = *running->engine;
  running->sink = engine::Log::AddSink(PrintLog);
  running->content = &engine.Provide(std::make_shared<engine::ContentPackages>(
      [](const std::string& name) { AskForContent(name.c_str()); }));

  running->backend = std::make_unique<engine::WebBackend>(engine::WebBackendConfig{
      .canvas = "#game", .forceSoftware = forceSoftware != 0, .width = width, .height = height});
  game::BootOptions boot;
  boot.dataDir = kDataDir;
  boot.assetsDir = kAssetsDir;
  boot.firstScene = scene ? scene : "";
  boot.unknownSceneStartsFirstScene = true;
  if (language && *language) boot.systemLanguages = {language};
  // Right after the file is written, not on a timer: a tab closed after an unlock keeps it.
  boot.prefsOpened = [](engine::PrefsStore& prefs) { prefs.SetAfterSave(PersistDataFolder); };
  boot.beforeFirstScene = [](engine::Engine& e) {
    e.AddFrameHook(engine::FramePhase::Late, [] { HoldLoadsForContent(*running); });
  };
  std::string error;
  if (game::Boot(engine, *running->backend, boot, error) != game::BootResult::Started) {
    std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
    engine::Log::RemoveSink(running->sink);
    delete running;
    running = nullptr;
    return 0;
  }
  return 1;
}

/// Runs one frame that lasted `seconds`.
EMSCRIPTEN_KEEPALIVE void pz_frame(double seconds) {
  if (running) running->backend->RunFrame(*running->engine, seconds);
}

/// The page has written the content package `name` ("shared", "map", "play" or a location id)
/// under /assets.
EMSCRIPTEN_KEEPALIVE void pz_content_ready(const char* name) {
  if (running && name) running->content->Arrived(name);
}

EMSCRIPTEN_KEEPALIVE void pz_resize(int width, int height) {
  if (running) running->backend->Resize(width, height);
}

/// One pointer event: phase 0 down, 1 move, 2 up, 3 cancel; canvas pixels from the top-left.
EMSCRIPTEN_KEEPALIVE void pz_pointer(int browserId, int touch, int phase, float x, float y) {
  if (!running || phase < 0 || phase > 3) return;
  running->backend->Pointer(browserId, touch != 0, static_cast<engine::WebInput::Phase>(phase), x,
                            y);
}

/// One key: 0 Left, 1 Right, 2 Up, 3 Down, 4 Tab, 5 Shift+Tab, 6 Space, 7 Enter, 8 Escape.
EMSCRIPTEN_KEEPALIVE void pz_key(int key, int down) {
  if (!running || key < 0 || key > static_cast<int>(engine::Key::Escape)) return;
  running->backend->KeyChanged(static_cast<engine::Key>(key), down != 0);
}

/// The system's reduced-motion preference, as the page's media query sees it.
EMSCRIPTEN_KEEPALIVE void pz_reduced_motion(int on) {
  if (running) running->engine->Settings().systemReducedMotion = on != 0;
}

EMSCRIPTEN_KEEPALIVE void pz_hidden(int hidden) {
  if (running) running->backend->SetHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void pz_sound_on() {
  if (running) running->backend->StartSound(*running->engine);
}

/// `frames` interleaved stereo float frames of the game's sound.
EMSCRIPTEN_KEEPALIVE const float* pz_mix(int frames) {
  return running ? running->backend->MixAudio(frames) : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* pz_renderer() {
  return running ? running->backend->RendererName() : "";
}

/// Milliseconds the last drawn frame took to draw; with `always` set every frame is drawn, changed
/// or not (for measuring).
EMSCRIPTEN_KEEPALIVE double pz_draw_ms(int always) {
  if (!running) return 0.0;
  running->backend->SetAlwaysDraw(always != 0);
  return running->backend->LastDrawMilliseconds();
}

/// For the renderer test: keep (1) or stop keeping (0) a copy of every frame WebGL draws.
EMSCRIPTEN_KEEPALIVE void pz_keep_shown_frames(int keep) {
  if (running) running->backend->KeepShownFrames(keep != 0);
}

/// The frame on screen against the software renderer's picture of it, as "far worst mean" (see
/// WebBackend::Difference, pixels more than `levels` off); empty when it cannot be compared now.
EMSCRIPTEN_KEEPALIVE const char* pz_compare_renderers(int levels) {
  static std::string answer;
  answer.clear();
  engine::WebBackend::Difference d;
  if (running && running->backend->CompareRenderers(*running->engine, levels, d)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f %d %.3f", d.farShare, d.worst, d.mean);
    answer = text;
  }
  return answer.c_str();
}

/// For tests driving the page: the centre of the object at `path` (docs/automation.md) in canvas
/// pixels from the top-left, and whether it is active, as "x y active"; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* pz_object(const char* path) {
  static std::string answer;
  answer.clear();
  if (!running) return answer.c_str();
  std::string error;
  const auto parsed = engine::ObjectPath::Parse(path, error);
  if (!parsed) return answer.c_str();
  engine::SceneObject* o = parsed->Find(*running->engine);
  if (!o) return answer.c_str();
  for (engine::Canvas* c : engine::CollectCanvases(*running->engine)) c->ApplyScreen();
  const auto corners = o->GetTransform().WorldCorners();
  const engine::Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  const float height = static_cast<float>(running->engine->Settings().screenHeight);
  char text[64];
  std::snprintf(text, sizeof text, "%.1f %.1f %d", centre.x, height - centre.y,
                o->ActiveInTree() ? 1 : 0);
  answer = text;
  return answer.c_str();
}

}  // extern "C"
