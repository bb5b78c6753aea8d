// Records of play from anywhere (a shared file, a damaged disk): any bytes. Reading never faults,
// never holds more than the bounds allow, and what it accepts is written back to a text that reads
// back to the same record, whose events keep their order, their bounds and their frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Record.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckBounds(const app::PlayRecord& r) {
    Require(r.frames >= 0 && r.frames <= app::PlayRecord::kMaxFrames);
    int64_t last = 0;
    for (size_t i = 0; i < r.events.size(); ++i) {
        Require(r.events.frame(i) >= last && r.events.frame(i) <= r.frames);
        last = r.events.frame(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    app::PlayRecord r;
    std::string error;
    if (!app::RecordFromText(in, r, error, size)) {
        Require(!error.empty());
        return 0;
    }
    CheckBounds(r);
    const std::string text = app::RecordToText(r);
    std::istringstream again(text);
    app::PlayRecord back;
    Require(app::RecordFromText(again, back, error));
    Require(back.events.size() == r.events.size() && back.frames == r.frames && back.seed == r.seed);
    Require(app::RecordToText(back) == text);
    return 0;
}
