// engine/physics/LayerMask.h
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/Reflect.h"

namespace engine {

// The names of a world's 32 layers. 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water" and 5 "UI" are built in; the game names the rest at start-up.
class LayerNames {
public:
    LayerNames();
    int Find(std::string_view name) const; // -1 when no layer has that name
    const std::string& Name(int layer) const;
    void Set(int layer, std::string name);

private:
    std::array<std::string, 32> names_;
};

// A set of layers, bit n for layer n, as the queries and the collision matrix take it.
// Names resolve through the current world's layer table.
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return ((unsigned(value) >> (layer & 31)) & 1u) != 0;
    }

    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer); // empty when unnamed or out of range
    static void SetLayerName(int layer, std::string name);
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int GetMask(const Names&... names) {
        return GetMask({std::string_view(names)...});
    }
};

// Scene files write a mask as its number or as a list of layer names.
template <>
struct FieldTraits<LayerMask> {
    static constexpr bool HasReferences = false;
    static void Read(LayerMask& f, const FieldValue& v, ReadContext&);
    static void Copy(LayerMask& d, const LayerMask& s) { d = s; }
    static void Remap(LayerMask&, const RemapTable&) {}
};

} // namespace engine
