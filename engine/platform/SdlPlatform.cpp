/*
 * Connects SDL and OpenGL to the engine's frame loop: SDL events become queued input, pause
 * changes and screen size, and each finished frame is captured if asked for, swapped and paced.
 * Open builds window, context and renderer in that order, and Close undoes them in an order that
 * keeps the context current while GPU objects go. Between the two, PumpEvents starts a frame and
 * Present ends it, with ImGui's frame opened in the one and closed in the other. Scripted input is
 * pushed into SDL's queue by Inject and so comes back through the next polling of events.
 */
#include "engine/platform/SdlPlatform.h"

#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/console/LogConsole.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/InputEventQueue.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/InputScript.h"
#include "engine/render/Gl.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Compares the state before a change with the state after it. Losing the focus while already
// minimised leaves the game paused, so the result is empty and no second notification goes out.
std::optional<bool> PauseTracker::Update(bool wasPaused) {
    if (paused() == wasPaused) return std::nullopt;
    return paused();
}

std::optional<bool> PauseTracker::Minimized(bool minimized) {
    // Taken before the field changes; read afterwards, it would equal the new state and no change
    // would ever be reported.
    const bool was = paused();
    minimized_ = minimized;
    return Update(was);
}

std::optional<bool> PauseTracker::Focused(bool focused) {
    const bool was = paused();
    focused_ = focused;
    return Update(was);
}

namespace {

// The game numbers the left, right and middle buttons 0, 1, 2; further buttons count as the
// middle one.
MouseButton ButtonOf(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    default:
        return MouseButton::Middle;
    }
}

// Keys the game has no name for are not input.
bool TranslateKey(const SDL_Event& e, InputEvent& out) {
    out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    out.key = KeyCodeFromName(SDL_GetKeyName(e.key.keysym.sym));
    out.repeat = e.key.repeat != 0;
    return out.key != KeyCode::None;
}

} // namespace

bool TranslateSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight, InputEvent& out) {
    using Type = InputEvent::Type;
    // SDL measures y down from the top edge: in a window 720 high, y = 100 becomes 620.
    const auto flipY = [&](float y) { return float(windowHeight) - y; };
    // Clears what an earlier event left, since each case below fills only the fields it needs.
    out = InputEvent();
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return TranslateKey(e, out);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseButtonDown : Type::MouseButtonUp;
        out.button = ButtonOf(e.button.button);
        out.position = {float(e.button.x), flipY(float(e.button.y))};
        return true;
    case SDL_MOUSEMOTION:
        out.type = Type::MouseMove;
        out.position = {float(e.motion.x), flipY(float(e.motion.y))};
        // A relative motion needs only its sign turned; the window height cancels out of a
        // difference.
        out.delta = {float(e.motion.xrel), -float(e.motion.yrel)};
        return true;
    case SDL_MOUSEWHEEL:
        out.type = Type::MouseWheel;
        // SDL's wheel y is already positive away from the user, so it is not flipped like the
        // positions.
        out.delta = {float(e.wheel.x), float(e.wheel.y)};
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        out.type = e.type == SDL_FINGERDOWN ? Type::TouchDown
                   : e.type == SDL_FINGERUP ? Type::TouchUp
                                            : Type::TouchMove;
        out.finger = int(e.tfinger.fingerId);
        // Touch coordinates are fractions of the window, y down.
        out.position = {e.tfinger.x * float(windowWidth), flipY(e.tfinger.y * float(windowHeight))};
        // Fractions scale to pixels: dx = 0.1 in a window 1280 wide is a motion of 128.
        out.delta = {e.tfinger.dx * float(windowWidth), -e.tfinger.dy * float(windowHeight)};
        return true;
    case SDL_TEXTINPUT:
        out.type = Type::TextInput;
        out.text = e.text.text;
        return true;
    default:
        return false;
    }
}

SdlPlatform::SdlPlatform() : SdlPlatform(Settings{}) {}
SdlPlatform::SdlPlatform(Settings settings) : settings_(std::move(settings)) {}
// Also covers an Open that failed halfway, because Close checks which handles exist before
// releasing them.
SdlPlatform::~SdlPlatform() {
    Close();
}

