// engine/ui/Graphic.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/UiResources.h"

namespace engine {

class RectTransform;

// Something a widget draws in its rectangle: an image or a label. With raycastTarget it is
// also what the pointer hits; the topmost (last drawn) hit wins. A selectable tints it by
// its state (pressed, disabled) without touching `color`.
class Graphic : public Behaviour {
public:
    Color color = Color::white;
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    const Color& stateTint() const { return tint_; }
    void SetStateTint(const Color& tint) { tint_ = tint; }

    RectTransform* rectTransform() const;

    virtual void Populate(const UiDrawContext& context) const = 0;
    // Size the content asks for along an axis (0 x, 1 y; the height may depend on the width),
    // for layout groups and size fitters; false when it has no opinion.
    virtual bool PreferredSize(int axis, float width, float& size) const;

    void Reflect(FieldVisitor& v) override;

protected:
    Color DrawColor(const UiDrawContext& context) const;
    // What the graphic shows sizes its widget, so turning it on or off tells the layout.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color tint_ = Color::white;
};

} // namespace engine
