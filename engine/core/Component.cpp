/*
 * Forwards a component's transform, name and tag calls to its game object, and turns a behaviour's
 * enabled flag and coroutine calls into work for that object's world. All of it goes through
 * gameObject_, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::GetName() const {
    return gameObject_->GetName();
}
void Component::SetName(std::string name) {
    gameObject_->SetName(std::move(name));
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    GameObject& go = gameObject();
    ++go.componentsVersion_;
    // Templates, inactive objects and components that have not woken only store the flag; the
    // world is not told.
    if (go.IsTemplate() || !go.activeInHierarchy() || !awoken_) return;
    if (enabled)
        go.world().Enable(*this);
    else
        go.world().Disable(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    // The enabled flag alone is not enough, as it stays true while the object is inactive.
    return enableCalled_;
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    GameObject& go = gameObject();
    if (go.IsTemplate() || !go.activeInHierarchy() || destroying_) {
        Debug::LogErrorFormat(
            "Coroutine couldn't be started because the game object '{}' is inactive", go.GetName());
        return {};
    }
    return go.world().routines().Start(this, &go, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
    // An empty handle, or one to another behaviour's routine, is ignored.
    if (coroutine && coroutine.Entry()->owner == this)
        gameObject().world().routines().Stop(coroutine);
}

void Behaviour::StopAllCoroutines() {
    gameObject().world().routines().StopAllOwnedBy(this);
}

void Behaviour::Reflect(FieldVisitor& v) {
    v("enabled", enabled_);
}

} // namespace engine
