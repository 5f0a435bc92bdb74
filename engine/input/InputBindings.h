// engine/input/InputBindings.h
#pragma once

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"

namespace engine {

// A named axis. A level axis ("Horizontal") reads -1..1 from its keys plus whatever widgets
// hold it at (the on-screen joystick); a per-frame axis ("Look X") reads the amount moved
// this frame: widget drags plus mouse motion while the right button is held.
struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positive;
    std::vector<KeyCode> negative;
    bool perFrame = false;
    int mouseAxis = 0;    // 0 = x, 1 = y, for the right-button drag
    float mouseScale = 0; // axis units per screen pixel of right-button drag; 0: no mouse
};

// A named button: held while any of its keys is, while a widget holds it (the HUD interact
// button) or, with clickInView, while the left mouse button is down after a press that did
// not land on a widget.
struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
    bool clickInView = false;
};

struct InputBindings {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    // The game's axes and buttons: "Horizontal" (A/D, arrows), "Vertical" (W/S, arrows),
    // "Look X" / "Look Y" (0.1 per pixel of right-button drag), "Interact" (E, a click in the
    // view), "Debug Money" (F2), "Debug Experience" (F3).
    static InputBindings Defaults();

    const AxisBinding* FindAxis(std::string_view name) const;
    const ButtonBinding* FindButton(std::string_view name) const;
};

} // namespace engine
