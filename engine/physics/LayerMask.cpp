/*
 * Keeps the table of layer names and turns names into layer numbers and masks, for game code and
 * for scene files. GetMask passes over an unknown name, while the scene reader raises an error for
 * it.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

LayerNames::LayerNames() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

int LayerNames::Find(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them, layer 3 at the start.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return int(i);
    return -1;
}

const std::string& LayerNames::Name(int layer) const {
    // Static, so the reference returned for a layer out of range stays valid after the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[std::size_t(layer)] : none;
}

void LayerNames::Set(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Debug::LogErrorFormat("layer {} is outside 0..31", layer);
        return;
    }
    names_[std::size_t(layer)] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsWorld::Current().layerNames().Find(name);
}

std::string LayerMask::LayerToName(int layer) {
    return PhysicsWorld::Current().layerNames().Name(layer);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    PhysicsWorld::Current().layerNames().Set(layer, std::move(name));
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const LayerNames& table = PhysicsWorld::Current().layerNames();
    // Unsigned, so that layer 31 can use the top bit. "Default" and "Water" give 1 | 16 = 17.
    unsigned mask = 0;
    for (std::string_view name : names)
        if (const int layer = table.Find(name); layer >= 0) mask |= 1u << layer;
    return int(mask);
}

void FieldTraits<LayerMask>::Read(LayerMask& f, const FieldValue& v, ReadContext&) {
    if (v.IsInteger()) {
        f.value = int(v.GetInteger());
        return;
    }
    if (!v.IsArray())
        ThrowFieldError("expected a layer mask (a number or a list of layer names)", v);
    const LayerNames& table = PhysicsWorld::Current().layerNames();
    unsigned mask = 0;
    for (std::size_t i = 0; i < v.Size(); ++i) {
        const FieldValue name = v[i];
        if (!name.IsString()) ThrowFieldError("expected a layer name", name);
        const int layer = table.Find(name.GetString());
        if (layer < 0) ThrowFieldError("no layer has this name", name);
        mask |= 1u << layer;
    }
    // Stored after the whole list has resolved, so a bad name leaves the field's old mask in
    // place.
    f.value = int(mask);
}

} // namespace engine
