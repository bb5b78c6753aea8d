#include "engine/automation/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>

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
        if (c == '#') break;
        if (c == '"') {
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
    auto count = [](const std::vector<std::string>& a, int64_t& n) {
        try {
            size_t used = 0;
            long long v = std::stoll(a[0], &used);
            if (used != a[0].size() || v < 0) return false;
            n = v;
            return true;
        } catch (...) {
            return false;
        }
    };
    AddVerb("frames", {1, 1,
                       [count](const std::vector<std::string>& a) -> std::string {
                           int64_t n;
                           return count(a, n) ? "" : "frames needs a whole number, 0 or more";
                       },
                       [count](const std::vector<std::string>& a, ScriptPause& p) -> std::string {
                           count(a, p.frames);
                           return "";
                       }});
    auto seconds = [](const std::string& s, double& out) {
        try {
            size_t used = 0;
            out = std::stod(s, &used);
            return used == s.size() && std::isfinite(out) && out >= 0;
        } catch (...) {
            return false;
        }
    };
    AddVerb("wait", {1, 1,
                     [seconds](const std::vector<std::string>& a) -> std::string {
                         double s;
                         return seconds(a[0], s) ? "" : "wait needs a number of seconds, 0 or more";
                     },
                     [seconds](const std::vector<std::string>& a, ScriptPause& p) -> std::string {
                         double s = 0;
                         seconds(a[0], s);
                         p.until = Time::ticks + SecondsToTicks(s);
                         return "";
                     }});
}

std::string Script::Where(const ScriptLine& l) const {
    return name_ + " line " + std::to_string(l.number) + ": ";
}

bool Script::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        error_ = "cannot read script " + file.string();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadText(ss.str(), file.string());
}

bool Script::LoadText(const std::string& text, const std::string& name) {
    name_ = name;
    lines_.clear();
    next_ = 0;
    error_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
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
            if (std::string e = v.check(l.args); !e.empty()) {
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
    if (pause_.frames > 0) {
        --pause_.frames;
        return true;
    }
    if (pause_.until >= 0) {
        if (Time::ticks < pause_.until) return true;
        pause_.until = -1;
    }
    while (next_ < lines_.size()) {
        const ScriptLine& l = lines_[next_++];
        ScriptPause p;
        std::string e = verbs_[l.verb].run(l.args, p);
        if (!e.empty() && p.again && ++retries_ < p.retryFrames) {
            --next_;
            return true;
        }
        retries_ = 0;
        if (!e.empty()) {
            error_ = Where(l) + e;
            return false;
        }
        if (p.frames > 0) {
            pause_.frames = p.frames - 1;
            return true;
        }
        if (p.until >= 0 && Time::ticks < p.until) {
            pause_.until = p.until;
            return true;
        }
    }
    return false;
}

} // namespace engine
