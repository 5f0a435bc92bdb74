// engine/assets/DataAsset.h
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

// A piece of tuning or content that lives in its own file rather than on a game object:
// the tuning asset, catalogues, missions. Owned by the asset database; its name is its
// file's name. Fields are declared in Reflect, as for components.
class DataAsset : public Object {
public:
    virtual void Reflect(FieldVisitor&) {}
    // Called once the file's fields are read; a LoadError thrown here fails the load
    // with the file's name, so an asset can check what its fields mean together.
    virtual void OnLoaded() {}
};

// What the loader knows of a data asset class: the name written in its files and a factory.
struct AssetType {
    std::string name;
    std::type_index id;
    DataAsset* (*create)();
};

template <class T>
const AssetType& AssetTypeOf();

// Maps the "type" names of data asset files to classes; each module registers its asset
// classes once at start-up, as it does its components.
class AssetTypeRegistry final {
public:
    template <class T>
    static void Register(std::string_view name);

    static const AssetType* Find(std::string_view name);

private:
    static AssetType& Mutable(const AssetType& type) { return const_cast<AssetType&>(type); }
    static std::unordered_map<std::string, const AssetType*>& Table();
};

template <class T>
const AssetType& AssetTypeOf() {
    static_assert(std::is_base_of_v<DataAsset, T>);
    static const AssetType type{typeid(T).name(), typeid(T),
                                []() -> DataAsset* { return new T(); }};
    return type;
}

template <class T>
void AssetTypeRegistry::Register(std::string_view name) {
    AssetType& type = Mutable(AssetTypeOf<T>());
    type.name = std::string(name);
    Table()[type.name] = &type;
}

} // namespace engine
