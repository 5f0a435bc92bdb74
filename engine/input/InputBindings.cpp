/*
 * Builds the default table of named axes and buttons, and finds entries by exact name, the first
 * match winning over later duplicates.
 */
#include "engine/input/InputBindings.h"

namespace engine {

InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.axes.push_back(
        {"Horizontal", {KeyCode::D, KeyCode::RightArrow}, {KeyCode::A, KeyCode::LeftArrow}});
    b.axes.push_back(
        {"Vertical", {KeyCode::W, KeyCode::UpArrow}, {KeyCode::S, KeyCode::DownArrow}});
    // No keys here: a 30-pixel right-button drag reads as 3.
    b.axes.push_back({"Look X", {}, {}, true, 0, 0.1f});
    b.axes.push_back({"Look Y", {}, {}, true, 1, 0.1f});
    b.buttons.push_back({"Interact", {KeyCode::E}, true});
    b.buttons.push_back({"Debug Money", {KeyCode::F2}, false});
    b.buttons.push_back({"Debug Experience", {KeyCode::F3}, false});
    return b;
}

// The returned pointer is into the vector, so adding or removing axes can invalidate it.
const AxisBinding* InputBindings::FindAxis(std::string_view name) const {
    for (const AxisBinding& a : axes)
        if (a.name == name) return &a;
    return nullptr;
}

const ButtonBinding* InputBindings::FindButton(std::string_view name) const {
    for (const ButtonBinding& b : buttons)
        if (b.name == name) return &b;
    return nullptr;
}

} // namespace engine
