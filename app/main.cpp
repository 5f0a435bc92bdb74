// The game executable: parses the command line and runs the app.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/HouseAds.h"
#include "engine/ads/LocalConsent.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/console/LogConsole.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/SdlPlatform.h"
#include "game/Ads/AdServices.h"
#include "game/GameTypes.h"
#include "game/StoreReport.h"

namespace {

using namespace engine;

// The scene the game opens with: the one named on the command line (a build index or a
// name), else build index 0, the splash. None when the build list has no scene file yet.
std::optional<std::string> StartScene(const std::filesystem::path& assets,
                                      const std::string& requested) {
    const std::vector<std::string>& list = SceneManager::System().BuildList();
    if (!requested.empty()) {
        // Digits alone make it a build index, so "3" is looked up in the list while "Level3" or
        // "-1" is returned as a name.
        const bool isIndex = requested.find_first_not_of("0123456789") == std::string::npos;
        if (!isIndex) return requested;
        const std::size_t index = std::stoul(requested);
        // An index past the end goes back as its digits, so with four scenes "9" is tried as a
        // scene name and the failure is reported under the text the user typed.
        return index < list.size() ? list[index] : requested;
    }
    // Only this default is checked on disk. A requested scene is returned unchecked, and a bad one
    // shows up when LoadScene returns false.
    if (!list.empty() && std::filesystem::exists(assets / "Scenes" / (list.front() + ".json")))
        return list.front();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
    // Bad arguments exit with 2, which sets them apart from the 1 returned when the opening scene
    // fails.
    if (const auto error = engine::ParseAppOptions(args, options)) {
        std::fprintf(stderr, "marlowick: %s\n%s", error->c_str(),
                     engine::AppUsage(argv[0]).c_str());
        return 2;
    }
    if (options.showHelp) {
        std::printf("%s", engine::AppUsage(argv[0]).c_str());
        return 0;
    }
    engine::RegisterEngineTypes();
    Veltrane::Marlowick::RegisterGameTypes();

    engine::Backends backends;
    // A headless run creates neither backend and leaves both members as Backends initialises them.
    if (!options.headless) {
        backends.platform = std::make_unique<engine::SdlPlatform>();
        backends.audio = engine::OpenAudioDevice();
    }
    // The game ships with its own house ads and on-device analytics, no outside service.
    backends.ads = std::make_unique<engine::HouseAds>();
    backends.consent = std::make_unique<engine::LocalConsent>();
    backends.analytics = std::make_unique<engine::JsonLinesAnalytics>();
    const std::filesystem::path assets = options.assetsDir.empty()
                                             ? engine::AssetDatabase::DefaultRoot()
                                             : std::filesystem::path(options.assetsDir);
    // The backends are moved into the app here, so the local variable must not be used for them
    // afterwards.
    engine::App app(options, std::move(backends));
    app.SetReporter(Veltrane::Marlowick::DescribeStore);
    // The start callback returns nothing, so it reports failure through this flag, captured by
    // reference. The flag must outlive Run.
    bool startFailed = false;
    const int exitCode = app.Run([&](engine::World& world) {
        engine::Debug::Log("Marlowick started");
        Veltrane::Marlowick::CreateAdServices();
        const auto scene = StartScene(assets, options.scene);
        // The empty case is tested first, so the optional is dereferenced only when it holds a
        // name. The branches below use the same test to choose the message.
        if (!scene || !SceneManager::LoadScene(*scene)) {
            if (scene)
                engine::Debug::LogErrorFormat("the game cannot start in scene \"{}\"", *scene);
            else
                engine::Debug::LogErrorFormat("no scene of the build list has a file in {}",
                                              assets.string());
            startFailed = true;
            world.application().quitRequested = true;
        }
    });
    // A failed start overrides whatever code Run returned, so a calling script sees 1 even if the
    // loop ended normally.
    return startFailed ? 1 : exitCode;
}
