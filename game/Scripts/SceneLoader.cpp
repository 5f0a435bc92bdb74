/*
 * Loads scenes behind a loading panel that stays alive across scene changes. Requests pass through
 * BeginLoad, which refuses them while a load is running, and then start one of two coroutines: the
 * plain one brings the scene in by itself, the other waits until CanContinue is set. Both fill the
 * bar by elapsed time, not by real progress, and hold activation back until the load is ready.
 * They share _asyncOp, CanContinue and the screen objects, so two must not run at once.
 */
#include "game/Scripts/SceneLoader.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"

namespace {

// Seconds of real time the bar takes from empty to full; it stops at 99% until the scene is in.
constexpr float FillSeconds = 3.0f;
constexpr float HoldValue = 0.99f;
// How far a load gets before it waits only for its activation.
constexpr float ReadyProgress = 0.9f;

} // namespace

void SceneLoader::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("LoadingPanel", LoadingPanel);
    v("LoadingBar", LoadingBar);
    v("TapToContinue", TapToContinue);
    v("LoadingSlider", LoadingSlider);
    v("PersentageText", PersentageText);
    v("CanContinue", CanContinue);
    // Registered for the overload taking an index; the one taking a name is not exposed here.
    v.Method("LoadSceneNo", [this](int i) { LoadSceneNo(i); });
    v.Method("LoadSceneNoWithContinue", [this](int i) { LoadSceneNoWithContinue(i); });
    v.Method("ReloadScene", [this] { ReloadScene(); });
    v.Method("TapToContinueFunction", [this] { TapToContinueFunction(); });
}

std::string SceneLoader::GetSceneNameFromBuildIndex(std::int32_t index) {
    return engine::SceneManager::GetSceneByBuildIndex(index).name;
}

std::string SceneLoader::PercentText(float barValue) {
    // The product stays a float: 0.29 shows "29%", where a double would make it 28.99...
    const float percent = barValue * 100.0f;
    // The cast cuts off the fraction, so 0.559 shows "55%" and the text does not run ahead of the
    // bar.
    return std::to_string(static_cast<int>(percent)) + "%";
}

// ---- creation and input --------------------------------------------------------------------

