/*
 * Finds one usable font, keeps a few sized faces of it open, and turns tagged UTF-8 text into
 * pictures or sizes. Fonts::Init takes the first candidate whose opened face bears the right
 * family name, and Fonts::Get then serves faces from that one path. Text runs through
 * ParseColorTags into coloured runs and through Layout into lines of placed pieces, which
 * RenderTextSurface blends onto a clear surface. MeasureText repeats the same layout and size
 * sums, so a change to one must be made in the other. The path, the open faces and the use clock
 * are static and shared by all callers.
 */
#include "engine/draw/Font.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fontconfig/fontconfig.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Table order is preference: each finder is tried on the first family before the second.
struct Candidate {
    const char* family;
    const char* knownPath; // where Debian's package puts it
    int knownIndex;
};
// Face 2 of the Noto collection is the Simplified Chinese one; it covers Latin and Cyrillic too.
constexpr Candidate kCandidates[] = {
    {"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    {"WenQuanYi Micro Hei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
};

} // namespace

// fontconfig's library is loaded only when no font sits at its known path: most starts never
// pay for loading it or for reading its configuration.
bool FontconfigMatch(const char* family, std::string& path, int& index) {
    // The lambda runs once, so a failed load is remembered as null and not tried again. The SDL
    // error is cleared because a missing library is an expected case, not one to report.
    static void* lib = [] {
        void* l = SDL_LoadObject("libfontconfig.so.1");
        if (!l) SDL_ClearError();
        return l;
    }();
    if (!lib) return false;
    auto load = [](const char* name) {
        void* f = SDL_LoadFunction(lib, name);
        if (!f) SDL_ClearError();
        return f;
    };
    // decltype only reads the type from the fontconfig header and makes no use of the function
    // itself, so these lines need no linking against the library.
    auto nameParse = reinterpret_cast<decltype(&FcNameParse)>(load("FcNameParse"));
    auto substitute = reinterpret_cast<decltype(&FcConfigSubstitute)>(load("FcConfigSubstitute"));
    auto defaults = reinterpret_cast<decltype(&FcDefaultSubstitute)>(load("FcDefaultSubstitute"));
    auto match = reinterpret_cast<decltype(&FcFontMatch)>(load("FcFontMatch"));
    auto getString = reinterpret_cast<decltype(&FcPatternGetString)>(load("FcPatternGetString"));
    auto getInteger = reinterpret_cast<decltype(&FcPatternGetInteger)>(load("FcPatternGetInteger"));
    auto destroy = reinterpret_cast<decltype(&FcPatternDestroy)>(load("FcPatternDestroy"));
    auto fini = reinterpret_cast<decltype(&FcFini)>(load("FcFini"));
    // All eight pointers are checked before the first fontconfig call, so no path can fail halfway
    // with patterns left to destroy.
    if (!nameParse || !substitute || !defaults || !match || !getString || !getInteger || !destroy || !fini)
        return false;
    // One question per start: the configuration and caches go again once it is answered.
    struct Done {
        // The destructor runs on each return below, after both patterns have been destroyed, so
        // nothing owned by fontconfig may be used once this function ends.
        decltype(fini) f;
        ~Done() { f(); }
    } done{fini};
    FcPattern* want = nameParse(reinterpret_cast<const FcChar8*>(family));
    if (!want) return false;
    // FcFontMatch expects a pattern that has been through both steps, the configuration's
    // substitutions first and the defaults second.
    substitute(nullptr, want, FcMatchPattern);
    defaults(want);
    FcResult result = FcResultNoMatch;
    FcPattern* got = match(nullptr, want, &result);
    destroy(want);
    if (!got) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    int faceIndex = 0;
    if (getString(got, FC_FILE, 0, &file) == FcResultMatch &&
        getInteger(got, FC_INDEX, 0, &faceIndex) == FcResultMatch) {
        // fontconfig always answers with something; only take it if it is the family we asked for.
        FcChar8* name = nullptr;
        // A font can carry several family names, for example one per language, so each is compared
        // until one is exactly equal. The call stops giving FcResultMatch past the last name,
        // which ends the loop.
        for (int i = 0; !ok && getString(got, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            ok = std::string_view(reinterpret_cast<const char*>(name)) == family;
        if (ok) {
            // `file` points into `got`, so it has to be copied into the string before the pattern
            // is destroyed.
            path = reinterpret_cast<const char*>(file);
            index = faceIndex;
        }
    }
    destroy(got);
    // The file is checked as well, since fontconfig can answer from a cache that still lists a
    // removed font. When the family did not match, path and index are left as they came.
    return ok && std::filesystem::exists(path);
}

namespace {

bool KnownPath(const char* family, std::string& path, int& index) {
    for (const Candidate& c : kCandidates)
        if (std::string_view(c.family) == family) {
            path = c.knownPath;
            index = c.knownIndex;
            // path and index are already written when the file turns out to be absent, so a caller
            // may use them only after true.
            return std::filesystem::exists(path);
        }
    return false;
}

// The old way, for a system whose fontconfig library cannot be loaded; the family names are
// ours, never outside input.
bool FcMatchCommand(const char* family, std::string& path, int& index) {
    // The name stands between single quotes in a shell command, so a family with a quote in it
    // would break the command. The doubled backslashes let fc-match itself see \t and print the
    // tabs searched for below.
    std::string cmd =
        std::string("fc-match -f '%{file}\\t%{index}\\t%{family}' '") + family + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    char buf[1024];
    std::string out;
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    // For "/a.ttc", tab, "2", tab, family: t1 is 6, t2 is 8 and the index is the one character
    // between. Without a tab t1 is npos, t1 + 1 wraps to 0 and the second search fails too.
    size_t t1 = out.find('\t'), t2 = out.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos) return false;
    // This accepts the family anywhere in the last field, which may list several names. The exact
    // comparison comes later, in OpenFamily.
    if (out.find(family, t2) == std::string::npos) return false; // another family
    path = out.substr(0, t1);
    index = std::atoi(out.substr(t1 + 1, t2 - t1 - 1).c_str());
    return std::filesystem::exists(path);
}

// Opens `path` face `index` if it is `family`; the probe stays open as the first font.
TTF_Font* OpenFamily(const std::string& path, int index, const char* family) {
    TTF_Font* f = TTF_OpenFontIndex(path.c_str(), Fonts::kProbeSize, index);
    if (!f) return nullptr;
    // The name belongs to the open face, so it is compared before the face is closed. This catches
    // a file at the expected path whose face at this index is another family.
    const char* name = TTF_FontFaceFamilyName(f);
    if (!name || std::string_view(name) != family) {
        TTF_CloseFont(f);
        return nullptr;
    }
    return f;
}

// Characters in these ranges become tokens of their own in Layout, so a line may break before or
// after each one. Hangul syllables and ideographs above U+FFFF lie outside and are gathered into
// words like Latin letters.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// One UTF-8 code point from s at i (advancing i); bad bytes read as themselves.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must keep i below s.size(), as the first byte is read unchecked.
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The leading bits give the length: 110 means two bytes, 1110 three, 11110 four. Anything else
    // counts as one byte, so i moves on even over broken input and the caller's loop ends.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte rather than past the end.
    if (i + static_cast<size_t>(len) > s.size()) len = 1;
    // The mask drops the length bits. For E4 B8 AD, len is 3 and the mask 0x0F: 4, then 4 << 6 |
    // 0x38 = 0x138, then 0x138 << 6 | 0x2D = 0x4E2D.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(len);
    return cp;
}

// Names must match exactly, in lower case, while hex digits may be in either case. `out` is
// written only on success.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        uint32_t rgb;
    } static const kNames[] = {{"red", 0xff3b30},    {"green", 0x34c759}, {"yellow", 0xffd60a},
                               {"white", 0xffffff},  {"black", 0x000000}, {"blue", 0x0a84ff},
                               {"orange", 0xff9f0a}, {"grey", 0x8e8e93},  {"gray", 0x8e8e93}};
    for (auto& n : kNames)
        if (name == n.name) {
            out = Color::Rgb(n.rgb);
            return true;
        }
    // Only the long form of '#' and six digits is taken, so "#fff" is refused and its tag stays in
    // the text.
    if (name.size() == 7 && name[0] == '#') {
        unsigned v = 0;
        for (size_t i = 1; i < 7; ++i) {
            char ch = name[i];
            int d = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                    : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // Digits are folded in from the left, so "#ff3b30" gives 0xff3b30, the same value as
            // "red".
            v = v * 16 + static_cast<unsigned>(d);
        }
        out = Color::Rgb(v);
        return true;
    }
    return false;
}

