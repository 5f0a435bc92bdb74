#include "engine/ui/LayoutGroup.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Groups and fitters tell the widget layer while they are on, so it lays out only their trees.
void Register(Behaviour& driver) {
    UiSystem::Of(driver.gameObject().world()).layout().AddDriver(driver);
}

void Unregister(Behaviour& driver) {
    if (UiSystem* ui = driver.gameObject().world().GetSystem<UiSystem>())
        ui->layout().RemoveDriver(driver);
}

} // namespace

void LayoutGroup::OnEnable() {
    Register(*this);
}

void LayoutGroup::OnDisable() {
    Unregister(*this);
}

void ContentSizeFitter::OnEnable() {
    Register(*this);
}

void ContentSizeFitter::OnDisable() {
    Unregister(*this);
}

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
