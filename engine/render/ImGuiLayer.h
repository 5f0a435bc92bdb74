// engine/render/ImGuiLayer.h
#pragma once

#include <string>

struct SDL_Window;
union SDL_Event;
struct ImFont;
struct ImGuiContext;

namespace engine {

// Dear ImGui on the game window: its context, the SDL2 and OpenGL 3 backends, and the
// DejaVu fonts. The window backend drives it, once per frame:
//
//   PumpEvents:  ProcessEvent for each SDL event, then BeginFrame (ImGui::NewFrame)
//   world.Step:  any system or component may issue ImGui calls and fill draw lists
//                (ImGui::GetBackgroundDrawList() and GetForegroundDrawList() included),
//                from Update, LateUpdate or Render; the 3D scene is drawn in Render
//   Present:     EndFrame renders ImGui's draw data over the scene, then the swap
//
// so widgets always sit on top of the world, and the console on top of widgets drawn to
// the background list.
class ImGuiLayer final {
public:
    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Needs the window's GL context to be current. False with the reason in `error`.
    bool Init(SDL_Window* window, void* glContext, std::string& error);
    void Shutdown();
    bool IsInitialised() const { return context_ != nullptr; }

    // True when ImGui used the event (a console window under the mouse, text typed into it).
    bool ProcessEvent(const SDL_Event& event);
    void BeginFrame();
    void EndFrame();
    bool inFrame() const { return inFrame_; }

    // ImGui wants the pointer or the keyboard for itself this frame (a window is hovered
    // or focused); the input layer should then leave those events to it.
    bool WantsPointer() const;
    bool WantsKeyboard() const;

    // DejaVu Sans at 18 px (ImGui's default font here) and at 48 px for large HUD text;
    // both fall back to ImGui's built-in font when the file is missing.
    ImFont* defaultFont() const { return defaultFont_; }
    ImFont* largeFont() const { return largeFont_; }

private:
    ImGuiContext* context_ = nullptr;
    ImFont* defaultFont_ = nullptr;
    ImFont* largeFont_ = nullptr;
    bool sdlBackend_ = false;
    bool glBackend_ = false;
    bool inFrame_ = false;
};

} // namespace engine
