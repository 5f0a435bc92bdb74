/*
 * Connects layout groups, size fitters and layout elements to the widget layer; no positions are
 * computed here. Groups and fitters register as layout drivers while enabled, whereas elements
 * only report being toggled, since they hold settings and drive nothing. Setters share one path:
 * compare, store, then report a content change for the owner's game object.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Groups and fitters tell the widget layer while they are on, so it lays out only their trees.
void Register(Behaviour& driver) {
    // Registered before the toggle is reported, so the driver is already listed when the layout
    // hears of it.
    UiSystem::Of(driver.gameObject().world()).layout().AddDriver(driver);
    NoteWidgetToggled(driver.gameObject());
}

void Unregister(Behaviour& driver) {
    // Looked up with a null check because the widget system may be absent when a driver is
    // switched off; the toggle is reported either way.
    if (UiSystem* ui = driver.gameObject().world().GetSystem<UiSystem>())
        ui->layout().RemoveDriver(driver);
    NoteWidgetToggled(driver.gameObject());
}

void NoteChanged(Behaviour& setting) {
    NoteLayoutChange(setting.gameObject(), LayoutTracker::Change::Content);
}

// Takes the field by reference and leaves equal values alone, so setting the same value every
// frame causes no new layout.
template <class T>
void Set(Behaviour& owner, T& field, T value) {
    if (field == value) return;
    field = value;
    NoteChanged(owner);
}

} // namespace

void LayoutGroup::OnEnable() {
    Register(*this);
}

void LayoutGroup::OnDisable() {
    Unregister(*this);
}

void LayoutGroup::SetPadding(RectOffset value) {
    const RectOffset& p = padding;
    // Compared side by side, one member at a time, instead of through Set, which needs an == for
    // the whole type.
    if (p.left == value.left && p.right == value.right && p.top == value.top &&
        p.bottom == value.bottom)
        return;
    padding = value;
    NoteChanged(*this);
}

void LayoutGroup::SetSpacing(float value) {
    Set(*this, spacing, value);
}

void LayoutGroup::SetChildAlignment(TextAnchor value) {
    Set(*this, childAlignment, value);
}

void LayoutElement::OnEnable() {
    NoteWidgetToggled(gameObject());
}

void LayoutElement::OnDisable() {
    NoteWidgetToggled(gameObject());
}

void LayoutElement::SetIgnoreLayout(bool value) {
    Set(*this, ignoreLayout, value);
}

void LayoutElement::SetMinSize(int axis, float value) {
    // The conditional yields the member itself, not a copy, so Set writes into it. Axis 0 is the
    // width and any other value the height: SetMinSize(1, 30) sets minHeight to 30.
    Set(*this, axis == 0 ? minWidth : minHeight, value);
}

void LayoutElement::SetPreferredSize(int axis, float value) {
    Set(*this, axis == 0 ? preferredWidth : preferredHeight, value);
}

void LayoutElement::SetFlexibleSize(int axis, float value) {
    Set(*this, axis == 0 ? flexibleWidth : flexibleHeight, value);
}

// Uses the same axis rule as LayoutElement: 0 is horizontal, anything else vertical.
void ContentSizeFitter::SetFit(int axis, FitMode value) {
    Set(*this, axis == 0 ? horizontalFit : verticalFit, value);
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
