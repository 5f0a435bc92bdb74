/*
 * Turns a held pointer into repeated onHold events. A press sets the flag and restarts the timer
 * and the interval, release, exit and disable clear the flag, and Update adds up frame time while
 * it is set. An Update raises onHold at most once, however long the frame was.
 */
#include "game/UI/HoldButton.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Veltrane::Marlowick {

engine::Routine HoldButton::Start() {
    currentHoldInterval = initialHoldInterval;
    return {};
}

void HoldButton::OnPointerDown(const engine::PointerEventData& data) {
    Button::OnPointerDown(data);
    isHolding = true;
    holdTimer = 0;
    currentHoldInterval = initialHoldInterval;
}

void HoldButton::OnPointerUp(const engine::PointerEventData& data) {
    Button::OnPointerUp(data);
    isHolding = false;
}

void HoldButton::OnPointerExit(const engine::PointerEventData& data) {
    Button::OnPointerExit(data);
    isHolding = false;
}

void HoldButton::OnDisable() {
    Button::OnDisable();
    isHolding = false;
}

void HoldButton::Update() {
    if (!isHolding) return;
    holdTimer += engine::Time::deltaTime();
    if (holdTimer < currentHoldInterval) return;
    onHold.Invoke();
    holdTimer = 0;
    // With the defaults the waits run 0.5, 0.45, 0.4 s and so on, until max holds them at 0.1.
    currentHoldInterval = std::max(currentHoldInterval - holdIntervalDecreaseRate, minHoldInterval);
}

void HoldButton::Reflect(engine::FieldVisitor& v) {
    Button::Reflect(v);
    v("initialHoldInterval", initialHoldInterval);
    v("minHoldInterval", minHoldInterval);
    v("holdIntervalDecreaseRate", holdIntervalDecreaseRate);
    v("onHold", onHold);
}

} // namespace Veltrane::Marlowick
