#include "engine/platform/App.h"

#include <algorithm>
#include <filesystem>

#include "engine/ads/AdsSystem.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/memory/MemorySystem.h"
#include "engine/io/AtomicFile.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/InputScript.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

App::App(AppOptions options, Backends backends)
    : options_(std::move(options)), backends_(std::move(backends)) {}

float App::NextFrameTime(double& last) {
    const double now = backends_.platform->Now();
    // A counted run (a capture, a test) is the same however slow the machine: each frame is
    // one frame of the target rate, so timed events (the fader, the first ad) land on the
    // same frame every time.
    if (options_.frames > 0) {
        last = now;
        return CountedFrameTime;
    }
    // A stall (a breakpoint, a dragged window) must not turn into one huge step.
    const double dt = std::clamp(now - last, 0.0, 0.25);
    last = now;
    return float(dt);
}

void App::Report(int frame) const {
    Debug::LogFormat("report {}: {}", frame, reporter_ ? reporter_() : std::string("-"));
}

// A scripted run replays the same way each time: all its frames are 1/60 s long.
void App::RunFrames(World& world, const InputScript* script) {
    using Kind = InputScriptEntry::Kind;
    const int frames = options_.frames > 0 ? options_.frames : (options_.headless ? 1 : 0);
    double last = backends_.platform->Now();
    for (int frame = 0; frames == 0 || frame < frames; ++frame) {
        // A boot that failed has asked to quit already: no frame of an empty world.
        if (world.application().quitRequested) break;
        const std::vector<InputScriptEntry> entries =
            script ? script->At(frame) : std::vector<InputScriptEntry>();
        for (const InputScriptEntry& e : entries)
            if (e.kind != Kind::Report) backends_.platform->Inject(e);
        if (!backends_.platform->PumpEvents(world)) break;
        const float dt = NextFrameTime(last);
        world.Step(script ? 1.0f / 60.0f : dt);
        backends_.platform->Present(world);
        for (const InputScriptEntry& e : entries)
            if (e.kind == Kind::Report) Report(frame);
    }
}

bool App::Boot(const std::function<void(World&)>& boot, World& world) {
    try {
        boot(world);
        return true;
    } catch (const std::exception& e) {
        // A scene whose start-up throws leaves nothing worth running.
        Debug::LogErrorFormat("the game could not start: {}", e.what());
        return false;
    }
}

int App::Play(const std::function<void(World&)>& boot, World& world, const InputScript* script) {
    // A start that threw is not told to quit: what it half made must not save over the
    // player's files.
    if (!Boot(boot, world)) return 1;
    RunFrames(world, script);
    int exitCode = 0;
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!backends_.platform->WriteScreenshot(options_.screenshot, error)) {
            Debug::LogError(error);
            exitCode = 1;
        }
    }
    world.RaiseApplicationQuit();
    return exitCode;
}

int App::Run(const std::function<void(World&)>& boot) {
    const std::filesystem::path assetsRoot = options_.assetsDir.empty()
                                                 ? AssetDatabase::DefaultRoot()
                                                 : std::filesystem::path(options_.assetsDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsRoot, ec)) {
        Debug::LogErrorFormat("the assets folder {} does not exist; give it with --assets",
                              assetsRoot.string());
        return 1;
    }

    const std::string dataDir = options_.dataDir.empty() ? DefaultDataPath() : options_.dataDir;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Debug::LogErrorFormat("cannot create the data folder {}: {}", dataDir, ec.message());
    const DataFolderLock lock(dataDir);
    if (!lock.Held()) {
        Debug::LogError(lock.Error());
        return 1;
    }
    if (!lock.Error().empty()) Debug::LogWarning(lock.Error());
    RemoveLeftoverTemporaries(dataDir);

    World world;
    ScopedWorld scope(world);
    AudioSystem::Of(world).SetDevice(std::move(backends_.audio));
    AdsSystem::Of(world).SetAds(std::move(backends_.ads));
    AdsSystem::Of(world).SetConsent(std::move(backends_.consent));
    AnalyticsSystem::Of(world).SetService(std::move(backends_.analytics));
    MemorySystem::Of(world).SetBridge(std::move(backends_.memory));
    world.application().persistentDataPath = dataDir;

    PreferencesStore prefs(std::filesystem::path(dataDir) / "prefs.json");
    PlayerPrefs::SetStore(&prefs);
    AssetDatabase assets(world, assetsRoot);
    ScopedAssetDatabase assetScope(assets);

    int exitCode = 1;
    std::optional<InputScript> script;
    if (!options_.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(options_.inputScript, error);
        if (!script) {
            Debug::LogError(error);
            prefs.Save();
            PlayerPrefs::SetStore(nullptr);
            return 1;
        }
    }
    if (!backends_.platform->Open(options_, world)) {
        Debug::LogError("the window could not be opened");
    } else {
        exitCode = Play(boot, world, script ? &*script : nullptr);
        backends_.platform->Close();
    }
    prefs.Save();
    PlayerPrefs::SetStore(nullptr);
    return exitCode != 0 ? exitCode : world.application().exitCode;
}

} // namespace engine
