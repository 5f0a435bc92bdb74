#include "engine/platform/App.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

App::App(AppOptions options, Backends backends)
    : options_(std::move(options)), backends_(std::move(backends)) {}

float App::NextFrameTime(double& last) {
    const double now = backends_.platform->Now();
    // A stall (a breakpoint, a dragged window) must not turn into one huge step.
    const double dt = std::clamp(now - last, 0.0, 0.25);
    last = now;
    return float(dt);
}

int App::Run(const std::function<void(World&)>& boot) {
    World world;
    ScopedWorld scope(world);
    AudioSystem::Of(world).SetDevice(std::move(backends_.audio));

    const std::string dataDir = options_.dataDir.empty() ? DefaultDataPath() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Debug::LogErrorFormat("cannot create the data folder {}: {}", dataDir, ec.message());
    world.application().persistentDataPath = dataDir;

    PreferencesStore prefs(std::filesystem::path(dataDir) / "prefs.json");
    PlayerPrefs::SetStore(&prefs);
    AssetDatabase assets(world, options_.assetsDir.empty()
                                    ? AssetDatabase::DefaultRoot()
                                    : std::filesystem::path(options_.assetsDir));
    ScopedAssetDatabase assetScope(assets);

    int exitCode = 0;
    if (!backends_.platform->Open(options_, world)) {
        Debug::LogError("the window could not be opened");
        exitCode = 1;
    } else {
        boot(world);
        const int frames = options_.frames > 0 ? options_.frames : (options_.headless ? 1 : 0);
        double last = backends_.platform->Now();
        for (int frame = 0; frames == 0 || frame < frames; ++frame) {
            if (!backends_.platform->PumpEvents(world)) break;
            world.Step(NextFrameTime(last));
            backends_.platform->Present(world);
            if (world.application().quitRequested) break;
        }
        if (!options_.screenshot.empty()) {
            std::string error;
            if (!backends_.platform->WriteScreenshot(options_.screenshot, error)) {
                Debug::LogError(error);
                exitCode = 1;
            }
        }
        world.RaiseApplicationQuit();
        backends_.platform->Close();
    }
    prefs.Save();
    PlayerPrefs::SetStore(nullptr);
    return exitCode;
}

} // namespace engine
