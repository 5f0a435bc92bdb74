/*
 * Sets up the app on its first scene and decides whether the privacy notice is shown. Awake sets
 * the frame pace and the stored volumes; Start then looks for the saved answer and either hides
 * the notice and loads the menu, or leaves it up until Accept or Decline reaches Answer.
 */
#include "game/Scripts/SplashSceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/SceneLoader.h"
#include "game/UI/SettingsWindow.h"

void SplashSceneManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("audioMixer", audioMixer);
    v.Method("Accept", [this] { Accept(); });
    v.Method("Decline", [this] { Decline(); });
}

void SplashSceneManager::Awake() {
    engine::Application::SetTargetFrameRate(FrameRate);
    engine::Application::SetSleepTimeout(engine::Application::NeverSleep);
    if (engine::AudioMixer* mixer = audioMixer.Get())
        Veltrane::Marlowick::SettingsWindow::ApplyStoredVolumes(*mixer);
}

engine::Routine SplashSceneManager::Start() {
    // Only the key's presence counts, not its value, so any stored answer skips the notice.
    const bool answered = engine::PlayerPrefs::HasKey(PolicyKey);
    gameObject().SetActive(!answered);
    if (answered) LoadMenu();
    return {};
}

void SplashSceneManager::Answer() {
    engine::PlayerPrefs::SetInt(PolicyKey, 1);
    // Kept at once: the notice must not come back because the app was killed, not quit.
    engine::PlayerPrefs::Save();
    LoadMenu();
}

void SplashSceneManager::LoadMenu() {
    if (SceneLoader* loader = SceneLoader::instance())
        loader->LoadSceneNo(MenuScene);
    else
        engine::Debug::LogError("the splash has no scene loader: the menu cannot be loaded");
}
