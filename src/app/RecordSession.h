#pragma once
// Recording or replaying a match around the frame loop. While recording, what the window and the
// script feed the game passes through here on its way in and is noted by frame; at exit the record
// is written. While replaying, the window's touches, keys and sizes are set aside and the record's
// are fed at their frames instead, with its frame lengths; when it has played out, a script given
// with it runs, a headless run ends and a window goes on with live play.
#include <filesystem>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/Record.h"
#include "engine/automation/Script.h"
#include "engine/prefs/Prefs.h"

namespace app {

// The script lines a record keeps and a replay runs: those that change play. Nothing else is
// replayed, so a record from elsewhere cannot write files (dump, screenshot). Every verb is one or
// the other.
bool ChangesPlay(const std::string& verb);
bool OnlyWatches(const std::string& verb);

class PlaySession {
  public:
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
    void Note(PlayEvent e);
    bool Feed(const PlayEvent& e);

    std::optional<std::filesystem::path> recordPath_, replayPath_;
    PlayRecord record_;
    engine::Script* script_ = nullptr;
    int64_t frame_ = 0;
    size_t next_ = 0;         // replay: the next event to feed
    engine::Ticks ticks_ = 0; // the length of frames now (recorded or replayed)
    bool replayOver_ = false, endPending_ = false;
    std::string error_;
};

} // namespace app
