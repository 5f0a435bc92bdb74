/*
 * Maps a pointer position to a value in a range, and that value back to the anchors of the fill
 * and handle. Pointer input becomes a fraction of the track, then passes through
 * SetNormalizedValue and SetValue into Set, where clamping, the change test, the redraw and the
 * event happen in that order. Range changes go through Set as well, while OnEnable corrects the
 * value silently.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

namespace engine {

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// Sorting the bounds first lets a range run backwards: with minValue 10 and maxValue 0, an input
// of 12 becomes 10.
float Slider::Clamp(float v) const {
    v = Mathf::Clamp(v, Mathf::Min(minValue_, maxValue_), Mathf::Max(minValue_, maxValue_));
    return wholeNumbers_ ? Mathf::Round(v) : v;
}

// A range of no width has no meaningful fraction, so it reads as 0 and avoids a division by zero.
float Slider::normalizedValue() const {
    return Mathf::Approximately(minValue_, maxValue_)
               ? 0.0f
               : Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (clamped == value_) return;
    // The value and anchors are updated before listeners run, so a listener sees the new state.
    // One that sets the same value again stops at the equality test above.
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    // Set returns early when the value survives the new range, yet its fraction may still move:
    // value 0.5 in 0..1 sits at 0.5, but in 0..2 at 0.25. The anchors therefore need this second
    // update; the other range setters do the same.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

// At fraction 0.25, a LeftToRight fill spans x anchors 0 to 0.25 and a RightToLeft fill 0.75 to 1.
// The handle gets both anchors at 0.25 or 0.75, and on the cross axis both parts span the full 0
// to 1.
void Slider::UpdateVisuals() {
    const int a = Axis();
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 low = Vector2::zero, high = Vector2::one;
        if (Reversed())
            low[a] = 1 - n;
        else
            high[a] = n;
        fill->SetAnchors(low, high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 low = Vector2::zero, high = Vector2::one;
        low[a] = high[a] = Reversed() ? 1 - n : n;
        handle->SetAnchors(low, high);
    }
}

// Measures against a parent because the handle and fill themselves move with the value. On a track
// from -50 to 50, a local 25 gives 0.75, or 0.25 when reversed.
void Slider::UpdateFromPointer(Vector2 screen) {
    const RectTransform* track = nullptr;
    if (const RectTransform* h = handleRect.Get(); h && h->transform().parent())
        track = h->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!track)
        if (const RectTransform* f = fillRect.Get(); f && f->transform().parent())
            track = f->transform().parent()->gameObject().GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const RectSpace space = track->Space();
    const Vector2 local = space.ToLocal(screen);
    const int a = Axis();
    const float low = a == 0 ? space.rect.xMin() : space.rect.yMin();
    const float high = a == 0 ? space.rect.xMax() : space.rect.yMax();
    float n = Mathf::InverseLerp(low, high, local[a]);
    if (Reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Assigned directly rather than through Set, so enabling raises no onValueChanged.
    value_ = Clamp(value_); // scene data may set the value before the range
    UpdateVisuals();
}

void Slider::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue_);
    v("maxValue", maxValue_);
    v("wholeNumbers", wholeNumbers_);
    v("value", value_);
    v("onValueChanged", onValueChanged);
    v.Method("SetValue", [this](float value) { SetValue(value); });
}

} // namespace engine
