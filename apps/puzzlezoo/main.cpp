// puzzlezoo: picks a backend, sets up the engine's services, registers the scenes and runs the
// loop.
#include "options.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/wav_writer.h"
#include "engine/automation/screenshot.h"
#include "engine/automation/script_runner.h"
#include "engine/backend/headless_backend.h"
#include "engine/backend/main_loop.h"
#include "engine/backend/sdl_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs_store.h"
#include "engine/store/resource_store.h"

#include "game/app/loading_canvas.h"
#include "game/boot/boot.h"
#include "game/content/spoken_language.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A seed that differs from start to start: the wall clock's nanoseconds, mixed.
std::uint64_t SeedFromClock() {
  auto x = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // splitmix64's finaliser, so that starts a moment apart get unrelated seeds.
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  // Both multipliers are odd and each shift-xor can be undone, so the mix is one-to-one: two
  // different clock counts never give the same seed.
  return x ^ (x >> 31);
}

/// Writes warnings and errors (with `verbose`, every log line) to stdout and, when asked, every
/// line to a TSV file.
class LogOutput {
 public:
  // A file that cannot be opened is reported on stderr but does not stop the run; the console
  // output goes on without it.
  LogOutput(engine::Engine& engine, const std::string& tsvPath, bool verbose)
      : engine_(engine), verbose_(verbose) {
    if (!tsvPath.empty()) {
      tsv_.open(tsvPath, std::ios::trunc);
      if (!tsv_)
        std::fprintf(stderr, "puzzlezoo: cannot write the log file '%s'\n", tsvPath.c_str());
    }
    // Registered last, once the file is open. The sink holds this object's address, so the object
    // must stay in place until the destructor removes the sink.
    id_ = engine::Log::AddSink([this](const engine::LogRecord& r) { Write(r); });
  }
  ~LogOutput() { engine::Log::RemoveSink(id_); }

 private:
  void Write(const engine::LogRecord& r) {
    if (r.level != engine::LogLevel::Info) {
      std::printf("[%s] %s\n", std::string(engine::LogLevelName(r.level)).c_str(), r.text.c_str());
      std::fflush(stdout);
    } else if (verbose_) {
      std::printf("%s\n", r.text.c_str());
      std::fflush(stdout);
    }
    // With no file asked for, the stream was never opened but still tests true for the first
    // record; that write fails, sets the stream's error state, and later records skip this block.
    if (tsv_) {
      // The record is const, so a copy is changed. A tab or line break becomes a blank, which
      // keeps each record to one row of four columns.
      std::string text = r.text;
      for (char& c : text)
        if (c == '\t' || c == '\n') c = ' ';
      tsv_ << engine_.GetTime().FrameCount() << '\t' << engine_.GetTime().UnscaledTime() << '\t'
           << engine::LogLevelName(r.level) << '\t' << text << '\n';
      // Flushed per record, so the rows so far are in the file even if the process dies before the
      // destructor runs.
      tsv_.flush();
    }
  }

  engine::Engine& engine_;
  bool verbose_;
  std::ofstream tsv_;
  engine::Log::SinkId id_ = 0;
};

}  // namespace

