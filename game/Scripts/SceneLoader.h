// game/Scripts/SceneLoader.h
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

// Loads the app's scenes behind the loading screen: a bar that fills in about three seconds
// of real time whatever the real loading time, holds at 99% until the scene is ready and
// shows "100 %" for a second. The menu's load of the store then waits for a tap (a click or
// any key on desktop) before the store is shown. The first loader survives every scene load;
// later copies remove themselves.
//
// One load at a time: a request while a load runs is ignored, so a second tap on play cannot
// start a second load on the same screen. Activation is only ever allowed at the end of a
// frame, so the new scene replaces the old one at the start of the next frame, never during
// a frame's update.
class SceneLoader final : public engine::Behaviour {
public:
    static SceneLoader* instance() { return instance_.Get(); }

    // Without the continue step (the splash's load of the menu).
    void LoadSceneNo(std::int32_t i);
    // With the continue step (the menu's load of the store).
    void LoadSceneNoWithContinue(std::int32_t i);
    void LoadSceneNo(const std::string& name);
    // The active scene again, with the continue step; the continue button is not hidden first.
    void ReloadScene();
    void TapToContinueFunction() { CanContinue = true; }

    // The scene's name at the build index, as the build list gives it.
    static std::string GetSceneNameFromBuildIndex(std::int32_t index);
    // The bar's label while it fills: the whole percent, truncated, and "%" with no blank.
    static std::string PercentText(float barValue);
    static constexpr const char* StartText = "0 %";
    static constexpr const char* ReadyText = "100 %";

    bool IsLoading() const { return loading_.IsRunning(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::GameObject> LoadingPanel;
    engine::Handle<engine::GameObject> LoadingBar;
    engine::Handle<engine::Button> TapToContinue;
    engine::Handle<engine::Slider> LoadingSlider;
    engine::Handle<engine::Label> PersentageText;
    bool CanContinue = true;

protected:
    void Awake() override;
    void Update() override;

private:
    bool BeginLoad(bool hideContinue);
    engine::Routine LoadAsynchronously(std::int32_t buildIndex);
    engine::Routine LoadAsynchronouslyWithContinue(std::string name);
    engine::Routine FillBar();
    engine::Routine FinishPlainLoad();
    void ResetBar();
    void ShowBar(float value);
    void ShowReady();
    void SetText(const std::string& text);
    bool WaitsForActivationOnly() const;
    bool ContinueShown() const;
    void SetActive(const engine::Handle<engine::GameObject>& object, bool active);

    static inline engine::Handle<SceneLoader> instance_;
    engine::AsyncOperation _asyncOp;
    engine::Coroutine loading_;
};
