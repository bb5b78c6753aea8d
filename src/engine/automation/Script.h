#pragma once
// engine/automation: driving the game from outside. The line-based automation script, its verbs
// and checks, and the named dump sections of live state. Uses core/; the game adds its own verbs
// and sections.
//
// The automation script: one command per line, run between frames against the live game.
// The whole file is checked before the first frame, so a typo fails at once and names its line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"

namespace engine {

struct ScriptLine {
    int number = 0;
    std::string verb;
    std::vector<std::string> args;
};

class Script;

// What a command asks of the frame loop after it ran.
struct ScriptPause {
    int64_t frames = 0; // run this many frames before the next command
    Ticks until = -1;   // or: run frames until Time::unscaledTicks reaches this (waits go on while paused)
    // Set with an error by a verb whose target is not there yet (the game scene still loading): the
    // line runs again next frame, and its error stands only after kRetryFrames tries.
    bool again = false;
    static constexpr int kRetryFrames = 600;
    // How many frames such a line may wait; a verb that waits for play to reach a moment (a death)
    // may give itself longer.
    int retryFrames = kRetryFrames;
};

class Script {
  public:
    // A verb checks its arguments when the file is loaded (`check`, returning an error text or "")
    // and acts when its line is reached (`run`, returning an error text or "").
    struct Verb {
        int minArgs = 0, maxArgs = 0;
        std::function<std::string(const std::vector<std::string>&)> check;
        std::function<std::string(const std::vector<std::string>&, ScriptPause&)> run;
    };
    // The longest stretch one `wait` or `frames` may ask for (a day of play), and the largest script.
    static constexpr int64_t kMaxWaitSeconds = 86400;
    static constexpr int64_t kMaxFrames = kMaxWaitSeconds * 60;
    static constexpr size_t kMaxBytes = size_t{1} << 20;

    Script();
    void AddVerb(const std::string& name, Verb verb) { verbs_[name] = std::move(verb); }
    // A verb by name, null when there is none (a record of play wraps and replays verbs).
    Verb* FindVerb(const std::string& name) {
        auto it = verbs_.find(name);
        return it == verbs_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> VerbNames() const {
        std::vector<std::string> names;
        for (const auto& [name, verb] : verbs_) names.push_back(name);
        return names;
    }

    // False with error() set ("script.txt line 3: ...") when the file cannot be used. The file must
    // be a regular file of at most kMaxBytes.
    bool Load(const std::filesystem::path& file);
    bool LoadText(const std::string& text, const std::string& name = "script");

    // Called between frames: runs commands until one asks for frames. True while frames are wanted;
    // false when the script has ended or failed (see failed()).
    bool Advance();
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    bool finished() const { return next_ >= lines_.size() && pause_.frames <= 0 && pause_.until < 0; }

  private:
    std::string Where(const ScriptLine& l) const;
    template <class F>
    static std::string Guarded(const ScriptLine& l, F&& f);
    std::map<std::string, Verb> verbs_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int retries_ = 0; // frames the current line has waited for its target
    ScriptPause pause_;
    std::string name_;
    std::string error_;
};

// Splits a line into words; double quotes group words ("a b"), # outside quotes starts a comment.
std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error);

} // namespace engine
