#include "engine/ui/LayoutGroup.h"

namespace engine {

void LayoutGroup::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("padding", padding);
    v("childAlignment", childAlignment);
    v("spacing", spacing);
    v("childControlWidth", childControlWidth);
    v("childControlHeight", childControlHeight);
    v("childForceExpandWidth", childForceExpandWidth);
    v("childForceExpandHeight", childForceExpandHeight);
    v("reverseArrangement", reverseArrangement);
}

void LayoutElement::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("ignoreLayout", ignoreLayout);
    v("minWidth", minWidth);
    v("minHeight", minHeight);
    v("preferredWidth", preferredWidth);
    v("preferredHeight", preferredHeight);
    v("flexibleWidth", flexibleWidth);
    v("flexibleHeight", flexibleHeight);
}

void ContentSizeFitter::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("horizontalFit", horizontalFit);
    v("verticalFit", verticalFit);
}

} // namespace engine
