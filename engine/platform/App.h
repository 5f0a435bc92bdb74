// engine/platform/App.h
#pragma once

#include <functional>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Backends.h"

namespace engine {

class World;
class InputScript;

// Runs the game: checks the asset folder, takes the data folder (one game per folder),
// sets up the world and the preferences, lets the game boot (load its first scene), then
// steps frames until the player quits or the requested number of frames ran. On the way
// out it raises the quit notification and commits the preferences.
class App final {
public:
    App(AppOptions options, Backends backends);

    // Returns the process exit code: 0 for a good run, 1 when the start failed (no asset
    // folder, the data folder in use, no window, or a part of the game that reported
    // Application::SetExitCode) or the screenshot could not be written.
    int Run(const std::function<void(World&)>& boot);

    const AppOptions& Options() const { return options_; }
    // What a scripted run's `report` lines print: the game describes its own state.
    void SetReporter(std::function<std::string()> reporter) { reporter_ = std::move(reporter); }

    // The frame time of a run with --frames N, whatever the clock says.
    static constexpr float CountedFrameTime = 1.0f / 60.0f;

private:
    float NextFrameTime(double& last);
    void RunFrames(World& world, const InputScript* script);
    void Report(int frame) const;
    bool Boot(const std::function<void(World&)>& boot, World& world);
    int Play(const std::function<void(World&)>& boot, World& world, const InputScript* script);

    AppOptions options_;
    Backends backends_;
    std::function<std::string()> reporter_;
};

} // namespace engine
