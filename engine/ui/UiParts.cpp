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

template <class T>
const T* FirstEnabled(const std::vector<T*>& list) {
    for (const T* t : list)
        if (t->enabled()) return t;
    return nullptr;
}

template <class T>
void Keep(Component* c, std::vector<T*>& list) {
    if (auto* t = dynamic_cast<T*>(c)) list.push_back(t);
}

template <class T>
void KeepFirst(Component* c, T*& slot) {
    if (!slot) slot = AsComponent<T>(c);
}

} // namespace

void UiParts::Collect(const GameObject& object) {
    *this = {};
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        Keep(c, graphics);
        Keep(c, groups);
        Keep(c, elements);
        Keep(c, fitters);
        KeepFirst(c, canvasGroup);
        KeepFirst(c, mask);
        KeepFirst(c, canvas);
    }
}

const Graphic* UiParts::graphic() const {
    return FirstEnabled(graphics);
}

const LayoutGroup* UiParts::group() const {
    return FirstEnabled(groups);
}

const LayoutElement* UiParts::element() const {
    return FirstEnabled(elements);
}

const ContentSizeFitter* UiParts::fitter() const {
    return FirstEnabled(fitters);
}

bool UiParts::HasEnabledMask() const {
    return mask && mask->enabled();
}

const UiParts& UiParts::Of(const GameObject& object, UiParts& scratch) {
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) return rt->parts();
    scratch.Collect(object);
    return scratch;
}

} // namespace engine