// A string of one colour, with its offset from the left edge of its line and its measured width,
// both in pixels.
struct Piece {
    std::string text;
    Color color;
    int x = 0, w = 0;
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

// Works in two passes: tokens are first placed greedily to decide the line breaks, then neighbours
// of one colour are joined and measured again to fix the final positions.
std::vector<Line> Layout(std::string_view text, const TextStyle& style, TTF_Font* font) {
    std::vector<TextRun> runs = ParseColorTags(text, style.color);
    // There is at least one line from the start, so lines.back() is valid and even empty text
    // yields a line.
    std::vector<Line> lines(1);
    auto measure = [&](const std::string& s) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    };
    auto place = [&](const std::string& token, const Color& color, bool isSpace) {
        Line* line = &lines.back();
        int w = measure(token);
        // With wrapWidth 100 and 90 used, a word of 20 moves to a new line. A token wider than the
        // limit stays whole on its own line, because an empty line never wraps. Spaces may hang
        // over the edge, as they are trimmed once the next word wraps.
        if (style.wrapWidth > 0 && line->width > 0 && line->width + w > style.wrapWidth && !isSpace) {
            // Trailing spaces do not count towards the width of a wrapped line.
            while (!line->pieces.empty() && line->pieces.back().text == " ") {
                line->width -= line->pieces.back().w;
                line->pieces.pop_back();
            }
            lines.emplace_back();
            // emplace_back may move the lines in memory, so the old pointer must not be used after
            // it.
            line = &lines.back();
        }
        // Spaces at the start of a line are dropped, after a wrap as well as after '\n'. Only the
        // first line keeps its indentation.
        if (isSpace && line->width == 0 && lines.size() > 1) return;
        line->pieces.push_back({token, color, line->width, w});
        line->width += w;
    };
    for (const TextRun& run : runs) {
        // A word lives within one run and is placed at the run's end, so a colour change inside a
        // word is also a place where the line may wrap.
        std::string word;
        auto flush = [&]() {
            if (!word.empty()) place(word, run.color, false);
            word.clear();
        };
        for (size_t i = 0; i < run.text.size();) {
            size_t start = i;
            uint32_t cp = NextCodePoint(run.text, i);
            std::string ch(run.text.substr(start, i - start));
            if (cp == '\n') {
                flush();
                // The line is added even when the current one has no pieces, so blank lines keep
                // their height.
                lines.emplace_back();
            } else if (cp == ' ' || cp == '\t') {
                flush();
                // A tab is stored as one plain space, because both the trimming above and the
                // drawing code recognise blanks by comparing with " ".
                place(" ", run.color, true);
            } else if (IsCjk(cp)) {
                flush();
                place(ch, run.color, false);
            } else {
                word += ch;
            }
        }
        flush();
    }
    // Neighbouring pieces of one colour are drawn as one string, so kerning and shaping hold.
    for (Line& line : lines) {
        std::vector<Piece> merged;
        for (Piece& p : line.pieces) {
            if (!merged.empty() && merged.back().color == p.color) {
                merged.back().text += p.text;
                // The joined string is measured afresh, since kerning across the seam can make it
                // differ from the sum of its parts. The final line width may therefore differ
                // slightly from the one used for wrapping.
                merged.back().w = measure(merged.back().text);
            } else {
                merged.push_back(p);
            }
        }
        int x = 0;
        for (Piece& p : merged) {
            p.x = x;
            x += p.w;
        }
        line.width = x;
        line.pieces = std::move(merged);
    }
    return lines;
}

