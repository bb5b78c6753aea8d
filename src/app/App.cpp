#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/FramePacing.h"
#include "app/Frontend.h"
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
// exit code to stop with, or 0 to go on.
namespace {
int PrepareDataDir(const std::filesystem::path& dir, bool headless, engine::FileLock& lock) {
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
    case engine::FileLock::Result::Failed:
        engine::LogWarning("cannot lock the data directory (" + why + "); another copy could use it too");
        return 0;
    case engine::FileLock::Result::Busy:
        break;
    }
    const std::string message = "Quiver is already running with the data directory " + dir.string() + ".";
    std::fprintf(stderr, "quiver: %s\n", message.c_str());
    if (!headless) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Quiver", message.c_str(), nullptr);
    return 3;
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

int Run(const Options& given) {
    // A replay takes its start from the record; a recording fixes the seed and date it plays with.
    Options options = given;
    PlaySession session;
    if (std::string error; !session.Begin(options, error)) {
        std::fprintf(stderr, "quiver: %s\n", error.c_str());
        return 2;
    }
    engine::SetLogVerbose(options.verbose);
    if (options.seed) engine::Random::Seed(*options.seed);
    if (options.today) engine::Clock::SetToday(*options.today);
    game::ShowFps::shownAtStart = options.showFps;
    game::ConfigureServices(options.ads, !options.headless);

    // The script is checked before anything starts, so a typo costs nothing.
    engine::Script script;
    AddStandardVerbs(script);
    AddFrontendVerbs(script);
    AddUiVerbs(script);
    AddInputVerbs(script);
    game::AddScriptVerbs(script);
    if (std::string error; !session.AttachScript(script, error)) {
        std::fprintf(stderr, "quiver: %s\n", error.c_str());
        return 2;
    }
    if (options.script && !script.Load(*options.script)) {
        std::fprintf(stderr, "quiver: %s\n", script.error().c_str());
        return 1;
    }

    std::filesystem::path dataDir = options.dataDir ? *options.dataDir : DefaultDataDir();
    engine::FileLock dataLock;
    // A demo and a replay never touch the data directory (below).
    if (!options.demo && !session.replayed()) {
        if (int code = PrepareDataDir(dataDir, options.headless, dataLock)) return code;
    }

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
        std::fprintf(stderr, "quiver: cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }

    std::string fontError;
    if (!engine::Fonts::Init(fontError)) {
        std::fprintf(stderr, "quiver: %s\n", fontError.c_str());
        return 1;
    }
    // Without a sound card the game carries on silently (the audio layer logs one line). Headless
    // opens no device at all: sources still count what they would play.
    if (!options.headless) engine::Audio::Open(false);

    engine::Prefs prefs;
    // A demo plays on a copy in memory: the computer's progress must not become the player's.
    if (options.demo || session.replayed())
        prefs.OpenInMemory();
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

    SDL_Window* window = nullptr;
    if (!options.headless) {
        window = SDL_CreateWindow("Quiver", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                  SDL_WINDOW_RESIZABLE);
        if (!window) {
            std::fprintf(stderr, "quiver: cannot open a window: %s (try --headless)\n", SDL_GetError());
            return 1;
        }
    }

    bool softwarePath = options.renderer == RendererChoice::Software;
    if (window && options.renderer == RendererChoice::Auto) {
        const std::string gl = glProbe.Finish();
        softwarePath = IsSoftwareRasterizer(gl);
        engine::LogInfo("OpenGL renderer: " + (gl.empty() ? std::string("none") : gl));
    }

    int exitCode = 0;
    {
        engine::World world;
        engine::World::SetCurrent(&world);
        GameFrontend frontend(window, options.headless, softwarePath);
        session.StartScreen();
        TraceHash* trace = options.traceHash ? &world.Service<TraceHash>() : nullptr;
        game::InstallGame(world);
        game::RequestAtLaunch({options.startCampaign, options.demo});
        engine::Automation::SetSection("scene", [&world] { return nlohmann::json(world.activeSceneName()); });
        world.LoadScene(0);

        FrameTimes frameTimes;
        FramePacing pacing;
        bool scripted = false;
        bool sawGameFrame = false;
        const Uint64 runStart = SDL_GetPerformanceCounter();
        int64_t frame = 0;
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        // Between frames a replay feeds what was fed there. Once it has played out, the script given
        // with it starts; without one a headless run ends and a window plays on live.
        auto between = [&]() -> bool {
            if (!session.Between(frame)) {
                std::fprintf(stderr, "quiver: %s\n", session.error().c_str());
                exitCode = 1;
                return false;
            }
            if (!session.TakeReplayEnd()) return true;
            if (window) {
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                engine::Screen::ApplyWindowSize(w, h);
            }
            if (options.script) scripted = true;
            return scripted || !options.headless;
        };
        if (!between())
            engine::Application::Quit();
        else if (!session.replayed())
            scripted = options.script.has_value();
        if (scripted && !script.Advance()) {
            if (script.failed()) {
                std::fprintf(stderr, "quiver: %s\n", script.error().c_str());
                exitCode = 1;
            }
            scripted = false;
            engine::Application::Quit();
        }
        while (!engine::Application::quitRequested) {
            if (options.frames && frame >= *options.frames) break;
            SDL_Event e;
            while (SDL_PollEvent(&e)) HandleEvent(e, window, session, &script);
            if (engine::Application::quitRequested) break;

            Ticks dt = kHeadlessFrame;
            if (!options.headless) {
                Uint64 now = SDL_GetPerformanceCounter();
                double seconds = static_cast<double>(now - last) / freq;
                last = now;
                // A stall (dragging the window, a breakpoint) must not replay seconds of play.
                dt = engine::SecondsToTicks(std::min(seconds, 0.1));
                if (frame == 0) dt = kHeadlessFrame;
            }
            dt = session.FrameLength(dt);

            engine::Input::BeginFrame();
            world.BeginFrame(dt);
            world.Simulate();
            frontend.Draw(world);
            world.EndFrame();
            frontend.Present();
            if (window)
                frameTimes.Add(static_cast<double>(SDL_GetPerformanceCounter() - last) * 1000.0 / freq);
            if (prefs.HasPendingChanges()) prefs.Commit();
            // Once the first frame is out, the sounds are made on a worker (with a mixer open),
            // well before the game scene plays its first tune.
            if (frame == 0) game::SoundAndAudioManager::SharedBank();
            ++frame;
            // Controllers come after the first picture: scanning devices must not delay it. Those
            // already plugged in arrive as new ones.
            if (frame == 1 && !options.headless) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
            if (!sawGameFrame && world.activeSceneName() == "game") {
                sawGameFrame = true;
                double ms = static_cast<double>(SDL_GetPerformanceCounter() - runStart) * 1000.0 / freq;
                engine::LogInfo("first game-scene frame: frame " + std::to_string(frame) + ", " +
                                std::to_string(ms) + " ms after start");
            }

            if (!between()) break;
            if (scripted && !script.Advance()) {
                if (script.failed()) {
                    std::fprintf(stderr, "quiver: %s\n", script.error().c_str());
                    exitCode = 1;
                }
                break;
            }
            if (!options.headless) pacing.AfterFrame(frontend, window, last, freq);
        }
        // A failed run is still written down: reproducing it is what a record is for.
        std::string error;
        if (trace && !trace->Write(*options.traceHash, error)) {
            std::fprintf(stderr, "quiver: %s\n", error.c_str());
            if (exitCode == 0) exitCode = 1;
        }
        if (!session.Finish(frame, error)) {
            std::fprintf(stderr, "quiver: %s\n", error.c_str());
            if (exitCode == 0) exitCode = 1;
        }
        engine::Automation::RemoveSection("scene");
        if (window && frameTimes.count > 0)
            engine::LogInfo("window frames: median " + std::to_string(frameTimes.Median()) +
                            " ms over the last " +
                            std::to_string(std::min<int64_t>(frameTimes.count, FrameTimes::kKept)) + " (" +
                            (frontend.softwarePath() ? "software" : "gpu") + " path)");
    }
    engine::Automation::RemoveSection("prefs");
    CloseGamepads();
    engine::Automation::RemoveSection("audio");
    if (window) SDL_DestroyWindow(window);
    engine::PlayerPrefs::Install(nullptr);
    prefs.Close();
    engine::Audio::CloseWithoutWaiting();
    engine::Fonts::Shutdown();
    return exitCode;
}

bool WriteDump(const std::filesystem::path& path, std::string& error) {
    return engine::WriteFileAtomic(path, engine::Automation::Snapshot().dump(2) + "\n", &error);
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    return engine::WriteFileAtomic(path, text, &error);
}

} // namespace app
