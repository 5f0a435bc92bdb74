// engine/ui/Graphic.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/UiResources.h"

namespace engine {

class RectTransform;

// Something a widget draws in its rectangle: an image or a label. With raycastTarget it is
// also what the pointer hits; the topmost (last drawn) hit wins. A selectable tints it by
// its state (pressed, disabled) without touching the colour. What is drawn changes only
// through the setters, so the widget layer hears of every change.
class Graphic : public Behaviour {
public:
    bool raycastTarget = true;

    const Color& color() const { return color_; }
    void SetColor(const Color& value);
    float alpha() const { return color_.a; }
    void SetAlpha(float a);
    const Color& stateTint() const { return tint_; }
    void SetStateTint(const Color& tint);

    RectTransform* rectTransform() const;

    virtual void Populate(const UiDrawContext& context) const = 0;
    // Size the content asks for along an axis (0 x, 1 y; the height may depend on the width),
    // for layout groups and size fitters; false when it has no opinion.
    virtual bool PreferredSize(int axis, float width, float& size) const;

    void Reflect(FieldVisitor& v) override;

protected:
    Color DrawColor(const UiDrawContext& context) const;
    // Stores a field the drawing reads, telling the widget layer when the value changed.
    template <class T>
    bool Store(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        NoteDrawn();
        return true;
    }
    void NoteDrawn() const;
    // What the graphic shows sizes its widget, so turning it on or off tells the layout.
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_ = Color::white;
    Color tint_ = Color::white;
};

} // namespace engine
