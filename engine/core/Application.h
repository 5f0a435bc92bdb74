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
    static bool IsQuitRequested();

    static void NotifyPause(bool paused);
    static void NotifyQuit();
};

// Where the game keeps its files without a --data-dir: $XDG_DATA_HOME/marlowick, or
// ~/.local/share/marlowick.
std::string DefaultDataPath();

} // namespace engine
