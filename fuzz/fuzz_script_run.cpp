// A script of the engine's own verbs (frames, wait) that loads also runs, whatever numbers it
// holds: the pauses it asks for are taken frame by frame without a fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/automation/Script.h"
#include "engine/core/Time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Script script;
    if (!script.LoadText(text)) return 0;
    const engine::Ticks start = engine::Time::ticks;
    for (int frame = 0; frame < 64 && script.Advance(); ++frame)
        engine::Time::ticks += engine::kTicksPerSecond / 60;
    if (script.failed()) std::abort(); // these verbs have nothing to fail on once loaded
    engine::Time::ticks = start;
    return 0;
}