// Straight-alpha "over" of src (tinted by `tint`) onto dst, both RGBA32.
void CompositeOver(SDL_Surface* dst, SDL_Surface* src, int ox, int oy, Color tint) {
    // RGBA32 fixes the byte order as R, G, B, A on any machine, which the indexing below relies
    // on. Only the alpha of src is used; its colours are replaced by the tint.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!s) return;
    const uint8_t tr = static_cast<uint8_t>(Clamp(tint.r, 0.0f, 1.0f) * 255),
                  tg = static_cast<uint8_t>(Clamp(tint.g, 0.0f, 1.0f) * 255),
                  tb = static_cast<uint8_t>(Clamp(tint.b, 0.0f, 1.0f) * 255);
    const float ta = Clamp(tint.a, 0.0f, 1.0f);
    for (int y = 0; y < s->h; ++y) {
        // Rows and columns that fall outside dst are skipped, so negative offsets and overhanging
        // glyphs are allowed.
        int dy = oy + y;
        if (dy < 0 || dy >= dst->h) continue;
        const uint8_t* sp = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint8_t* dp = static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch;
        for (int x = 0; x < s->w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= dst->w) continue;
            float sa = sp[x * 4 + 3] / 255.0f * ta;
            // Skipping clear pixels also keeps oa above zero, so the division in mix is defined.
            if (sa <= 0) continue;
            uint8_t* d = dp + dx * 4;
            float da = d[3] / 255.0f;
            // With sa and da both 0.5, oa is 0.75. A source channel of 255 over 0 then gives 255 *
            // 0.5 / 0.75 = 170.
            float oa = sa + da * (1 - sa);
            auto mix = [&](uint8_t sc, uint8_t dc) {
                return static_cast<uint8_t>(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
            };
            d[0] = mix(tr, d[0]);
            d[1] = mix(tg, d[1]);
            d[2] = mix(tb, d[2]);
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
    }
    SDL_FreeSurface(s);
}

} // namespace

