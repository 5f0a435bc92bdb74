// engine/ui/ScrollRect.h
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

// A view onto `content` (usually a layout group with a size fitter) through `viewport` (its
// own rectangle when unset; give the viewport a RectMask to clip). Dragging moves the content
// with the pointer, the wheel by scrollSensitivity pixels a notch. Clamped keeps the content
// covering the viewport; Elastic lets a drag pull past the edge with growing resistance and
// springs back over `elasticity` seconds; with inertia a released drag coasts, slowing by
// decelerationRate per second. A drag that starts on a button inside scrolls and cancels
// that button's click.
class ScrollRect final : public Behaviour, public DragHandler, public ScrollHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;
    Event<Vector2> onValueChanged; // the normalised position, when the content moved

    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vector2::zero; }
    // 0 shows the left/bottom end, 1 the right/top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(int axis, float value);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

    // The widget layer's per-frame step after layout: springs back, coasts, clamps.
    void Step(float unscaledDeltaTime);

    void Reflect(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    const RectTransform* View() const;
    // How far (in screen pixels) the content, moved by `delta`, has to move back to be in bounds.
    Vector2 Offset(Vector2 delta) const;
    Vector2 ParentScale() const;
    void MoveContent(Vector2 anchoredPosition);

    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Vector2 velocity_;
    Vector2 springVelocity_;
    Vector2 lastNormalized_{-1, -1};
};

} // namespace engine
