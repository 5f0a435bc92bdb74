/*
 * Builds game objects and keeps their components, active state and place among the world's roots
 * in step. Changes are recorded on the object first and then passed to the world, which runs the
 * callbacks; templates only record them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : world_(&world), isTemplate_(isTemplate) {
    name_ = std::move(name);
    components_.reserve(2); // the transform and, on nearly every object, one more
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform->type_ = &ComponentTypeOf<Transform>();
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name));
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogErrorFormat("layer {} of \"{}\" is outside 0..31", layer, name_);
        return;
    }
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    if (!world_ || isTemplate_) return;
    const Transform* parent = transform_->parent();
    // A root counts as having an active parent. Under an inactive parent, false is passed even
    // when this object was just switched on.
    world_->ApplyActive(*this, parent ? parent->gameObject().activeInHierarchy() : true);
}

Component* GameObject::AddComponent(const ComponentType& type) {
    return Attach(std::unique_ptr<Component>(type.create()), type);
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->type_ = &type;
    // The component joins the list before it wakes, so its Awake can already find it through
    // GetComponent. Registering, waking and enabling then follow in that order.
    components_.push_back(std::move(component));
    ++componentsVersion_;
    auto* behaviour = dynamic_cast<Behaviour*>(raw);
    if (behaviour && !isTemplate_) {
        world_->Register(*behaviour);
        if (activeInHierarchy_) {
            world_->Wake(*behaviour);
            world_->Enable(*behaviour);
        }
    }
    return raw;
}

// Expects the transform to hold its new parent already, with the argument giving the state before
// the move.
void GameObject::OnParentChanged(bool wasActiveInHierarchy) {
    if (isTemplate_) return;
    const Transform* parent = transform_->parent();
    if (parent)
        world_->RemoveRoot(*this);
    else
        world_->AddRoot(*this);
    const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : true;
    // The world is told only when the effective state changes: an object with activeSelf_ set that
    // moves from an inactive parent to an active one is switched on, while a move between two
    // active parents runs nothing.
    if (parentActive && activeSelf_) {
        if (!wasActiveInHierarchy) world_->ApplyActive(*this, true);
    } else if (wasActiveInHierarchy) {
        world_->ApplyActive(*this, false);
    }
    if (parent && scene_ != parent->gameObject().scene_) scene_ = parent->gameObject().scene_;
}

} // namespace engine
