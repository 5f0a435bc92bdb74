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

// The widget components of one object, in component order. The layout, the hit test and the
// drawing read them every frame; a widget's RectTransform keeps them and collects them again
// only when its object's components change, so no frame casts over every component.
struct UiParts {
    std::vector<Graphic*> graphics;
    std::vector<LayoutGroup*> groups;
    std::vector<LayoutElement*> elements;
    std::vector<ContentSizeFitter*> fitters;
    CanvasGroup* canvasGroup = nullptr; // the first, as GetComponent finds it
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;

    void Collect(const GameObject& object);

    // The first enabled one of each kind, or null.
    const Graphic* graphic() const;
    const LayoutGroup* group() const;
    const LayoutElement* element() const;
    const ContentSizeFitter* fitter() const;
    bool HasEnabledMask() const;
    bool HasLayoutDriver() const { return group() || fitter(); }

    // The parts of an object: its RectTransform's, else collected into `scratch` (an object
    // between widgets without a rectangle of its own).
    static const UiParts& Of(const GameObject& object, UiParts& scratch);
};

} // namespace engine