// Works in stages: options, engine and log, folders and script, backend and boot, loop, then
// results and teardown. A refused request returns 2 and a window or sound file that cannot be made
// returns 1; after the loop, status collects what went wrong while the teardown still runs.
int main(int argc, char** argv) {
  std::string error;
  const auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "puzzlezoo: %s (puzzlezoo --help lists the options)\n",
                 engine::Printable(error).c_str());
    return 2;
  }
  // Tested only after the whole command line has parsed, so --help beside a bad option still
  // reports the error with status 2. With both --help and --version the help wins.
  if (options->help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
  if (options->version) {
    std::printf("%s", app::VersionText().c_str());
    return 0;
  }

  // Every start plays different boards unless a seed is given to repeat a game.
  const std::uint64_t seed = options->seedGiven ? options->seed : SeedFromClock();
  engine::Engine engine(game::GameEngineConfig(seed));
  // Created after the engine, so it is destroyed first and its sink never reads a dead engine, and
  // before the first Info line, so the seed reaches the log file.
  LogOutput logOutput(engine, options->logFile, options->verbose);
  engine::Log::Info("puzzlezoo: random seed " + std::to_string(seed) + " (--seed " +
                    std::to_string(seed) + " deals the same boards again)");

  // Settings and saves: the given folder, else the user's data folder (the window's per-user
  // preference folder when there is a window).
  std::filesystem::path dataDir = options->dataDir;
  if (dataDir.empty()) {
    const std::string& folderName = engine.Config().folderName;
    dataDir = options->headless ? engine::DefaultDataDir(folderName)
                                : std::filesystem::path(engine::SdlPrefPath(folderName));
    if (dataDir.empty()) dataDir = engine::DefaultDataDir(folderName);
  }
  const std::filesystem::path assetsDir = options->assetsDir.empty()
                                              ? engine::DefaultAssetsDir(engine.Config().folderName)
                                              : std::filesystem::path(options->assetsDir);
  if (!std::filesystem::is_directory(assetsDir)) {
    std::fprintf(stderr,
                 "puzzlezoo: the content folder '%s' does not exist (give one with --assets)\n",
                 engine::Printable(assetsDir.string()).c_str());
    return 2;
  }

  // Script errors are reported before anything runs.
  std::unique_ptr<engine::ScriptRunner> script;
  if (!options->script.empty()) {
    // Only loaded here; it is attached after boot has succeeded, just before the loop.
    script = engine::ScriptRunner::Load(options->script, error);
    if (!script) {
      std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
      return 2;
    }
  }

  engine::BackendConfig backendConfig{.windowWidth = options->windowWidth,
                                      .windowHeight = options->windowHeight,
                                      .fullscreen = options->fullscreen,
                                      .renderer = options->renderer,
                                      .fixedFps = options->fps};
  // The options' 1280x720 is the default of a window, not of the headless screen, so the headless
  // size is overridden only when --window was given.
  if (options->windowGiven) {
    backendConfig.headlessWidth = options->windowWidth;
    backendConfig.headlessHeight = options->windowHeight;
  }
  // The headless test comes first, so such a run never asks for a display.
  if (!options->headless && !engine::DisplayAvailable(error)) {
    std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<engine::Backend> backend =
      options->headless ? std::make_unique<engine::HeadlessBackend>(backendConfig)
                        : engine::CreateSdlBackend(backendConfig);
  game::BootOptions boot;
  boot.dataDir = dataDir;
  boot.assetsDir = assetsDir;
  boot.firstScene = options->scene;
  boot.language = options->language;
  boot.systemLanguages = {
      game::SpokenLanguage::DesktopLocale([](const char* name) { return std::getenv(name); })};
  switch (game::Boot(engine, *backend, boot, error)) {
    case game::BootResult::Started:
      break;
    case game::BootResult::UnknownScene:
      std::fprintf(stderr, "puzzlezoo: %s (puzzlezoo --help lists the options)\n", error.c_str());
      return 2;
    case game::BootResult::BackendFailed:
      std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
      return 1;
  }
  // A window backend installs the mixer it feeds its device from; headless sound advances with
  // the clock.
  std::unique_ptr<engine::WavWriter> soundFile;
  if (backend->Headless()) {
    auto mixer = engine::AudioMixer::Install(engine, false);
    if (!options->audioOut.empty()) {
      soundFile = engine::WavWriter::Create(options->audioOut, error);
      if (!soundFile) {
        std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
        return 1;
      }
      // The callback keeps a bare pointer to the writer, which soundFile owns, so it has to be
      // detached before the writer is closed or freed.
      mixer->SetHeadlessOutput([file = soundFile.get()](const float* mix,
                                                        const engine::AudioMixer::KindOutputs&,
                                                        int frames) { file->Write(mix, frames); });
    }
  }

  if (script) script->Attach(engine);
  engine::MainLoopOptions loop{.quitAfterSeconds = options->seconds, .stop = {}, .frameDone = {}};
  if (script) loop.stop = [&script] { return script->Finished(); };
  std::ofstream frameTimes;
  if (!options->frameTimesFile.empty()) {
    frameTimes.open(options->frameTimesFile, std::ios::trunc);
    if (!frameTimes)
      std::fprintf(stderr, "puzzlezoo: cannot write the frame times '%s'\n",
                   options->frameTimesFile.c_str());
    // The process's CPU time (every thread) since the last frame, beside the frame's wall time:
    // a loaded machine stretches the one, hardly the other.
    double lastCpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    // Gets the frame's work in seconds and writes milliseconds: 0.0042 becomes 4.2. lastCpu is
    // captured by value and the lambda is mutable, so it carries its own running mark from frame
    // to frame; the first row's CPU time counts from the setup above.
    loop.frameDone = [&engine, &frameTimes, lastCpu](double work) mutable {
      const game::LoadingCanvas* curtain = game::LoadingCanvas::Instance();
      const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
      // The last column may exceed the work time: two threads busy for 5 ms each add up to 10.
      frameTimes << engine.GetTime().FrameCount() << '\t' << engine.GetTime().UnscaledTime() << '\t'
                 << work * 1000.0 << '\t' << engine.Scenes().ActiveSceneName() << '\t'
                 << (curtain && curtain->OnScreen() ? 1 : 0) << '\t' << (cpu - lastCpu) * 1000.0
                 << '\n';
      lastCpu = cpu;
    };
  }
  const long frames = engine::RunMainLoop(engine, *backend, loop);
  engine::Log::Info("puzzlezoo: ran " + std::to_string(frames) + " frames");
  int status = 0;
  if (!options->screenshot.empty() && !engine::SaveScreenshot(engine, options->screenshot)) {
    std::fprintf(stderr, "puzzlezoo: could not write the screenshot '%s'\n",
                 options->screenshot.c_str());
    status = 1;
  }
  if (soundFile) {
    // An empty function detaches the callback first, so no block of sound can reach the writer
    // after Close.
    engine::AudioMixer::Of(engine).SetHeadlessOutput({});
    if (!soundFile->Close(error)) {
      std::fprintf(stderr, "puzzlezoo: %s\n", error.c_str());
      status = 1;
    }
  }
  // The script's result wins: its nonzero code replaces a 1 set above, while a script that passed
  // leaves that 1 in place.
  if (script && script->ExitCode() != 0) status = script->ExitCode();
  engine.Shutdown();
  backend->Close();
  return status;
}