void SceneLoader::Awake() {
    // A second loader, as when a scene containing one is entered again, removes itself and returns
    // before it can replace the instance or add a listener.
    if (instance_ && instance_.Get() != this) {
        engine::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    SetActive(LoadingPanel, false);
    if (engine::Button* button = TapToContinue.Get()) {
        // The listener checks a handle, so a click after the loader is gone does nothing.
        const engine::Handle<SceneLoader> self(this);
        button->onClick.AddListener([self] {
            if (SceneLoader* loader = self.Get()) loader->TapToContinueFunction();
        });
    }
}

// Keys count only while the button is visible and CanContinue is still false; a plain load sets it
// to true at its start and so ignores them.
void SceneLoader::Update() {
    // On desktop any key continues as well as a click on the screen-wide button.
    if (ContinueShown() && !CanContinue && engine::Input::anyKeyDown()) TapToContinueFunction();
}

bool SceneLoader::ContinueShown() const {
    const engine::Button* button = TapToContinue.Get();
    // Takes the parents into account too, so a button left active under a hidden parent does not
    // count as shown.
    return button && button->gameObject().activeInHierarchy();
}

// ---- requests ------------------------------------------------------------------------------

bool SceneLoader::BeginLoad(bool hideContinue) {
    // Tested before the screen is touched, so a refused request does not disturb the load in
    // progress.
    if (IsLoading()) {
        engine::Debug::Log("a scene is loading already: the new request is ignored");
        return false;
    }
    if (hideContinue && TapToContinue) TapToContinue->gameObject().SetActive(false);
    SetActive(LoadingPanel, true);
    return true;
}

void SceneLoader::LoadSceneNo(std::int32_t i) {
    if (BeginLoad(true)) loading_ = StartCoroutine(LoadAsynchronously(i));
}

void SceneLoader::LoadSceneNoWithContinue(std::int32_t i) {
    // The index is turned into a name because the waiting load takes names.
    if (BeginLoad(true))
        loading_ = StartCoroutine(LoadAsynchronouslyWithContinue(GetSceneNameFromBuildIndex(i)));
}

// Unlike the overload taking an index, this one waits for the player before the scene comes in.
void SceneLoader::LoadSceneNo(const std::string& name) {
    if (BeginLoad(true)) loading_ = StartCoroutine(LoadAsynchronouslyWithContinue(name));
}

void SceneLoader::ReloadScene() {
    if (BeginLoad(false))
        loading_ = StartCoroutine(
            LoadAsynchronouslyWithContinue(engine::SceneManager::GetActiveScene().name));
}

// ---- the loads -----------------------------------------------------------------------------

engine::Routine SceneLoader::LoadAsynchronously(std::int32_t buildIndex) {
    // Set from the start, as this load asks for no tap.
    CanContinue = true;
    ResetBar();
    // Measured in real time, so a time scale of zero does not stall the load; the panel can be
    // drawn meanwhile.
    co_await engine::WaitForSecondsRealtime(0.1);
    _asyncOp = engine::SceneManager::LoadSceneAsync(buildIndex);
    // Must come straight after the load starts, or a quick load could switch scenes while the bar
    // is still filling.
    _asyncOp.SetAllowSceneActivation(false);
    co_await FillBar();
    co_await FinishPlainLoad();
    SetActive(LoadingPanel, false);
}

engine::Routine SceneLoader::FinishPlainLoad() {
    // The ready branch runs once: allowing activation makes its own condition false, and the loop
    // then waits frame by frame until the load is done.
    while (!_asyncOp.isDone()) {
        // Once allowed, the scene comes in at the start of the next frame.
        if (WaitsForActivationOnly() && !_asyncOp.allowSceneActivation()) {
            ShowReady();
            co_await engine::WaitForSecondsRealtime(1.0);
            co_await engine::WaitForEndOfFrame();
            _asyncOp.SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame();
    }
}

// The name is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Routine SceneLoader::LoadAsynchronouslyWithContinue(std::string name) {
    CanContinue = false;
    ResetBar();
    co_await engine::WaitForSecondsRealtime(0.1);
    _asyncOp = engine::SceneManager::LoadSceneAsync(name);
    _asyncOp.SetAllowSceneActivation(false);
    co_await FillBar();
    while (!_asyncOp.isDone()) {
        if (WaitsForActivationOnly()) {
            ShowReady();
            co_await engine::WaitForSecondsRealtime(1.0);
            // The continue button takes the bar's place; ResetBar shows the bar again for the next
            // load.
            SetActive(LoadingBar, false);
            if (TapToContinue) TapToContinue->gameObject().SetActive(true);
            break;
        }
        co_await engine::NextFrame();
    }
    // A scene that cannot load (logged by the scene system) leaves the old one in place;
    // the loading screen must not stay up waiting for a tap that leads nowhere.
    if (_asyncOp.failed()) {
        SetActive(LoadingPanel, false);
        co_return;
    }
    // CanContinue was cleared at the top of this routine, so a tap from an earlier load cannot end
    // this wait.
    co_await engine::WaitUntil([this] { return CanContinue; });
    co_await engine::WaitForEndOfFrame();
    _asyncOp.SetAllowSceneActivation(true);
    SetActive(LoadingPanel, false);
    // Still loading until the scene is in, so no request slips in between.
    const engine::Wait activated = _asyncOp.AsWait();
    co_await activated;
}

engine::Routine SceneLoader::FillBar() {
    float lerp = 0;
    do {
        // Unscaled time keeps the bar moving in a paused game. At 0.05 s a frame each step adds
        // about 0.0167, so the loop ends after 60 frames, or 3 seconds.
        lerp += engine::Time::unscaledDeltaTime() / FillSeconds;
        ShowBar(lerp);
        co_await engine::NextFrame();
    } while (lerp < HoldValue);
    // A long last frame can carry the value past the mark, so the bar is set back to exactly 99%.
    ShowBar(HoldValue);
    co_await engine::NextFrame();
}

// ---- the screen ----------------------------------------------------------------------------

void SceneLoader::ResetBar() {
    SetText(StartText);
    // An earlier load that waited for a tap has left the bar hidden.
    SetActive(LoadingBar, true);
    if (LoadingSlider) LoadingSlider->SetValue(0.0f);
}

void SceneLoader::ShowBar(float value) {
    float shown = engine::Mathf::Clamp01(value);
    if (engine::Slider* slider = LoadingSlider.Get()) {
        slider->SetValue(shown);
        // Read back so that the text agrees with what the slider really holds; without a slider
        // the clamped value is shown.
        shown = slider->value();
    }
    SetText(PercentText(shown));
}

void SceneLoader::ShowReady() {
    if (LoadingSlider) LoadingSlider->SetValue(1.0f);
    SetText(ReadyText);
}

void SceneLoader::SetText(const std::string& text) {
    if (engine::Label* label = PersentageText.Get()) label->SetText(text);
}

bool SceneLoader::WaitsForActivationOnly() const {
    // Progress is a float, so it is compared with a tolerance. A failed load is excluded, which
    // keeps the continue button from being offered for it.
    return !_asyncOp.failed() && engine::Mathf::Approximately(_asyncOp.progress(), ReadyProgress);
}

void SceneLoader::SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    // Objects that are not assigned are skipped, so a loading screen may leave some of them out.
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}
