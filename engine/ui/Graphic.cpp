/*
 * Colour state and change reporting shared by drawn widgets. The setters return early on an equal
 * value and otherwise store it and call NoteDrawn, which hands the game object to the widget
 * layer. Subclasses take their final colour from DrawColor, and switching the component on or off
 * reports both a toggle and a redraw.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::PreferredSize(int, float, float&) const {
    return false;
}

void Graphic::OnEnable() {
    NoteWidgetToggled(gameObject());
    NoteDrawn();
}

void Graphic::OnDisable() {
    NoteWidgetToggled(gameObject());
    NoteDrawn();
}

void Graphic::NoteDrawn() const {
    NoteDrawChange(gameObject());
}

namespace {

// Exact: Color's == is approximate, and a slow fade moves by less than its tolerance.
bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

} // namespace

void Graphic::SetColor(const Color& value) {
    if (Same(value, color_)) return;
    color_ = value;
    NoteDrawn();
}

void Graphic::SetAlpha(float a) {
    if (a == color_.a) return;
    color_.a = a;
    NoteDrawn();
}

void Graphic::SetStateTint(const Color& tint) {
    if (Same(tint, tint_)) return;
    tint_ = tint;
    NoteDrawn();
}

// Tint and context alpha go into a copy, so color_ keeps the value that was set and fades do not
// accumulate from frame to frame.
Color Graphic::DrawColor(const UiDrawContext& context) const {
    Color c = color_ * tint_;
    c.a *= context.alpha;
    return c;
}

void Graphic::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color_);
    v("raycastTarget", raycastTarget);
    NoteDrawn(); // a scene or template may have written any field
}

} // namespace engine