// Each step needs the one before it: attributes shape the window, the window carries the context,
// and the renderer calls into the context. On failure it returns false and leaves what was already
// created for Close to release. `world` is kept as a plain pointer, so it must stay alive until
// Close.
bool SdlPlatform::Open(const AppOptions& options, World& world) {
    world_ = &world;
    screenshotPath_ = options.screenshot;
    screenshotFrame_ = options.frames;
    // Touches are delivered as touches; the input layer decides what a pointer is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Debug::LogErrorFormat("SDL could not start its video: {}", SDL_GetError());
        return false;
    }
    // Set only after a successful start, so that Close's SDL_QuitSubSystem stays paired with this
    // init.
    sdlStarted_ = true;
    IMG_Init(IMG_INIT_PNG);
#ifdef MARLOWICK_GLES
    // The attributes have to be set before SDL_CreateWindow, which picks the pixel format from
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (settings_.hidden) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings_.width, settings_.height, flags);
    if (!window_) {
        Debug::LogErrorFormat("SDL could not open the window: {}", SDL_GetError());
        return false;
    }
    glContext_ = SDL_GL_CreateContext(window_);
    if (!glContext_) {
        Debug::LogErrorFormat("no OpenGL 3.3 core context: {}", SDL_GetError());
        return false;
    }
    // glGetString below and the renderer's start both need a current context on this thread.
    SDL_GL_MakeCurrent(window_, glContext_);
    SDL_GL_SetSwapInterval(0); // the frame rate is paced by the clock, not the display
    Debug::LogFormat("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    std::string error;
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(error)) {
        Debug::LogError("the renderer could not start: " + error);
        // Dropped while the context is still current; renderer() then returns null.
        renderer_.reset();
        return false;
    }
    if (!imgui_.Init(window_, glContext_, error))
        Debug::LogError(error); // the game still runs; only ImGui drawing is lost

    // The system is given a plain pointer while this class keeps ownership; Close takes it back
    // before the renderer is destroyed.
    RenderSystem::Of(world).SetDevice(renderer_.get());
    // Widgets draw their sprites through ImGui, which names textures by the GPU's ids.
    UiSystem::Of(world).SetTextureIds(
        [renderer = renderer_.get()](const std::shared_ptr<const Texture>& texture) {
            return renderer->TextureHandle(texture);
        });
    world.GetOrAddSystem<LogConsole>();
    // Gives the world a valid size before the first frame, without waiting for a size event.
    UpdateScreenSize(world);
    nextFrame_ = std::chrono::steady_clock::now();
    return true;
}

// Uses the drawable's size in pixels, which can be larger than the window's size on high-density
// displays.
void SdlPlatform::UpdateScreenSize(World& world) {
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    ScreenSize& size = world.GetOrAddSystem<ScreenSize>();
    // An empty drawable is published as 1 by 1, so a ratio of width to height stays defined; the
    // members keep the raw size.
    size.width = std::max(1, drawableWidth_);
    size.height = std::max(1, drawableHeight_);
}

// An empty `change` means the paused state stayed the same, and the world is not told.
void SdlPlatform::Pause(std::optional<bool> change, World& world) {
    if (change) world.RaiseApplicationPause(*change);
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& event, World& world) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        Pause(pause_.Minimized(true), world);
        break;
    // A minimised window can come back either restored or maximised, so both end the minimised
    // state.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        Pause(pause_.Minimized(false), world);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Set before the pause notification, so that whoever handles it already reads the new
        // focus.
        world.application().isFocused = false;
        Pause(pause_.Focused(false), world);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        world.application().isFocused = true;
        Pause(pause_.Focused(true), world);
        break;
    // SDL sends this for resizes by the user and by code alike, whereas SDL_WINDOWEVENT_RESIZED
    // leaves out the latter.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateScreenSize(world);
        break;
    case SDL_WINDOWEVENT_ENTER:
        InputEventQueue::Of(world).pointerInWindow = true;
        break;
    case SDL_WINDOWEVENT_LEAVE:
        InputEventQueue::Of(world).pointerInWindow = false;
        break;
    default:
        break;
    }
}

