#pragma once
// Recording or replaying a match around the frame loop. While recording, what the window and the
// script feed the game passes through here on its way in and is noted by frame; at exit the record
// is written. Keys and controllers are noted as they reach engine::Input, whatever fed them. While
// replaying, the window's touches, keys, controllers and sizes are set aside and the record's are fed
// at their frames instead, with its frame lengths; when it has played out, the keys it left down are
// let go and its controllers leave, a script given with it runs, a headless run ends and a window goes
// on with live play.
#include <SDL.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Record.h"
#include "engine/automation/Script.h"
#include "engine/core/Input.h"
#include "engine/prefs/Prefs.h"

namespace app {

// The script lines a record keeps and a replay runs: those that change play. Nothing else is
// replayed, so a record from elsewhere cannot write files (dump, screenshot). The lines that press
// keys and drive controllers are kept by what they feed engine::Input, as the window's are, and not
// as lines. Every verb is in exactly one of the three.
bool ChangesPlay(const std::string& verb);
bool OnlyWatches(const std::string& verb);
bool FeedsInput(const std::string& verb);

class PlaySession final : engine::InputListener {
  public:
    PlaySession() = default;
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
    ~PlaySession() override;

    // Reads the record to replay or checks that the record can be written. On a replay the launch
    // options (seed, date, start, demo) become the record's; a recording fixes the seed and the date
    // it plays with. False with `error` when the file cannot be used.
    bool Begin(Options& options, std::string& error);
    bool recording() const { return recordPath_.has_value(); }
    bool replaying() const { return replayPath_.has_value() && !replayOver_; }
    bool replayed() const { return replayPath_.has_value(); }

    // After the saved values are open: noted (recording) or put in place (replaying, in memory).
    void StartPrefs(engine::Prefs& prefs);
    // After the window (or none) is made: its size noted, or the record's applied.
    void StartScreen();
    // After every verb is added: recording wraps the verbs that change play; replaying checks the
    // record's script lines against them. False with `error` for a line this build cannot run.
    bool AttachScript(engine::Script& script, std::string& error);

    // From the window, in render pixels. Fed to engine::Input unless a replay is playing.
    void Touch(PlayEvent::Kind kind, int id, engine::Vec2 pos);
    void Key(const std::string& name);
    // A key or controller event from the window: fed through app::FeedInputEvent unless a replay is
    // playing. True when it was one.
    bool InputEvent(const SDL_Event& e);
    // True when the caller should apply the size (not while a replay plays).
    bool WindowSize(int w, int h);
    // The length of the next frame: the measured one, or the record's.
    engine::Ticks FrameLength(engine::Ticks measured);
    // Between frames, after `framesPlayed`: a replay feeds what was fed there. False when a replayed
    // script line failed (error()), the match having gone otherwise than when it was recorded.
    bool Between(int64_t framesPlayed);
    // True once, right after the record has played out.
    bool TakeReplayEnd();
    const std::string& error() const { return error_; }

    // At exit: writes the record (recording). False with `error` when it cannot be written.
    bool Finish(int64_t framesPlayed, std::string& error);

  private:
    void OnKey(engine::Key key, bool down) override;
    void OnGamepadConnected(int slot, bool connected) override;
    void OnGamepadAxis(int slot, engine::GamepadAxis axis, float value) override;
    void OnWheel(float notches) override;
    void Note(PlayEvent e);
    bool Feed(const PlayEvent& e);
    void HandOver();

    std::optional<std::filesystem::path> recordPath_, replayPath_;
    PlayRecord record_;
    engine::Script* script_ = nullptr;
    int64_t frame_ = 0;
    size_t next_ = 0;         // replay: the next event to feed
    engine::Ticks ticks_ = 0; // the length of frames now (recorded or replayed)
    bool replayOver_ = false, endPending_ = false;
    // What the replay left held, to be let go when it has played out.
    std::array<bool, static_cast<size_t>(engine::Key::Count)> keysDown_{};
    std::array<bool, engine::Input::kMaxGamepads> padsIn_{};
    std::string error_;
};

} // namespace app