bool Fonts::Init(std::string& error) {
    // Repeated calls cost nothing once a font is found. After a failure path_ is still empty, so
    // the next call searches again.
    if (ready()) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    // Known paths first (no lookup at all), then fontconfig's library, then its command.
    using Finder = bool (*)(const char*, std::string&, int&);
    const Finder finders[] = {&KnownPath, &FontconfigMatch, &FcMatchCommand};
    // Finders are the outer loop, so the second family at its known path wins over the first
    // family found through fontconfig.
    for (Finder find : finders)
        for (const Candidate& c : kCandidates) {
            // Path and index start fresh for each try, because a finder may have written to them
            // and still returned false.
            std::string path;
            int index = 0;
            if (!find(c.family, path, index)) continue;
            TTF_Font* probe = OpenFamily(path, index, c.family);
            if (!probe) continue;
            path_ = path;
            faceIndex_ = index;
            // Before the first Get the clock is still 0, so the probe is stored with lastUse 0,
            // the mark Get looks for.
            Adopt(probe, Key(kProbeSize, false, 0));
            LogInfo("font: " + path + " face " + std::to_string(index));
            return true;
        }
    error = "no font found: install the Debian packages fonts-noto-cjk or fonts-wqy-microhei "
            "(./play and ./test install them)";
    return false;
}