namespace {

// Builds the event from the key's name, by way of the keycode and then the scancode. The zeroed
// event leaves `repeat` at 0, so a scripted press counts as a fresh one.
SDL_Event ScriptedKey(const InputScriptEntry& entry, Uint32 window) {
    SDL_Event e{};
    const bool down = entry.kind == InputScriptEntry::Kind::KeyDown;
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(entry.key.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return e;
}

// A move carries a position and no relative motion, a look the reverse. `mouse look 5 -3` gives
// xrel 5 and yrel -3, which TranslateSdlEvent turns into a delta of (5, 3). Fractions are cut off,
// because SDL's mouse fields are integers.
SDL_Event ScriptedMouse(const InputScriptEntry& entry, Uint32 window) {
    using Kind = InputScriptEntry::Kind;
    SDL_Event e{};
    const int x = int(entry.position.x), y = int(entry.position.y);
    if (entry.kind == Kind::MouseMove || entry.kind == Kind::MouseLook) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        const bool look = entry.kind == Kind::MouseLook;
        e.motion.x = look ? 0 : x;
        e.motion.y = look ? 0 : y;
        e.motion.xrel = look ? x : 0;
        e.motion.yrel = look ? y : 0;
        return e;
    }
    const bool down = entry.kind == Kind::MouseDown;
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = entry.button == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

} // namespace

// Scripted events join SDL's own queue, so they take the devices' path from there on.
void SdlPlatform::Inject(const InputScriptEntry& entry) {
    if (!window_) return;
    // Not a device event: the picture can be taken only once the frame has been drawn, so the path
    // waits in a list.
    if (entry.kind == InputScriptEntry::Kind::Screenshot) {
        scriptedShots_.push_back(entry.file); // written by this frame's Present
        return;
    }
    const Uint32 window = SDL_GetWindowID(window_);
    const bool key = entry.kind == InputScriptEntry::Kind::KeyDown ||
                     entry.kind == InputScriptEntry::Kind::KeyUp;
    SDL_Event e = key ? ScriptedKey(entry, window) : ScriptedMouse(entry, window);
    // SDL copies the event, so the local may go out of scope. A negative result is an error such
    // as a full queue; 0 only means that an event filter dropped it.
    if (SDL_PushEvent(&e) < 0)
        Debug::LogWarningFormat("a scripted event was lost: {}", SDL_GetError());
}

// The game asks for the capture through the input layer; the window hides the pointer and
// reports motion only, and a captured pointer sits at the centre of the view.
void SdlPlatform::FollowPointerCapture(World& world) {
    const bool wanted = InputSystem::Of(world).pointerCaptured();
    // Relative mode is switched only when the wish changes, not on every frame.
    if (wanted == pointerCaptured_) return;
    if (SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE) != 0)
        Debug::LogWarningFormat("the pointer cannot be captured: {}", SDL_GetError());
    pointerCaptured_ = wanted;
}

// Returns false once the window is gone or asked to close. Must run before the world's step, which
// reads the queue filled here.
bool SdlPlatform::PumpEvents(World& world) {
    if (!window_) return false;
    // Done before polling, so that all events of this frame are handled under one capture state.
    FollowPointerCapture(world);
    InputEventQueue& queue = InputEventQueue::Of(world);
    // The queue holds one frame's events; without this, old presses would be seen again.
    queue.Clear();
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // ImGui sees each event first, including window events and those the game has no use for.
        imgui_.ProcessEvent(event);
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // Polling goes on after a close request, so the rest of the queue is still drained.
            open = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            HandleWindowEvent(event, world);
            continue;
        }
        InputEvent input;
        if (!TranslateSdlEvent(event, drawableWidth_, drawableHeight_, input)) continue;
        // Input that ImGui wants is marked rather than dropped, and still reaches the queue.
        input.takenByImGui = input.IsKeyboard() ? imgui_.WantsKeyboard() : imgui_.WantsPointer();
        // Replaces the position only, (640, 360) in a 1280 by 720 drawable; the delta still
        // carries the motion.
        if (input.IsMouse() && pointerCaptured_)
            input.position = {float(drawableWidth_) / 2, float(drawableHeight_) / 2};
        // Wheel events are left out because TranslateSdlEvent gives them no position, and taking
        // it would make the pointer jump.
        if (input.type == InputEvent::Type::MouseMove ||
            input.type == InputEvent::Type::MouseButtonDown)
            queue.pointerPosition = input.position;
        queue.Push(std::move(input));
    }
    // Begun after the last event, so that ImGui's frame works with all of this frame's input.
    // Present ends it.
    if (open) imgui_.BeginFrame();
    return open;
}

