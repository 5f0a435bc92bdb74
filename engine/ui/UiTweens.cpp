/*
 * Turns a widget property into a tween by pairing the widget's getter with its setter and naming
 * the widget as the tween's target. Colour, fill amount, position and size go through WidgetTween,
 * while the two fades pass the same parts to a TweenFade overload that takes functions. Values are
 * written through the widgets' setters, which also mark the canvas to be drawn again.
 */
#include "engine/ui/UiTweens.h"

#include <memory>

#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Guarded by the widget, so a tween outliving it never writes into freed memory.
template <class T>
Tween WidgetTween(std::function<T()> getter, std::function<void(T)> setter, const T& end,
                  float duration, const Object& widget) {
    // The lambdas hold the widget by reference, so it has to be the target here as well: that ties
    // the tween to the widget's life.
    return StartTween(
        std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end, duration),
        widget);
}

} // namespace

Tween TweenFade(CanvasGroup& group, float endAlpha, float duration) {
    // Five arguments pick the overload taking functions, so this does not call itself.
    return TweenFade([&group] { return group.alpha(); }, [&group](float a) { group.SetAlpha(a); },
                     endAlpha, duration, group);
}

Tween TweenFade(Graphic& graphic, float endAlpha, float duration) {
    return TweenFade([&graphic] { return graphic.alpha(); },
                     [&graphic](float a) { graphic.SetAlpha(a); }, endAlpha, duration, graphic);
}

Tween TweenColor(Graphic& graphic, const Color& endColor, float duration) {
    // The type is spelled out because T cannot be deduced from a lambda.
    return WidgetTween<Color>([&graphic] { return graphic.color(); },
                              [&graphic](Color c) { graphic.SetColor(c); }, endColor, duration,
                              graphic);
}

Tween TweenFillAmount(Image& image, float endAmount, float duration) {
    return WidgetTween<float>([&image] { return image.fillAmount(); },
                              [&image](float f) { image.SetFillAmount(f); }, endAmount, duration,
                              image);
}

Tween TweenAnchorPos(RectTransform& rect, const Vector2& endPosition, float duration) {
    return WidgetTween<Vector2>([&rect] { return rect.anchoredPosition(); },
                                [&rect](Vector2 p) { rect.SetAnchoredPosition(p); }, endPosition,
                                duration, rect);
}

Tween TweenSizeDelta(RectTransform& rect, const Vector2& endSize, float duration) {
    return WidgetTween<Vector2>([&rect] { return rect.sizeDelta(); },
                                [&rect](Vector2 s) { rect.SetSizeDelta(s); }, endSize, duration,
                                rect);
}

} // namespace engine
