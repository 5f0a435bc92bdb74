/*
 * Sorts an object's components, in a single walk, into the kinds that layout, hit testing and
 * drawing ask for.
 */
#include "engine/ui/UiParts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The first enabled T, as the widget layer has always taken it.
template <class T>
void KeepFirstEnabled(Component* c, const T*& slot) {
    // Component order decides: a filled slot is left alone, while a disabled component is passed
    // over so that a later enabled one can take it.
    if (slot) return;
    if (const T* t = dynamic_cast<const T*>(c); t && t->enabled()) slot = t;
}

} // namespace

void UiParts::Collect(const GameObject& object) {
    *this = {};
    // The first mask alone counts, enabled or not; a later enabled one does not stand in for it.
    const RectMask* mask = nullptr;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            graphics.push_back(g);
            if (!graphic_ && g->enabled()) graphic_ = g;
        }
        KeepFirstEnabled(c, group_);
        KeepFirstEnabled(c, element_);
        KeepFirstEnabled(c, fitter_);
        if (!canvasGroup) canvasGroup = AsComponent<CanvasGroup>(c);
        if (!mask) mask = AsComponent<RectMask>(c);
        if (!canvas) canvas = AsComponent<Canvas>(c);
    }
    enabledMask_ = mask && mask->enabled();
}

const UiParts& UiParts::Of(const GameObject& object, UiParts& scratch) {
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->parts();
    // The result refers to the caller's scratch here, so it lasts no longer than that and is
    // overwritten by reuse.
    scratch.Collect(object);
    return scratch;
}

} // namespace engine
