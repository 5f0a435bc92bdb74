/*
 * Scrolls by changing the content's anchoredPosition in answer to drags, the wheel and the passing
 * of time. A drag places the content from where it began, while Step samples the velocity; after
 * release Step uses that velocity to coast, or springs the content back to the edge. Offset
 * measures in screen pixels how far the content has left its bounds, and ParentScale converts
 * between those pixels and anchored units. The content handle is resolved again on each call, and
 * without content nothing moves.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/HandleField.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The result keeps the sign of the overstretch and approaches the view size without reaching it:
// in a view of 500, a pull of 100 gives about 50 and one of 1000 about 262.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretch);
}

// A critically damped approach to `target` over about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for a positive step, so a long frame cannot
    // make the motion blow up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // The step has reached or passed the target, so it ends there at rest.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = 0;
    }
    return result;
}

} // namespace

const RectTransform* ScrollRect::View() const {
    if (const RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// A nearly zero scale is replaced by 1, so callers can divide by the result.
Vector2 ScrollRect::ParentScale() const {
    const RectTransform* c = content.Get();
    const Vector2 s = c ? c->ParentSpace().scale : Vector2::one;
    return {std::fabs(s.x) > 1e-6f ? s.x : 1.0f, std::fabs(s.y) > 1e-6f ? s.y : 1.0f};
}

// Returns the correction, in pixels, that brings the content back to its edge after a move by
// delta; zero means within bounds. With a view from 0 to 100 and content from -20 to 180, a delta
// of 30 leaves a gap of 10 on the left, so offset.x is -10.
Vector2 ScrollRect::Offset(Vector2 delta) const {
    const RectTransform* c = content.Get();
    const RectTransform* view = View();
    if (!c || !view || movementType == ScrollMovement::Unrestricted) return {};
    const Rect v = view->GetWorldRect();
    Rect b = c->GetWorldRect();
    // Content smaller than the view sits where its pivot puts it.
    for (int a = 0; a < 2; ++a) {
        const float viewSize = a == 0 ? v.width : v.height;
        const float size = a == 0 ? b.width : b.height;
        // The box is widened to the view around the pivot. For a view 100 high and content 40 high
        // with pivot y at 1, it grows 60 downward, so the content rests at the top.
        if (size < viewSize) {
            const float excess = viewSize - size;
            if (a == 0) {
                b.x -= excess * c->pivot().x;
                b.width = viewSize;
            } else {
                b.y -= excess * c->pivot().y;
                b.height = viewSize;
            }
        }
    }
    Vector2 offset;
    if (horizontal) {
        const float minOffset = v.xMin() - (b.xMin() + delta.x);
        const float maxOffset = v.xMax() - (b.xMax() + delta.x);
        // The box is now at least as large as the view, so a gap can open at one edge but not at
        // both.
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        const float minOffset = v.yMin() - (b.yMin() + delta.y);
        const float maxOffset = v.yMax() - (b.yMax() + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// An axis that is switched off keeps its coordinate, so callers may compute both.
void ScrollRect::MoveContent(Vector2 anchoredPosition) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) anchoredPosition.x = c->anchoredPosition().x;
    if (!vertical) anchoredPosition.y = c->anchoredPosition().y;
    c->SetAnchoredPosition(anchoredPosition);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    const RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    dragging_ = true;
    pointerStart_ = data.pressPosition; // the distance before the drag began counts too
    contentStart_ = c->anchoredPosition();
    // Step takes its first velocity sample of the drag from here.
    previousPosition_ = c->anchoredPosition();
    velocity_ = Vector2::zero;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!dragging_ || !c) return;
    const Vector2 scale = ParentScale();
    // Measured from the start of the drag, not added up frame by frame, so the elastic resistance
    // does not compound.
    const Vector2 moved = data.position - pointerStart_;
    Vector2 position = contentStart_ + Vector2(moved.x / scale.x, moved.y / scale.y);
    // Where the content would be, in screen pixels, relative to where it is.
    const Vector2 current = c->anchoredPosition();
    const Vector2 deltaScreen = Vector2::Scale(position - current, scale);
    const Vector2 offset = Offset(deltaScreen);
    // Clamped stops at the edge; Elastic gives way less and less past it.
    position += Vector2(offset.x / scale.x, offset.y / scale.y);
    // The offset has put the content on the edge; this lets part of the pull through. Dragged 100
    // pixels past in a view of 500, it ends about 50 past.
    if (movementType == ScrollMovement::Elastic) {
        const Rect view = View()->GetWorldRect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width) / scale.x;
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height) / scale.y;
    }
    MoveContent(position);
}

// The velocity is kept for Step to coast with.
void ScrollRect::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(const PointerEventData& data) {
    RectTransform* c = content.Get();
    if (!c || !isActiveAndEnabled()) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1; // a notch away from the player shows what is above
    if (vertical && !horizontal) {
        // A view with one axis follows the stronger wheel direction, so a sideways wheel can
        // scroll a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Elastic content may pass the edge here, as Step pulls it back.
    if (movementType == ScrollMovement::Clamped) {
        const Vector2 scale = ParentScale();
        const Vector2 offset = Offset(Vector2::Scale(position - c->anchoredPosition(), scale));
        position += Vector2(offset.x / scale.x, offset.y / scale.y);
    }
    velocity_ = Vector2::zero;
    MoveContent(position);
}

void ScrollRect::Step(float dt) {
    RectTransform* c = content.Get();
    if (!c || dt <= 0) return;
    const Vector2 scale = ParentScale();
    const Vector2 offsetScreen = Offset(Vector2::zero);
    const Vector2 offset(offsetScreen.x / scale.x, offsetScreen.y / scale.y);
    Vector2 position = c->anchoredPosition();
    if (!dragging_ && (offset != Vector2::zero || velocity_ != Vector2::zero)) {
        for (int a = 0; a < 2; ++a) {
            if (movementType == ScrollMovement::Elastic && offset[a] != 0) {
                float speed = velocity_[a];
                position[a] =
                    SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
                velocity_[a] = std::fabs(speed) < 1 ? 0 : speed;
            } else if (inertia) {
                // The rate is the share of speed kept after one second, whatever the frame rate:
                // at 0.25, a step of half a second keeps half.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1) velocity_[a] = 0;
                position[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            const Vector2 o = Offset(Vector2::Scale(position - c->anchoredPosition(), scale));
            position += Vector2(o.x / scale.x, o.y / scale.y);
        }
        MoveContent(position);
    }
    if (dragging_ && inertia) {
        // Sampled from the content's real movement and blended in: a step of 0.02 s takes a fifth
        // of the new value. Holding still before release therefore lets the fling die down.
        const Vector2 newVelocity = (c->anchoredPosition() - previousPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
    }
    previousPosition_ = c->anchoredPosition();
    const Vector2 normalized = normalizedPosition();
    // Compared once per step, so a move made outside Step is reported too.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        onValueChanged(normalized);
    }
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* view = View();
    if (!c || !view) return {};
    const Rect v = view->GetWorldRect();
    const Rect b = c->GetWorldRect();
    Vector2 n;
    for (int a = 0; a < 2; ++a) {
        const float viewMin = a == 0 ? v.xMin() : v.yMin();
        const float contentMin = a == 0 ? b.xMin() : b.yMin();
        const float hidden = (a == 0 ? b.width - v.width : b.height - v.height);
        // 0 puts the lower or left edges together, 1 the opposite ones. With a view starting at 0,
        // content at -150 and 200 hidden, the result is 0.75; overstretched content gives values
        // outside 0 to 1. Content that fits has no range and reports 0 or 1.
        n[a] = hidden <= 0 ? (viewMin > contentMin + 0.001f ? 1.0f : 0.0f)
                           : (viewMin - contentMin) / hidden;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    const RectTransform* view = View();
    if (!c || !view) return;
    const int a = axis == 0 ? 0 : 1;
    const Rect v = view->GetWorldRect();
    const Rect b = c->GetWorldRect();
    const float hidden = a == 0 ? b.width - v.width : b.height - v.height;
    const float viewMin = a == 0 ? v.xMin() : v.yMin();
    const float contentMin = a == 0 ? b.xMin() : b.yMin();
    // Inverts normalizedPosition: with 200 hidden and the view at 0, a value of 0.25 wants the
    // content to start at -50. The value is not clamped.
    const float wantedMin = viewMin - value * hidden;
    const float scale = ParentScale()[a];
    Vector2 moved = c->anchoredPosition();
    moved[a] += (wantedMin - contentMin) / scale;
    c->SetAnchoredPosition(moved);
    velocity_[a] = 0;
}

void ScrollRect::OnEnable() {
    UiSystem::Of(gameObject().world()).AddScrollRect(*this);
}

void ScrollRect::OnDisable() {
    if (UiSystem* ui = gameObject().world().GetSystem<UiSystem>()) ui->RemoveScrollRect(*this);
    // A drag cut off here does not resume on enabling; OnDrag does nothing until a new one begins.
    dragging_ = false;
    velocity_ = Vector2::zero;
}

void ScrollRect::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
    v("scrollSensitivity", scrollSensitivity);
}

} // namespace engine
