// engine/ui/UiComponents.h
#pragma once

namespace engine {

// Registers every widget component for scene files under its class name: RectTransform,
// Canvas, CanvasGroup, RectMask, Image, Label, Button, Toggle, Slider, ScrollRect,
// VerticalLayoutGroup, HorizontalLayoutGroup, LayoutElement, ContentSizeFitter, Dropdown,
// Joystick, and the on-screen controls that feed the input layer: TouchLookArea, InputButton.
void RegisterUiComponents();

} // namespace engine
