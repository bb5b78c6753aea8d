// The files an install carries besides the program, written at build time from the program's own
// code: `quiver_dist icon SIZE FILE.png` (the icon, drawn by the game's renderer) and
// `quiver_dist man VERSION FILE` (the man page, from --help's options).
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Icon.h"
#include "engine/core/Parse.h"
#include "engine/core/SafeFile.h"

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    std::string error;
    if (verb == "icon" && argc == 4) {
        auto size = engine::ParseNumber<int>(argv[2], 16, 1024);
        engine::Image icon = size ? app::RenderIcon(*size) : engine::Image{};
        if (!icon.empty() && icon.SavePng(argv[3], &error)) return 0;
        std::fprintf(stderr, "quiver_dist: cannot write the %s-pixel icon %s %s\n", argv[2], argv[3],
                     error.c_str());
        return 1;
    }
    if (verb == "man" && argc == 4) {
        if (engine::WriteFileAtomic(argv[3], app::ManPage(argv[2]), &error)) return 0;
        std::fprintf(stderr, "quiver_dist: cannot write %s: %s\n", argv[3], error.c_str());
        return 1;
    }
    std::fprintf(stderr, "usage: quiver_dist icon SIZE FILE.png | man VERSION FILE\n");
    return 2;
}
