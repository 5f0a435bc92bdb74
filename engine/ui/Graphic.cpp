#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/ui/LayoutTracker.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::PreferredSize(int, float, float&) const {
    return false;
}

void Graphic::OnEnable() {
    NoteWidgetToggled(gameObject());
}

void Graphic::OnDisable() {
    NoteWidgetToggled(gameObject());
}

Color Graphic::DrawColor(const UiDrawContext& context) const {
    Color c = color * tint_;
    c.a *= context.alpha;
    return c;
}

void Graphic::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("color", color);
    v("raycastTarget", raycastTarget);
}

} // namespace engine
