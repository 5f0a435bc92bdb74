// engine/console/LogConsole.h
#pragma once

#include <cstddef>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"

namespace engine {

class World;

// The in-game log: a Dear ImGui window over Debug::Recent(), hidden until the game
// activates a DebugConsole object or the player presses one of the toggle keys. Warnings
// and errors stand out in colour; the view follows new lines unless scrolled up.
class LogConsole final : public WorldSystem {
public:
    static constexpr KeyCode ToggleKeys[] = {KeyCode::BackQuote, KeyCode::F1};

    static LogConsole& Of(World& world);

    bool visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    void Toggle() { visible_ = !visible_; }

    bool autoScroll = true;
    bool showLogs = true;
    bool showWarnings = true;
    bool showErrors = true;

    static Color ColorOf(LogType type);
    bool Shows(LogType type) const;
    // The lines the window lists with the current filters, oldest first.
    std::size_t VisibleLineCount() const;

    // Reads the toggle keys from the frame's input events.
    void PreUpdate() override;
    // Issues the window's ImGui calls when visible and an ImGui frame is open.
    void Render() override;

private:
    void Draw();
    bool visible_ = false;
};

// Shows the log console while enabled on an active object: the game keeps one in its
// debug tools and switches its object on to open the console.
class DebugConsole final : public Behaviour {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Registers DebugConsole for scene files.
void RegisterConsoleComponents();

} // namespace engine
