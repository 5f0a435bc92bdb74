// engine/core/Component.h
#pragma once

#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Something attached to a game object. Its serialized fields are declared once in
// Reflect; scene loading, templates and Instantiate all go through it.
class Component : public Object {
public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& GetName() const override;
    void SetName(std::string name) override;
    bool CompareTag(std::string_view tag) const;

    const ComponentType& Type() const { return *type_; }

    // Declares the serialized fields (and named methods) of the class; derived classes
    // call their base's Reflect first.
    virtual void Reflect(FieldVisitor&) {}

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
};

} // namespace engine
