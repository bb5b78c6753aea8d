/*
 * Turns script text into checked command lines and runs them between frames. Loading splits each
 * line, matches its verb and argument count, and runs the verb's own check, so a verb has to be
 * added before a script that uses it is loaded. Advance then runs the stored lines in order until
 * one asks for frames, and keeps that request in pause_ for the calls that follow. A non-empty
 * error_ marks failure and stops further running.
 */
#include "engine/automation/Script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "engine/core/Parse.h"

namespace engine {

std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::string cur;
    bool inWord = false, quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                cur += c;
            continue;
        }
        // A # ends the line even inside an unquoted word, so a#b gives just a.
        if (c == '#') break;
        if (c == '"') {
            // Setting inWord here makes "" an empty word instead of nothing, and quotes may open
            // mid-word: a"b c" gives the single word ab c.
            quoted = inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) words.push_back(cur);
            cur.clear();
            inWord = false;
        } else {
            cur += c;
            inWord = true;
        }
    }
    if (quoted) error = "unterminated quote";
    if (inWord) words.push_back(cur);
    return words;
}

Script::Script() {
    // Check and run share this parser, so text that passed its check at load parses again when the
    // line runs, and the fallback of 0 is not reached.
    auto frames = [](const std::string& s) { return ParseNumber<int64_t>(s, 0, kMaxFrames); };
    AddVerb("frames", {1, 1,
                       [frames](const std::vector<std::string>& a) -> std::string {
                           return frames(a[0])
                                      ? ""
                                      : "frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
                       },
                       [frames](const std::vector<std::string>& a, ScriptPause& p) -> std::string {
                           p.frames = frames(a[0]).value_or(0);
                           return "";
                       }});
    auto seconds = [](const std::string& s) {
        return ParseNumber<double>(s, 0, static_cast<double>(kMaxWaitSeconds));
    };
    AddVerb("wait", {1, 1,
                     [seconds](const std::vector<std::string>& a) -> std::string {
                         return seconds(a[0]) ? ""
                                              : "wait needs a number of seconds from 0 to " +
                                                    std::to_string(kMaxWaitSeconds);
                     },
                     [seconds](const std::vector<std::string>& a, ScriptPause& p) -> std::string {
                         // The deadline counts from the moment the line runs, not from loading.
                         p.until = Time::unscaledTicks + SecondsToTicks(seconds(a[0]).value_or(0));
                         return "";
                     }});
}

// A verb that throws fails its line like any other error, instead of ending the program unnamed.
template <class F>
std::string Script::Guarded(const ScriptLine& l, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return l.verb + ": " + e.what();
    }
}

std::string Script::Where(const ScriptLine& l) const {
    return name_ + " line " + std::to_string(l.number) + ": ";
}

bool Script::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    error_.clear();
    // Non-blocking, so that a FIFO is refused below instead of waiting for a writer.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error_ = "cannot read script " + name + ": " + std::strerror(errno);
        return false;
    }
    std::string text;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error_ = "cannot read script " + name + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error_ = "script " + name + " is not a regular file";
    } else if (st.st_size > static_cast<off_t>(kMaxBytes)) {
        error_ = "script " + name + " is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
    } else {
        // Read one byte past the limit, in case the file grew since fstat.
        text.resize(kMaxBytes + 1);
        size_t have = 0;
        while (have < text.size()) {
            ssize_t n = ::read(fd, text.data() + have, text.size() - have);
            // A signal can interrupt a read before any data arrives; that is no failure, so try
            // again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error_ = "cannot read script " + name + ": " + std::strerror(errno);
                break;
            }
            if (n == 0) break;
            have += static_cast<size_t>(n);
        }
        // Cut to what was read. If the extra byte was filled, the size is kMaxBytes + 1 and
        // LoadText refuses it.
        text.resize(have);
    }
    ::close(fd);
    // A failed load also drops the lines of any earlier script, so nothing stale is left to run.
    if (!error_.empty()) {
        lines_.clear();
        next_ = 0;
        return false;
    }
    return LoadText(text, name);
}

bool Script::LoadText(const std::string& text, const std::string& name) {
    name_ = name;
    lines_.clear();
    next_ = 0;
    error_.clear();
    if (text.size() > kMaxBytes) {
        error_ = name_ + " is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return false;
    }
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches the one an editor shows.
        ++number;
        std::string err;
        auto words = SplitScriptLine(raw, err);
        ScriptLine l{number, {}, {}};
        if (!err.empty()) {
            error_ = Where(l) + err;
            return false;
        }
        if (words.empty()) continue;
        l.verb = words[0];
        l.args.assign(words.begin() + 1, words.end());
        auto it = verbs_.find(l.verb);
        if (it == verbs_.end()) {
            error_ = Where(l) + "unknown command \"" + l.verb + "\"";
            return false;
        }
        const Verb& v = it->second;
        int n = static_cast<int>(l.args.size());
        if (n < v.minArgs || n > v.maxArgs) {
            std::string want = v.minArgs == v.maxArgs
                                   ? std::to_string(v.minArgs)
                                   : std::to_string(v.minArgs) + " to " + std::to_string(v.maxArgs);
            error_ = Where(l) + l.verb + " takes " + want + " argument" + (v.maxArgs == 1 ? "" : "s") +
                     ", got " + std::to_string(n);
            return false;
        }
        if (v.check) {
            if (std::string e = Guarded(l, [&] { return v.check(l.args); }); !e.empty()) {
                error_ = Where(l) + e;
                return false;
            }
        }
        lines_.push_back(std::move(l));
    }
    return true;
}

bool Script::Advance() {
    if (failed()) return false;
    // Each call here stands for one frame. For frames 3, the call that runs the line stores 2 and
    // returns true, two more calls count down to 0, and the fourth runs the next line.
    if (pause_.frames > 0) {
        --pause_.frames;
        return true;
    }
    if (pause_.until >= 0) {
        if (Time::unscaledTicks < pause_.until) return true;
        pause_.until = -1;
    }
    while (next_ < lines_.size()) {
        // next_ moves on before the verb runs, so a retry has to step it back.
        const ScriptLine& l = lines_[next_++];
        ScriptPause p;
        std::string e = Guarded(l, [&] { return verbs_[l.verb].run(l.args, p); });
        // The count goes up only when the verb failed and set again. With retryFrames at 600 the
        // first 599 failures each give a frame and the 600th is reported.
        if (!e.empty() && p.again && ++retries_ < p.retryFrames) {
            --next_;
            return true;
        }
        bool waited = p.again && retries_ > 0;
        // The line is settled, by success or by failure, so the next one starts with a full
        // allowance.
        retries_ = 0;
        if (!e.empty()) {
            error_ = Where(l) + e;
            if (waited) error_ += " (waited " + std::to_string(ScriptPause::kRetryFrames) + " frames)";
            return false;
        }
        if (p.frames > 0) {
            pause_.frames = p.frames - 1;
            return true;
        }
        // A deadline that has already been reached needs no pause, so the next line runs in this
        // same call.
        if (p.until >= 0 && Time::unscaledTicks < p.until) {
            pause_.until = p.until;
            return true;
        }
    }
    return false;
}

} // namespace engine
