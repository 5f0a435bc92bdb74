// engine/ui/UiTweens.h
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tween shortcuts for widgets, in the current world, each targeting the widget (so it dies
// with it and KillTweensOf(widget) stops it).
Tween TweenFade(CanvasGroup& group, float endAlpha, float duration);
Tween TweenFade(Graphic& graphic, float endAlpha,
                float duration); // an image's or a label's colour alpha
Tween TweenColor(Graphic& graphic, const Color& endColor, float duration);
Tween TweenFillAmount(Image& image, float endAmount, float duration);
Tween TweenAnchorPos(RectTransform& rect, const Vector2& endPosition, float duration);
Tween TweenSizeDelta(RectTransform& rect, const Vector2& endSize, float duration);

} // namespace engine
