/*
 * Reads the command line from left to right into an AppOptions and stops at the first bad
 * argument. The parser and the usage text each keep their own list of options, so a new option has
 * to be added to both.
 */
#include "engine/platform/AppOptions.h"

#include <charconv>

namespace engine {

// Fields not named keep what out held before, and a repeated option takes its last value. After an
// error out may be partly filled.
std::optional<std::string> ParseAppOptions(const std::vector<std::string>& args, AppOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it as an option:
        // with "--frames 30" i goes from 0 to 1 here, then to 2. An empty argument counts as
        // missing, but one starting with dashes is accepted as a value.
        auto value = [&](std::string& into) -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].empty()) return arg + " needs a value";
            into = args[++i];
            return std::nullopt;
        };
        std::optional<std::string> error;
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            out.showHelp = true;
        } else if (arg == "--frames") {
            std::string text;
            error = value(text);
            if (!error) {
                int n = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
                // from_chars stops quietly at the first character that is no digit, so the end
                // check is what rejects "30x". Too large a number comes back as an error in ec,
                // and 0 is accepted.
                if (ec != std::errc() || end != text.data() + text.size() || n < 0)
                    error = "--frames needs a whole number of frames, got \"" + text + "\"";
                out.frames = n;
            }
        } else if (arg == "--screenshot") {
            error = value(out.screenshot);
        } else if (arg == "--data-dir") {
            error = value(out.dataDir);
        } else if (arg == "--assets") {
            error = value(out.assetsDir);
        } else if (arg == "--scene") {
            error = value(out.scene);
        } else if (arg == "--input-script") {
            error = value(out.inputScript);
        } else {
            error = "unknown option \"" + arg + "\"";
        }
        if (error) return error;
    }
    return std::nullopt;
}

std::string AppUsage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--screenshot FILE] [--data-dir DIR] [--assets DIR]\n"
           "       [--scene N|NAME] [--input-script FILE]\n"
           "  --headless         run without a window, audio or input devices\n"
           "  --frames N         run N frames of 1/60 s each, then quit\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --data-dir DIR     where the save file and preferences are kept\n"
           "  --assets DIR       the asset folder\n"
           "  --scene N|NAME     start in this scene (build index or name), not the splash\n"
           "  --input-script FILE  play the keyboard and mouse events of FILE into the window,\n"
           "                     at fixed 1/60 s frames; a screenshot line writes\n"
           "                     a PNG of that frame\n";
}

} // namespace engine
