// tests/support/ComputerScreen.h
// The store's computer for window tests: where its order screen's buttons sit at 1280 x 720
// and the steps that take the player from the store's starting spot to the screen.
#pragma once

#include "engine/math/Vector2.h"
#include "tests/support/GameWindow.h"
#include "tests/support/WindowScript.h"

namespace testsupport::computer {

using engine::Vector2;

// In window pixels from the top-left corner: the canvas scales the 1920 x 1080 layout by two
// thirds about the centre, where the monitor sits.
inline Vector2 OnMonitor(float x, float y) {
    return {140 + x * 2 / 3.0f, 60 + y * 2 / 3.0f};
}
inline Vector2 Tab(int i) {
    return OnMonitor(130 + 230.0f * i, 55);
}
// The first row of a listing screen: its add-to-cart button and the product row's "+".
inline const Vector2 ProductPlus = OnMonitor(850, 210);
inline const Vector2 ProductAddToCart = OnMonitor(950, 175);
inline const Vector2 FurnitureAddToCart = OnMonitor(950, 195);
inline const Vector2 Checkout = OnMonitor(1365, 810);
inline const Vector2 Exit = OnMonitor(1400, 55);
// The buy button of the i-th licence or expansion row.
inline Vector2 RowBuy(int row, float buttonY) {
    return OnMonitor(910, 120 + 180.0f * row + buttonY);
}
constexpr Vector2 Centre{WindowWidth / 2.0f, WindowHeight / 2.0f};

// A click as the screen's buttons take it: pressed, released, and the script goes on three
// frames after the release.
inline WindowScript& Tap(WindowScript& s, Vector2 at) {
    return s.Click(at).Wait(2);
}

// From the store's starting spot: the view onto the computer and a use of it, until the
// order screen is up. Reports "facing the computer" and "monitor open".
inline WindowScript& SitAtTheComputer(WindowScript& s) {
    Tap(s.Wait(70), Centre); // captures the mouse for looking
    s.Turn(183.1f, 20).Report("facing the computer");
    return s.Hold("E", 2).Wait(170).Report("monitor open");
}

} // namespace testsupport::computer
