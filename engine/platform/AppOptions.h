// engine/platform/AppOptions.h
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the game executable.
struct AppOptions {
    bool headless = false;
    int frames = 0;          // 0: run until the player quits (headless: one frame)
    std::string screenshot;  // PNG of the last frame, when set
    std::string dataDir;     // save file and preferences; empty: DefaultDataPath()
    std::string assetsDir;   // empty: $MARLOWICK_ASSETS or "assets"
    std::string scene;       // the first scene, by build index or name; empty: build index 0
    std::string inputScript; // device events to play into the window (InputScript.h)
    bool showHelp = false;
};

// Parses the arguments after the program name. Returns the error text on a bad
// command line (unknown option, missing or malformed value).
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& args, AppOptions& out);
std::string AppUsage(const std::string& program);

} // namespace engine
