// engine/platform/SdlPlatform.h
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/platform/Backends.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImGuiLayer.h"
#include "engine/render/Texture.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

// Turns window state changes into the game's pause notification: the game is paused
// while the window is minimised or has lost the focus, and hears only the changes.
class PauseTracker final {
public:
    // Each returns the new paused state when it changed.
    std::optional<bool> Minimized(bool minimized);
    std::optional<bool> Focused(bool focused);
    bool paused() const { return minimized_ || !focused_; }

private:
    std::optional<bool> Update(bool wasPaused);
    bool minimized_ = false;
    bool focused_ = true;
};

// One SDL event as the input layer sees it; false for events that are not input (window
// events, quit). `windowHeight` turns SDL's top-down y into the engine's bottom-up y.
bool TranslateSdlEvent(const SDL_Event& event, int windowWidth, int windowHeight, InputEvent& out);

// The desktop window: SDL2, an OpenGL 3.3 core context, the forward renderer and Dear
// ImGui. One frame with the app's loop:
//   PumpEvents  SDL events -> InputEventQueue, ImGui, window state (close, pause, size);
//               then ImGui's NewFrame
//   world.Step  the RenderSystem draws the 3D scene in the Render pass; ImGui calls go
//               anywhere in the step
//   Present     ImGui drawn over the scene, the screenshot frame captured, the swap, then
//               a wait for the frame rate (Application::targetFrameRate, 60 when unset;
//               vertical sync is off)
class SdlPlatform final : public PlatformBackend {
public:
    struct Settings {
        int width = 1280;
        int height = 720;
        std::string title = "Marlowick";
        bool capFrameRate = true; // benchmarks turn the wait off
        bool hidden = false;
    };

    SdlPlatform();
    explicit SdlPlatform(Settings settings);
    ~SdlPlatform() override;

    bool Open(const AppOptions& options, World& world) override;
    bool PumpEvents(World& world) override;
    void Present(World& world) override;
    void Inject(const InputScriptEntry& entry) override;
    bool WriteScreenshot(const std::string& path, std::string& error) override;
    double Now() override;
    void Close() override;

    ImGuiLayer& imgui() { return imgui_; }
    GlRenderer* renderer() const { return renderer_.get(); }
    int presentedFrames() const { return presented_; }

private:
    void HandleWindowEvent(const SDL_Event& event, World& world);
    void Pause(std::optional<bool> change, World& world);
    void UpdateScreenSize(World& world);
    void WaitForFrameRate(World& world);
    void FollowPointerCapture(World& world);
    void WriteScriptedScreenshots();

    Settings settings_;
    SDL_Window* window_ = nullptr;
    void* glContext_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    ImGuiLayer imgui_;
    World* world_ = nullptr;
    PauseTracker pause_;
    bool sdlStarted_ = false;
    bool pointerCaptured_ = false; // SDL's relative mouse mode is on

    std::string screenshotPath_;
    int screenshotFrame_ = 0; // 0: every frame (the last one presented is written)
    std::optional<Texture> capture_;
    std::vector<std::string> scriptedShots_; // this frame's, from the input script
    int presented_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point nextFrame_{};
};

} // namespace engine