void Fonts::Shutdown() {
    // Faces must be closed while SDL_ttf is still running, so this comes before TTF_Quit. Pointers
    // handed out by Get are dead from here on.
    for (Open& o : fonts_) TTF_CloseFont(o.font);
    fonts_.clear();
    // Clearing the path makes ready() false, so a later Get starts the search again.
    path_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* Fonts::Get(int size, bool bold, int outline) {
    if (!ready()) {
        std::string err;
        if (!Init(err)) return nullptr;
    }
    // The limits also keep the parts of the key apart: a size of at most 400 stays well below bit
    // 16.
    size = std::clamp(size, 4, 400);
    outline = std::clamp(outline, 0, 16);
    const uint64_t key = Key(size, bold, outline);
    // The clock moves on before the lookup, so the face returned now has the highest lastUse and
    // is the last to be re-used.
    ++useClock_;
    for (Open& o : fonts_)
        if (o.key == key) {
            o.lastUse = useClock_;
            return o.font;
        }
    TTF_Font* f = nullptr;
    // The face Init checked, never asked for at its own size, is the first one re-sized.
    const bool probeOnly = fonts_.size() == 1 && fonts_[0].lastUse == 0;
    if (fonts_.size() >= kMaxOpen || probeOnly) {
        // Re-sizing an open face is far cheaper than opening the collection again.
        auto lru = std::min_element(fonts_.begin(), fonts_.end(),
                                    [](const Open& a, const Open& b) { return a.lastUse < b.lastUse; });
        // Zero means success. In both branches the old entry leaves the list before Adopt adds the
        // new one, so the list does not grow past kMaxOpen.
        if (TTF_SetFontSize(lru->font, size) == 0) {
            f = lru->font;
            fonts_.erase(lru);
        } else {
            TTF_CloseFont(lru->font);
            fonts_.erase(lru);
        }
    }
    if (!f) f = TTF_OpenFontIndex(path_.c_str(), size, faceIndex_);
    if (!f) {
        LogError(std::string("cannot open font: ") + TTF_GetError());
        return nullptr;
    }
    return Adopt(f, key);
}

// Size sits in the low bits, bold in bit 16 and the outline from bit 20 up. Size 28, bold, outline
// 2 gives 28 + 65536 + 2097152 = 2162716.
uint64_t Fonts::Key(int size, bool bold, int outline) {
    return static_cast<uint64_t>(size) | (bold ? 1ull << 16 : 0) | (static_cast<uint64_t>(outline) << 20);
}

TTF_Font* Fonts::Adopt(TTF_Font* f, uint64_t key) {
    // Style and outline are set each time, because a re-sized face still carries those of its
    // former key.
    TTF_SetFontStyle(f, key & (1ull << 16) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontOutline(f, static_cast<int>(key >> 20));
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.push_back({key, f, useClock_});
    return f;
}

std::vector<TextRun> ParseColorTags(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour at the bottom is never popped, so a closing tag with no open one is kept as
    // text.
    std::vector<Color> stack{base};
    std::string cur;
    auto flush = [&]() {
        if (!cur.empty()) runs.push_back({cur, stack.back()});
        cur.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 7, "<color=") == 0) {
            size_t close = text.find('>', i);
            Color c;
            // In "<color=red>" at 0, close is 10 and the name has 10 - 0 - 7 = 3 characters. The
            // prefix contains no '>', so this length cannot go below zero. If a test fails, '<' is
            // copied as text and the scan goes on behind it.
            if (close != std::string_view::npos && NamedColor(text.substr(i + 7, close - i - 7), c) &&
                text.find("</color>", close) != std::string_view::npos) {
                // The text gathered so far must go out before the stack changes, or it would take
                // the new colour.
                flush();
                // Tagged text fades with the base colour. Nested tags multiply by the base alpha
                // only, not by that of the enclosing tag.
                c.a *= base.a;
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        // Copying byte by byte keeps UTF-8 whole, since '<' never occurs inside a multi-byte
        // character.
        cur += text[i++];
    }
    flush();
    return runs;
}

std::string StripColorTags(std::string_view text) {
    std::string out;
    // The same parser decides what a tag is, so text that would be drawn literally stays here too.
    // The colour passed in has no effect on the result.
    for (const TextRun& r : ParseColorTags(text, {})) out += r.text;
    return out;
}

Vec2 MeasureText(std::string_view text, const TextStyle& style) {
    TTF_Font* font = Fonts::Get(style.size, style.bold);
    if (!font || text.empty()) return {};
    std::vector<Line> lines = Layout(text, style, font);
    int w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
    // The last line counts with its full height, not the skip: three lines with skip 30 and height
    // 28 take 2 * 30 + 28 = 88.
    int h = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    // The rim needs room on both sides, the shadow only to the right and below: outline 2 and
    // shadow 3 add 7 pixels each way.
    int pad = 2 * style.outline + style.shadow;
    return {static_cast<float>(w + pad), static_cast<float>(h + pad)};
}

SDL_Surface* RenderTextSurface(std::string_view text, const TextStyle& style) {
    TTF_Font* font = Fonts::Get(style.size, style.bold);
    if (!font || text.empty()) return nullptr;
    // This second Get cannot displace `font`, which has just been stamped as the latest use. If
    // the rim face fails to open, the text is still drawn, without a rim.
    TTF_Font* rim = style.outline > 0 ? Fonts::Get(style.size, style.bold, style.outline) : nullptr;
    std::vector<Line> lines = Layout(text, style, font);
    int maxW = 0;
    for (const Line& l : lines) maxW = std::max(maxW, l.width);
    int skip = static_cast<int>(std::lround(TTF_FontLineSkip(font) * style.lineSpacing));
    int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    int pad = 2 * style.outline + style.shadow;
    // Text of line breaks alone has no width, so each side is kept to at least one pixel.
    int W = std::max(1, maxW + pad), H = std::max(1, height + pad);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // Lines are aligned within the widest line, not within wrapWidth: a line of 60 in a width
        // of 100 is centred at 20.
        int lx = style.align == TextAlign::Left     ? 0
                 : style.align == TextAlign::Center ? (maxW - line.width) / 2
                                                    : maxW - line.width;
        int ly = static_cast<int>(li) * skip;
        for (const Piece& p : line.pieces) {
            // A blank needs no drawing, as the x of the following piece already includes its
            // width.
            if (p.text.empty() || p.text == " ") continue;
            int x = lx + p.x + style.outline, y = ly + style.outline;
            if (style.shadow > 0) {
                // Shadow, rim and fill are blended in this order, each over the last. A glyph
                // picture that cannot be made is left out and the rest goes on.
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), white)) {
                    Color sc = style.shadowColor;
                    // The shadow's alpha is scaled by that of the piece, so it fades together with
                    // the text.
                    sc.a *= p.color.a;
                    CompositeOver(out, s, x + style.shadow, y + style.shadow, sc);
                    SDL_FreeSurface(s);
                }
            }
            if (rim) {
                if (SDL_Surface* s = TTF_RenderUTF8_Blended(rim, p.text.c_str(), white)) {
                    Color oc = style.outlineColor;
                    oc.a *= p.color.a;
                    // The rim's picture is larger by the outline on each side, so it starts that
                    // much further left and up to stay centred on the fill.
                    CompositeOver(out, s, x - style.outline, y - style.outline, oc);
                    SDL_FreeSurface(s);
                }
            }
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), white)) {
                CompositeOver(out, s, x, y, p.color);
                SDL_FreeSurface(s);
            }
        }
    }
    return out;
}

} // namespace engine
