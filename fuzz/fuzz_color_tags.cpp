// Interface texts with colour tags, as translations and remote texts may write them: splitting
// never faults, the runs put back together are the text without its tags, and untagged text is
// one run of itself in the base colour. Short texts are also laid out with the real font (wrapped
// and not), which walks their UTF-8 whatever it holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/draw/Font.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string error;
    std::atexit(engine::Fonts::Shutdown); // open faces are not leaks
    if (!engine::Fonts::Init(error))
        std::fprintf(stderr, "fuzz_color_tags: %s; layout not fuzzed\n", error.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::Color base{0.25f, 0.5f, 0.75f, 0.5f};
    auto runs = engine::ParseColorTags(text, base);
    std::string joined;
    for (const engine::TextRun& r : runs) {
        Check(!r.text.empty());
        Check(r.color.a <= base.a + 1e-6f);
        joined += r.text;
    }
    Check(joined.size() <= text.size());
    Check(engine::StripColorTags(text) == joined);
    if (text.find('<') == std::string_view::npos) {
        Check(runs.size() == (text.empty() ? 0u : 1u));
        if (!runs.empty()) Check(runs[0].text == text && runs[0].color == base);
    }
    if (size <= 256 && engine::Fonts::ready()) {
        engine::TextStyle style;
        style.size = 20;
        style.wrapWidth = size % 3 == 0 ? 0 : static_cast<int>(size % 97);
        engine::Vec2 m = engine::MeasureText(text, style);
        Check(m.x >= 0 && m.y >= 0);
    }
    return 0;
}
