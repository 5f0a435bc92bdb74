// engine/ads/ServiceWidgets.h
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Label;

// The few widgets the device services draw (house ads, the consent form), built in code
// because they belong to no scene. Anchors and pivot are fractions of the parent's rectangle;
// sizes and offsets are canvas units.
namespace ServiceWidgets {

struct Placement {
    Vector2 anchor{0.5f, 0.5f}; // also the pivot
    Vector2 offset;
    Vector2 size{100.0f, 100.0f};
};

// A persistent canvas over everything else, one pixel per unit.
GameObject* MakeOverlayCanvas(const std::string& name, int sortingOrder);
GameObject* MakeWidget(GameObject& parent, const std::string& name, const Placement& placement);
GameObject* MakeStretched(GameObject& parent, const std::string& name);
Image* MakePanel(GameObject& parent, const std::string& name, const Placement& placement,
                 const Color& color);
Label* MakeLabel(GameObject& parent, const std::string& text, float fontSize, const Color& color);
Button* MakeButton(GameObject& parent, const std::string& name, const Placement& placement,
                   const std::string& text, const Color& color);

} // namespace ServiceWidgets

} // namespace engine
