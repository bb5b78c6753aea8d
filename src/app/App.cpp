#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/FramePacing.h"
#include "app/Frontend.h"
#include "app/Icon.h"
#include "app/InputEvents.h"
#include "app/RecordSession.h"
#include "app/ScriptVerbs.h"
#include "app/TraceHash.h"
#include "app/UiVerbs.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/automation/Automation.h"
#include "engine/automation/Script.h"
#include "engine/core/Clock.h"
#include "engine/core/FileLock.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SafeFile.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Font.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/Prefs.h"
#include "game/Game.h"
#include "game/services/Services.h"
#include "game/presentation/ShowFps.h"
#include "game/presentation/SoundAndAudioManager.h"

namespace app {
namespace {

using engine::Ticks;

constexpr Ticks kHeadlessFrame = engine::kTicksPerSecond / 60;

struct SdlGuard {
    bool ok = false;
    explicit SdlGuard(Uint32 flags) { ok = SDL_Init(flags) == 0; }
    ~SdlGuard() {
        if (!ok) return;
        // A sound device left open for a quick exit stays with its subsystem (see Audio).
        if (engine::Audio::deviceLeftOpen())
            SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
        else
            SDL_Quit();
    }
};

void ToggleFullScreen(SDL_Window* window) {
    bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop full screen scales the render to the screen; the screen's own mode is never switched.
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    engine::Screen::fullScreen = !full;
}

} // namespace

void HandleEvent(const SDL_Event& e, SDL_Window* window, PlaySession& session, engine::Script* script) {
    using engine::Input;
    using engine::Screen;
    // Pointer positions arrive in window pixels; the game measures in render pixels.
    auto toRender = [](float x, float y) {
        float sx = Screen::windowWidth > 0 ? static_cast<float>(Screen::width) / Screen::windowWidth : 1.0f;
        float sy =
            Screen::windowHeight > 0 ? static_cast<float>(Screen::height) / Screen::windowHeight : 1.0f;
        return engine::Vec2{x * sx, y * sy};
    };
    switch (e.type) {
    case SDL_QUIT:
        engine::Application::Quit();
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 ||
            (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
            session.Key(e.key.keysym.sym == SDLK_F11 ? "F11" : "Alt+Return");
            if (window) ToggleFullScreen(window);
        }
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) game::ShowFps::Toggle();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            session.WindowSize(e.window.data1, e.window.data2))
            Screen::ApplyWindowSize(e.window.data1, e.window.data2);
        // A match left alone pauses; coming back leaves it paused until the player resumes. Through
        // the script's `pause`, so a record keeps it; a replay pauses where its record says instead.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && script && !session.replaying())
            if (engine::Script::Verb* pause = script->FindVerb("pause")) {
                engine::ScriptPause ignored;
                pause->run({}, ignored);
            }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            session.Touch(PlayEvent::Kind::Down, 0,
                          toRender(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            session.Touch(PlayEvent::Kind::Move, 0,
                          toRender(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            session.Touch(PlayEvent::Kind::Up, 0,
                          toRender(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger ids from SDL are large and arbitrary; fold them into small ones from 1.
        int id = 1 + static_cast<int>(static_cast<uint64_t>(e.tfinger.fingerId) % 1000);
        engine::Vec2 p{e.tfinger.x * Screen::width, e.tfinger.y * Screen::height};
        session.Touch(e.type == SDL_FINGERDOWN     ? PlayEvent::Kind::Down
                      : e.type == SDL_FINGERMOTION ? PlayEvent::Kind::Move
                                                   : PlayEvent::Kind::Up,
                      id, p);
        break;
    }
    default:
        break;
    }
    session.InputEvent(e);
}

// The data directory is made 0700 where missing, and locked for the whole run: a second copy on
// the same directory would otherwise play too, and the last one to save would win. Returns the
// exit code to stop with, or 0 to go on; `readOnly` when the lock could not be taken for a reason
// that a second copy would meet too (a read-only directory, no locks on that file system), so this
// copy reads the saved values and writes nothing.
namespace {
int PrepareDataDir(const std::filesystem::path& dir, bool headless, engine::FileLock& lock, bool& readOnly) {
    auto stop = [&](int code, const std::string& message) {
        std::fprintf(stderr, "quiver: %s\n", message.c_str());
        if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quiver", message.c_str(), nullptr);
        return code;
    };
    std::string why;
    switch (engine::MakeDirectories(dir, 0700, &why)) {
    case engine::MakeDirResult::Ok:
        break;
    case engine::MakeDirResult::NotDirectory:
        std::fprintf(stderr, "quiver: the data directory %s cannot be used: %s\n", dir.c_str(), why.c_str());
        return 2;
    case engine::MakeDirResult::Failed:
        // As before: the store reports it and play goes on from memory, with nothing to lock.
        return 0;
    }
    switch (lock.Acquire(dir / "quiver.lock", &why)) {
    case engine::FileLock::Result::Locked:
        return 0;
    case engine::FileLock::Result::NotAFile:
        // Without the lock two copies would play on one file; the player can mend this in a moment.
        return stop(3, "cannot lock the data directory " + dir.string() + ": " + why +
                           ". Remove it, and Quiver makes a new one.");
    case engine::FileLock::Result::Failed:
        engine::LogWarning("cannot lock the data directory (" + why +
                           "); this copy plays from memory and saves nothing");
        readOnly = true;
        return 0;
    case engine::FileLock::Result::Busy:
        break;
    }
    return stop(3, "Quiver is already running with the data directory " + dir.string() + ".");
}

// A window's frame times (input to present, without the pacing sleep), for --verbose.
struct FrameTimes {
    static constexpr int64_t kKept = 1024;
    std::array<double, kKept> ms{};
    int64_t count = 0;
    void Add(double v) { ms[static_cast<size_t>(count++ % kKept)] = v; }
    double Median() const {
        std::array<double, kKept> sorted = ms;
        const auto n = static_cast<size_t>(std::min(count, kKept));
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n / 2),
                         sorted.begin() + static_cast<std::ptrdiff_t>(n));
        return sorted[n / 2];
    }
};

void AddFrontendVerbs(engine::Script& script) {
    script.AddVerb("screenshot", {1, 1, nullptr,
                                  [](const std::vector<std::string>& a, engine::ScriptPause&) -> std::string {
                                      GameFrontend* frontend = GameFrontend::current();
                                      engine::World* world = engine::World::current();
                                      if (!frontend || !world) return "screenshot: the game is not running";
                                      std::string error;
                                      return frontend->Screenshot(*world, a[0], error) ? "" : error;
                                  }});
}

} // namespace

namespace {

void ReportStop(const std::string& message) { std::fprintf(stderr, "quiver: %s\n", message.c_str()); }

// What a run settles before anything starts: the record to replay or write (which fixes the seed and
// date), and the script, checked against every verb, so a typo costs nothing. The exit code to stop
// with, or nothing to go on.
std::optional<int> PrepareRun(Options& options, PlaySession& session, engine::Script& script) {
    if (std::string error; !session.Begin(options, error)) {
        ReportStop(error);
        return 2;
    }
    engine::SetLogVerbose(options.verbose);
    if (options.seed) engine::Random::Seed(*options.seed);
    if (options.today) engine::Clock::SetToday(*options.today);
    game::ShowFps::shownAtStart = options.showFps;
    game::ConfigureServices(options.ads, !options.headless, options.offline);

    AddStandardVerbs(script);
    AddFrontendVerbs(script);
    AddUiVerbs(script);
    AddInputVerbs(script);
    game::AddScriptVerbs(script);
    if (std::string error; !session.AttachScript(script, error)) {
        ReportStop(error);
        return 2;
    }
    if (options.script && !script.Load(*options.script)) {
        ReportStop(script.error());
        return 1;
    }
    return std::nullopt;
}

std::optional<int> StartFontsAndSound(const Options& options) {
    std::string fontError;
    if (!engine::Fonts::Init(fontError)) {
        ReportStop(fontError);
        return 1;
    }
    // Without a sound card the game carries on silently (the audio layer logs one line). Headless
    // opens no device at all: sources still count what they would play.
    if (!options.headless) engine::Audio::Open(false);
    return std::nullopt;
}

void OpenSavedValues(const Options& options, PlaySession& session, const std::filesystem::path& dataDir,
                     bool readOnly, engine::Prefs& prefs) {
    // Headless frames come back to back: the store folds its WAL itself, as small as in a window.
    prefs.SetFoldOnCommit(options.headless);
    // A demo plays on a copy in memory: the computer's progress must not become the player's.
    if (options.demo || session.replayed())
        prefs.OpenInMemory();
    else if (readOnly)
        prefs.OpenReadOnly(dataDir);
    else
        prefs.Open(dataDir); // a failure is logged by the store; play goes on from memory
    session.StartPrefs(prefs);
    engine::PlayerPrefs::Install(&prefs);

    engine::Automation::SetSection("audio", [] {
        return nlohmann::json{{"open", engine::Audio::isOpen()},
                              {"driver", engine::Audio::driver()},
                              {"clipsSynthesised", engine::AudioClip::recipesRun()}};
    });
    engine::Automation::SetSection("prefs", [&prefs] {
        nlohmann::json j = nlohmann::json::object();
        for (auto& [key, value] : prefs.All()) std::visit([&](auto& v) { j[key] = v; }, value);
        return j;
    });
}

std::optional<int> OpenWindow(const Options& options, SDL_Window*& window) {
    if (options.headless) return std::nullopt;
    window = SDL_CreateWindow("Quiver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                              SDL_WINDOW_RESIZABLE);
    if (window) {
        SetWindowIcon(window);
        return std::nullopt;
    }
    ReportStop(std::string("cannot open a window: ") + SDL_GetError() + " (try --headless)");
    return 1;
}

bool UseSoftwarePath(const Options& options, SDL_Window* window, GlProbe& glProbe) {
    if (!window || options.renderer != RendererChoice::Auto) return options.renderer == RendererChoice::Software;
    const std::string gl = glProbe.Finish();
    engine::LogInfo("OpenGL renderer: " + (gl.empty() ? std::string("none") : gl));
    return IsSoftwareRasterizer(gl);
}

// The frame loop of one run, frame by frame (docs/ARCHITECTURE.md, "One frame").
class FrameLoop {
  public:
    FrameLoop(const Options& options, PlaySession& session, engine::Script& script, engine::World& world,
              GameFrontend& frontend, engine::Prefs& prefs, SDL_Window* window)
        : options_(options), session_(session), script_(script), world_(world), frontend_(frontend),
          prefs_(prefs), window_(window) {}

    // Before the first frame: what a replay feeds at frame 0, then the script's first lines.
    void Begin() {
        if (!Between())
            engine::Application::Quit();
        else if (!session_.replayed())
            scripted_ = options_.script.has_value();
        if (!AdvanceScript()) engine::Application::Quit();
    }

    // One frame, then what comes between it and the next; false when the run ends here.
    bool Frame() {
        if (options_.frames && frame_ >= *options_.frames) return false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e, window_, session_, &script_);
        if (engine::Application::quitRequested) return false;

        Simulate(session_.FrameLength(MeasuredFrameLength()));
        AfterFirstFrames();
        if (!Between() || !AdvanceScript()) return false;
        if (!options_.headless) pacing_.AfterFrame(frontend_, window_, last_, freq_);
        return true;
    }

    // The run's exit code, once the trace and the record are written.
    int Finish(TraceHash* trace) {
        // A failed run is still written down: reproducing it is what a record is for.
        std::string error;
        if (trace && !trace->Finish(error)) Fail(error);
        if (!session_.Finish(frame_, error)) Fail(error);
        if (window_ && frameTimes_.count > 0)
            engine::LogInfo("window frames: median " + std::to_string(frameTimes_.Median()) +
                            " ms over the last " +
                            std::to_string(std::min<int64_t>(frameTimes_.count, FrameTimes::kKept)) + " (" +
                            (frontend_.softwarePath() ? "software" : "gpu") + " path)");
        return exitCode_;
    }

  private:
    void Fail(const std::string& message) {
        ReportStop(message);
        if (exitCode_ == 0) exitCode_ = 1;
    }

    Ticks MeasuredFrameLength() {
        if (options_.headless) return kHeadlessFrame;
        Uint64 now = SDL_GetPerformanceCounter();
        double seconds = static_cast<double>(now - last_) / freq_;
        last_ = now;
        // A stall (dragging the window, a breakpoint) must not replay seconds of play.
        return frame_ == 0 ? kHeadlessFrame : engine::SecondsToTicks(std::min(seconds, 0.1));
    }

    void Simulate(Ticks dt) {
        engine::Input::BeginFrame();
        world_.BeginFrame(dt);
        world_.Simulate();
        frontend_.Draw(world_);
        world_.EndFrame();
        frontend_.Present();
        if (window_)
            frameTimes_.Add(static_cast<double>(SDL_GetPerformanceCounter() - last_) * 1000.0 / freq_);
        if (prefs_.HasPendingChanges()) prefs_.CommitFrame();
        // Once the first frame is out, the sounds are made on a worker (with a mixer open),
        // well before the game scene plays its first tune.
        if (frame_ == 0) game::SoundAndAudioManager::SharedBank();
        ++frame_;
    }

    void AfterFirstFrames() {
        // Controllers come after the first picture: scanning devices must not delay it. Those
        // already plugged in arrive as new ones.
        if (frame_ == 1 && !options_.headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (!sawGameFrame_ && world_.activeSceneName() == "game") {
            sawGameFrame_ = true;
            double ms = static_cast<double>(SDL_GetPerformanceCounter() - runStart_) * 1000.0 / freq_;
            engine::LogInfo("first game-scene frame: frame " + std::to_string(frame_) + ", " +
                            std::to_string(ms) + " ms after start");
        }
    }

    // Between frames a replay feeds what was fed there. Once it has played out, the script given
    // with it starts; without one a headless run ends and a window plays on live.
    bool Between() {
        if (!session_.Between(frame_)) {
            ReportStop(session_.error());
            exitCode_ = 1;
            return false;
        }
        if (!session_.TakeReplayEnd()) return true;
        if (window_) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            engine::Screen::ApplyWindowSize(w, h);
        }
        if (options_.script) scripted_ = true;
        return scripted_ || !options_.headless;
    }

    // The script's lines up to its next wait; false when it has run out or failed.
    bool AdvanceScript() {
        if (!scripted_ || script_.Advance()) return true;
        if (script_.failed()) {
            ReportStop(script_.error());
            exitCode_ = 1;
        }
        scripted_ = false;
        return false;
    }

    const Options& options_;
    PlaySession& session_;
    engine::Script& script_;
    engine::World& world_;
    GameFrontend& frontend_;
    engine::Prefs& prefs_;
    SDL_Window* window_;
    FrameTimes frameTimes_;
    FramePacing pacing_;
    bool scripted_ = false, sawGameFrame_ = false;
    int exitCode_ = 0;
    int64_t frame_ = 0;
    const double freq_ = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 runStart_ = SDL_GetPerformanceCounter();
    Uint64 last_ = runStart_;
};

// The world, its front end and the game, for as long as the frames run; the run's exit code.
int PlayFrames(const Options& options, PlaySession& session, engine::Script& script, engine::Prefs& prefs,
               SDL_Window* window, bool softwarePath) {
    engine::World world;
    engine::World::SetCurrent(&world);
    GameFrontend frontend(window, options.headless, softwarePath);
    session.StartScreen();
    TraceHash* trace = options.traceHash ? &world.Service<TraceHash>() : nullptr;
    // A trace that cannot be written is said at once, not after a long run.
    if (std::string error; trace && !trace->Open(*options.traceHash, error)) {
        ReportStop(error);
        return 2;
    }
    game::InstallGame(world);
    game::RequestAtLaunch({options.startCampaign, options.demo});
    engine::Automation::SetSection("scene", [&world] { return nlohmann::json(world.activeSceneName()); });
    world.LoadScene(0);

    FrameLoop loop(options, session, script, world, frontend, prefs, window);
    loop.Begin();
    while (!engine::Application::quitRequested && loop.Frame()) {
    }
    int exitCode = loop.Finish(trace);
    engine::Automation::RemoveSection("scene");
    return exitCode;
}

// What the run started, let go however it ends: normally, at an early stop, or by bad authored
// content throwing out of the game's start (which must not leave the fonts and the window behind).
struct ShutDownAtExit {
    SDL_Window*& window;
    engine::Prefs& prefs;
    ~ShutDownAtExit() {
        engine::Automation::RemoveSection("prefs");
        CloseGamepads();
        engine::Automation::RemoveSection("audio");
        if (window) SDL_DestroyWindow(window);
        engine::PlayerPrefs::Install(nullptr);
        prefs.Close();
        engine::Audio::CloseWithoutWaiting();
        engine::Fonts::Shutdown();
    }
};

} // namespace

int Run(const Options& given) {
    Options options = given;
    PlaySession session;
    engine::Script script;
    if (auto stop = PrepareRun(options, session, script)) return *stop;

    const std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataDir();
    engine::FileLock dataLock;
    bool readOnly = false;
    // A demo and a replay never touch the data directory (below).
    if (!options.demo && !session.replayed())
        if (int code = PrepareDataDir(dataDir, options.headless, dataLock, readOnly)) return code;
    engine::SetPrivateDirectory(dataDir);
    // A file-size limit (ulimit -f) fails a write with EFBIG, which the writers handle, instead of
    // killing the game.
    std::signal(SIGXFSZ, SIG_IGN);

    if (options.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Asked while the rest starts; it forks, so before SDL and any thread.
    GlProbe glProbe;
    if (!options.headless && options.renderer == RendererChoice::Auto) glProbe.Start();
    SdlGuard sdl(options.headless ? SDL_INIT_EVENTS | SDL_INIT_TIMER
                                  : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    if (!sdl.ok) {
        ReportStop(std::string("cannot start SDL: ") + SDL_GetError());
        return 1;
    }
    engine::Prefs prefs;
    SDL_Window* window = nullptr;
    if (auto stop = StartFontsAndSound(options)) return *stop;
    ShutDownAtExit shutDown{window, prefs};

    OpenSavedValues(options, session, dataDir, readOnly, prefs);
    if (auto stop = OpenWindow(options, window)) return *stop;
    const bool softwarePath = UseSoftwarePath(options, window, glProbe);
    return PlayFrames(options, session, script, prefs, window, softwarePath);
}

bool WriteDump(const std::filesystem::path& path, std::string& error) {
    return engine::WriteFileAtomic(path, engine::Automation::Snapshot().dump(2) + "\n", &error);
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    return engine::WriteFileAtomic(path, text, &error);
}

} // namespace app
