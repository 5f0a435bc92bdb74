/*
 * Forwards the application's settings and notifications to the current world, looked up anew on
 * each call, so making another world current also switches the settings. Quit just raises a flag
 * that IsQuitRequested reports; it does not end the process.
 */
#include "engine/core/Application.h"

#include <cstdlib>

#include "engine/core/World.h"

namespace engine {

namespace {
ApplicationState& State() {
    return World::Current().application();
}
} // namespace

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
int Application::sleepTimeout() {
    return State().sleepTimeout;
}
void Application::SetSleepTimeout(int timeout) {
    State().sleepTimeout = timeout;
}
const std::string& Application::persistentDataPath() {
    return State().persistentDataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    State().persistentDataPath = std::move(path);
}
void Application::Quit() {
    State().quitRequested = true;
}
void Application::Quit(int exitCode) {
    // Quit without a status leaves one set earlier by SetExitCode in place.
    SetExitCode(exitCode);
    Quit();
}
bool Application::IsQuitRequested() {
    return State().quitRequested;
}
void Application::SetExitCode(int exitCode) {
    State().exitCode = exitCode;
}
int Application::exitCode() {
    return State().exitCode;
}
void Application::NotifyPause(bool paused) {
    World::Current().RaiseApplicationPause(paused);
}
void Application::NotifyQuit() {
    World::Current().RaiseApplicationQuit();
}

std::string DefaultDataPath() {
    // A variable that is set but empty counts as missing. With only HOME=/home/player the result
    // is /home/player/.local/share/marlowick; with neither, it is a folder relative to the working
    // directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/marlowick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/marlowick";
    return "marlowick-data";
}

} // namespace engine