void SdlPlatform::Present(World& world) {
    if (!window_) return;
    // Draws ImGui into the back buffer first, so that the captures below include it.
    imgui_.EndFrame();
    // Counted before the test, so the first frame is number 1: with screenshotFrame_ at 10, the
    // tenth frame is kept. At 0 each frame replaces the one before, and the last remains.
    ++presented_;
    if (!screenshotPath_.empty() && (screenshotFrame_ == 0 || presented_ == screenshotFrame_))
        capture_ = GlRenderer::ReadBackBuffer(drawableWidth_, drawableHeight_);
    WriteScriptedScreenshots();
    // Comes after both captures, since the back buffer's contents are undefined once swapped.
    SDL_GL_SwapWindow(window_);
    if (settings_.capFrameRate) WaitForFrameRate(world);
}

void SdlPlatform::WriteScriptedScreenshots() {
    for (const std::string& path : scriptedShots_) {
        std::string error;
        // Present has already counted this frame, so 1 is taken off to match the script's
        // numbering from 0.
        if (GlRenderer::ReadBackBuffer(drawableWidth_, drawableHeight_).SavePng(path, error))
            Debug::LogFormat("screenshot of frame {} written to {}", presented_ - 1, path);
        else
            Debug::LogError(error);
    }
    // Without this the same files would be written again on the next frame.
    scriptedShots_.clear();
}

void SdlPlatform::WaitForFrameRate(World& world) {
    const int target = world.application().targetFrameRate;
    // Zero and negative targets both mean 60, which also keeps the division below defined.
    const int fps = target > 0 ? target : 60;
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / fps));
    nextFrame_ += period;
    const auto now = std::chrono::steady_clock::now();
    // After a stall start counting again rather than racing to catch up.
    if (nextFrame_ < now - period)
        nextFrame_ = now;
    else
        std::this_thread::sleep_until(nextFrame_);
}

// Saves the frame that Present kept in memory, so it works after the last frame is gone from the
// screen. If 10 frames were asked for and 4 presented, the error says so; with screenshotFrame_ at
// 0 that comparison cannot hold, and the general message is used.
bool SdlPlatform::WriteScreenshot(const std::string& path, std::string& error) {
    if (!capture_) {
        error = presented_ < screenshotFrame_
                    ? fmt::format("the window closed after {} of {} frames: {} not written",
                                  presented_, screenshotFrame_, path)
                    : "no frame was captured: " + path + " not written";
        return false;
    }
    if (!capture_->SavePng(path, error)) return false;
    // This number counts from 1, and falls back to the last presented frame when each one was
    // captured.
    Debug::LogFormat("screenshot of frame {} written to {}",
                     screenshotFrame_ ? screenshotFrame_ : presented_, path);
    return true;
}

// Seconds since this object was constructed, on a steady clock, so changes to the system time do
// not disturb it.
double SdlPlatform::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// The world lets go of the renderer first, then ImGui and the renderer free their GPU objects
// while the context is current, then context, window and SDL follow. Handles are nulled on the
// way, so a second call, such as the destructor's, does not release them twice.
void SdlPlatform::Close() {
    if (world_)
        if (RenderSystem* system = world_->GetSystem<RenderSystem>()) system->SetDevice(nullptr);
    world_ = nullptr;
    if (glContext_) SDL_GL_MakeCurrent(window_, glContext_);
    imgui_.Shutdown();
    renderer_.reset();
    if (glContext_) SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) {
        IMG_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    }
    sdlStarted_ = false;
}

} // namespace engine
