/*
 * Runs a Dear ImGui context on its SDL2 and OpenGL3 backends. After Init, events go in through
 * ProcessEvent, and interface calls belong between BeginFrame and EndFrame, which draws them. The
 * flags for the two backends and the open frame record how far things got, so Shutdown can undo
 * exactly that much.
 */
#include "engine/render/ImGuiLayer.h"

#include <filesystem>

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Debug.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GlShader.h"

namespace engine {

ImGuiLayer::~ImGuiLayer() {
    Shutdown();
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, std::string& error) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // window placement is not worth a file in the working folder
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsDark();

    const std::string font = DefaultFontPath();
    std::error_code ec;
    if (std::filesystem::is_regular_file(font, ec)) {
        defaultFont_ = io.Fonts->AddFontFromFileTTF(font.c_str(), 18.0f);
        largeFont_ = io.Fonts->AddFontFromFileTTF(font.c_str(), 48.0f);
    } else {
        Debug::LogWarning("the interface font is missing (" + font + "); using the built-in one");
    }
    // Covers both a missing file and one that failed to load, so after a successful Init neither
    // font pointer is null.
    if (!defaultFont_) defaultFont_ = io.Fonts->AddFontDefault();
    if (!largeFont_) largeFont_ = defaultFont_;
    io.FontDefault = defaultFont_;

    sdlBackend_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    // The backend takes the "#version" line only; the rest of its shader is its own.
    const std::string preamble = ShaderPreamble();
    const std::string version = preamble.substr(0, preamble.find('\n'));
    // The GL backend starts only if the SDL one did, so glBackend_ alone tells whether both are
    // running.
    glBackend_ = sdlBackend_ && ImGui_ImplOpenGL3_Init(version.c_str());
    if (!glBackend_) {
        error = "Dear ImGui's SDL2/OpenGL3 backends did not start";
        Shutdown();
        return false;
    }
    return true;
}

// The backends go before the context because they keep their data in it. Clearing context_ makes a
// second call, such as the destructor's after a failed Init, do nothing.
void ImGuiLayer::Shutdown() {
    if (!context_) return;
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    inFrame_ = false;
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    glBackend_ = sdlBackend_ = false;
    ImGui::DestroyContext(context_);
    context_ = nullptr;
    defaultFont_ = largeFont_ = nullptr;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!context_) return false;
    ImGui::SetCurrentContext(context_);
    return ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::BeginFrame() {
    if (!context_ || inFrame_) return;
    ImGui::SetCurrentContext(context_);
    // The backends come first, as ImGui::NewFrame reads the display size and input they supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::EndFrame() {
    if (!context_ || !inFrame_) return;
    ImGui::SetCurrentContext(context_);
    // Render also closes the frame, so ImGui::EndFrame is needed only in Shutdown, where an open
    // frame is dropped undrawn.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    inFrame_ = false;
}

bool ImGuiLayer::WantsPointer() const {
    // GetIO needs a live context, so context_ is tested first.
    return context_ && ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiLayer::WantsKeyboard() const {
    return context_ && ImGui::GetIO().WantCaptureKeyboard;
}

} // namespace engine
