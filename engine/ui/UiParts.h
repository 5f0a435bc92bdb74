// engine/ui/UiParts.h
#pragma once

#include <vector>

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;

// The widget components of one object. The layout, the hit test and the drawing read them
// every frame; a widget's RectTransform keeps them and collects them again only when its
// object's components change, so no frame casts over every component.
struct UiParts {
    std::vector<Graphic*> graphics;     // every one, enabled or not, for drawing and hit tests
    CanvasGroup* canvasGroup = nullptr; // the first, as GetComponent finds it
    Canvas* canvas = nullptr;

    // Collected again when a component is added, removed, enabled or disabled.
    void Collect(const GameObject& object);

    // The first enabled one of each kind, or null.
    const Graphic* graphic() const { return graphic_; }
    const LayoutGroup* group() const { return group_; }
    const LayoutElement* element() const { return element_; }
    const ContentSizeFitter* fitter() const { return fitter_; }
    bool HasEnabledMask() const { return enabledMask_; }
    bool HasLayoutDriver() const { return group_ || fitter_; }

    // The parts of an object: its RectTransform's, else collected into `scratch` (an object
    // between widgets without a rectangle of its own).
    static const UiParts& Of(const GameObject& object, UiParts& scratch);

private:
    const Graphic* graphic_ = nullptr;
    const LayoutGroup* group_ = nullptr;
    const LayoutElement* element_ = nullptr;
    const ContentSizeFitter* fitter_ = nullptr;
    bool enabledMask_ = false;
};

} // namespace engine
