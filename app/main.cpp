// The game executable: parses the command line and runs the app.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
    if (const auto error = engine::ParseAppOptions(args, options)) {
        std::fprintf(stderr, "marlowick: %s\n%s", error->c_str(), engine::AppUsage(argv[0]).c_str());
        return 2;
    }
    if (options.showHelp) {
        std::printf("%s", engine::AppUsage(argv[0]).c_str());
        return 0;
    }
    if (!options.headless) {
        // The window, renderer and input devices are not part of this build yet.
        std::fprintf(stderr, "marlowick: no window backend yet; running headless\n");
        options.headless = true;
    }
    engine::App app(options, engine::Backends{});
    return app.Run([](engine::World&) { engine::Debug::Log("Marlowick started"); });
}
