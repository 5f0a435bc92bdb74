/*
 * Builds small pieces of UI from code: each helper creates a GameObject, adds the components it
 * needs and returns the part a caller is likely to adjust. The helpers build on each other:
 * MakeWidget places a rectangle, MakeStretched and MakePanel start from it, and MakeButton joins a
 * panel with a label. The returned pointers are plain ones, and nothing here keeps a copy.
 */
#include "engine/ads/ServiceWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine::ServiceWidgets {

GameObject* MakeOverlayCanvas(const std::string& name, int sortingOrder) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->sortingOrder = sortingOrder;
    DontDestroyOnLoad(*root);
    return root;
}

GameObject* MakeWidget(GameObject& parent, const std::string& name, const Placement& placement) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetParent(&parent.transform(), false);
    auto* rect = go->AddComponent<RectTransform>();
    // Both anchors get the same point, so the size stays fixed instead of following the parent.
    // With the pivot there too, anchor (1, 1) and no offset makes the widget's own (1, 1) corner
    // meet the parent's.
    rect->SetAnchors(placement.anchor, placement.anchor);
    rect->SetPivot(placement.anchor);
    rect->SetAnchoredPosition(placement.offset);
    rect->SetSizeDelta(placement.size);
    return go;
}

GameObject* MakeStretched(GameObject& parent, const std::string& name) {
    GameObject* go = MakeWidget(parent, name, {});
    // Has to follow MakeWidget, which sets anchors and size itself from the default placement.
    go->GetComponent<RectTransform>()->Stretch();
    return go;
}

Image* MakePanel(GameObject& parent, const std::string& name, const Placement& placement,
                 const Color& color) {
    auto* image = MakeWidget(parent, name, placement)->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Label* MakeLabel(GameObject& parent, const std::string& text, float fontSize, const Color& color) {
    auto* label = MakeStretched(parent, "Text")->AddComponent<Label>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(TextAlign::Center);
    label->SetVerticalAlignment(TextVerticalAlign::Middle);
    // The text covers its whole parent, so as a raycast target it would lie over the button's own
    // image.
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(GameObject& parent, const std::string& name, const Placement& placement,
                   const std::string& text, const Color& color) {
    Image* image = MakePanel(parent, name, placement, color);
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    // The font follows the button's height: a button 100 units high gets text of size 45.
    MakeLabel(image->gameObject(), text, placement.size.y * 0.45f, Color::white);
    return button;
}

} // namespace engine::ServiceWidgets
