// engine/core/Application.h
#pragma once

#include <string>

namespace engine {

// Settings and notifications of the running application, for game code. The state
// lives in the current world (World::application()); the platform layer raises the
// pause and quit notifications, and tests may raise them too.
class Application final {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // -1 keeps the screen awake; -2 leaves it to the system.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static void Quit();
    // Quits with a status for the shell: above 0 says the run failed.
    static void Quit(int exitCode);
    static bool IsQuitRequested();
    // Runs on, but ends with this status: a part of the game that could not start (and says
    // so on screen) leaves the game up for the player and still tells a script it failed.
    static void SetExitCode(int exitCode);
    static int exitCode();

    static void NotifyPause(bool paused);
    static void NotifyQuit();
};

// Where the game keeps its files without a --data-dir: $XDG_DATA_HOME/marlowick, or
// ~/.local/share/marlowick.
std::string DefaultDataPath();

} // namespace engine
