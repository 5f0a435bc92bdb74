/*
 * Starts the menu's music and banner with the scene, then waits for its two methods that Reflect
 * exposes by name. Playing goes from a click sound to the scene loader, which is asked for scene
 * 2.
 */
#include "game/MainMenu.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "game/Ads/AdManager.h"
#include "game/AudioManager.h"
#include "game/Scripts/SceneLoader.h"

namespace Veltrane::Marlowick {

void MainMenu::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("backgroundMusic", backgroundMusic);
    v.Method("StartGame", [this] { StartGame(); });
    v.Method("QuitGame", [this] { QuitGame(); });
}

// Without an audio manager the music is left out, but the banner is still shown.
engine::Routine MainMenu::Start() {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlayBGM(backgroundMusic.Get());
    AdManager::ShowBanner(AdManager::BannerPosition::TopLeft);
    return {};
}

void MainMenu::StartGame() {
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Click);
    StartGameAsync();
}

void MainMenu::StartGameAsync() {
    if (SceneLoader* loader = SceneLoader::instance())
        loader->LoadSceneNoWithContinue(StoreScene);
    else
        engine::Debug::LogError("the menu has no scene loader: the store cannot be loaded");
}

void MainMenu::QuitGame() {
    engine::Application::Quit();
}

} // namespace Veltrane::Marlowick
