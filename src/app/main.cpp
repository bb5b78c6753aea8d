#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/BuildInfo.h"
#include "app/CommandLine.h"
#include "game/content/ContentDir.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "quiver: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(app::VersionText().c_str(), stdout);
        return 0;
    }
    try {
        game::ContentDir(); // before any window: without its content the game cannot start
        return app::Run(parsed.options);
    } catch (const std::exception& e) {
        // Bad authored content and other start-up faults end here, with the message that names them.
        std::fprintf(stderr, "quiver: %s\n", e.what());
        return 1;
    }
}
