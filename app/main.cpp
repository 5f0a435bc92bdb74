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
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/App.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLabel3D.h"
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
        const bool isIndex = requested.find_first_not_of("0123456789") == std::string::npos;
        if (!isIndex) return requested;
        const std::size_t index = std::stoul(requested);
        return index < list.size() ? list[index] : requested;
    }
    if (!list.empty() && std::filesystem::exists(assets / "Scenes" / (list.front() + ".json")))
        return list.front();
    return std::nullopt;
}

GameObject* Shape(PrimitiveType type, const char* name, const Vector3& position,
                  const Vector3& scale, const Color& color) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->SetPrimitive(type);
    go->AddComponent<MeshRenderer>()->material()->SetColor(color);
    return go;
}

// Temporary, until the store scene exists: a floor, a few coloured shapes, a sign, the sun
// and a camera, so the window shows something. The screenshot test looks for the sky at
// the top and the red cube at the centre.
void BuildDemoScene(Material& sky) {
    sky.SetShader(ShaderKind::Sky);
    sky.SetColor("_Color", {0.25f, 0.45f, 0.85f, 1.0f});
    sky.SetColor("_HorizonColor", {0.75f, 0.85f, 0.95f, 1.0f});
    RenderSettings::SetSkybox(&sky);
    RenderSettings::SetAmbientLight({0.35f, 0.35f, 0.4f, 1.0f});

    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->transform().SetPosition({0, 3, -8});
    camera->transform().LookAt({0, 0.5f, 0});

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    Light* light = sun->AddComponent<Light>();
    light->intensity = 1.1f;
    RenderSettings::SetSun(light);

    Shape(PrimitiveType::Plane, "Floor", {0, 0, 0}, {2, 1, 2}, {0.55f, 0.55f, 0.5f, 1});
    Shape(PrimitiveType::Cube, "Red Cube", {0, 0.5f, 0}, Vector3::one, {0.9f, 0.1f, 0.1f, 1});
    Shape(PrimitiveType::Cube, "Green Cube", {-2.5f, 0.5f, 1.5f}, Vector3::one,
          {0.1f, 0.8f, 0.2f, 1});
    GameObject* blue = Shape(PrimitiveType::Cube, "Blue Cube", {2.5f, 0.5f, 1.5f}, Vector3::one,
                             {0.15f, 0.3f, 0.9f, 1});
    blue->AddComponent<Outline>()->color = {0, 1, 1, 1};
    Shape(PrimitiveType::Sphere, "Ball", {-1.2f, 0.35f, -1.5f}, Vector3::one * 0.7f,
          {0.95f, 0.8f, 0.1f, 1});
    Shape(PrimitiveType::Cylinder, "Post", {1.3f, 0.5f, -1.2f}, {0.4f, 0.5f, 0.4f},
          {0.6f, 0.3f, 0.8f, 1});

    GameObject* sign = GameObject::Create("Sign");
    sign->transform().SetPosition({0, 2.4f, 1.5f});
    auto* text = sign->AddComponent<TextLabel3D>();
    text->SetText("<color=#FFD24A>Marlowick</color> <size=60%>demo</size>");
    text->SetFontSize(8);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::AppOptions options;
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
    engine::Material sky;
    engine::App app(options, std::move(backends));
    app.SetReporter(Veltrane::Marlowick::DescribeStore);
    bool startFailed = false;
    const int exitCode = app.Run([&](engine::World& world) {
        engine::Debug::Log("Marlowick started");
        Veltrane::Marlowick::CreateAdServices();
        const auto scene = StartScene(assets, options.scene);
        if (!scene) {
            BuildDemoScene(sky);
        } else if (!SceneManager::LoadScene(*scene)) {
            engine::Debug::LogErrorFormat("the game cannot start in scene \"{}\"", *scene);
            startFailed = true;
            world.application().quitRequested = true;
        }
    });
    return startFailed ? 1 : exitCode;
}
