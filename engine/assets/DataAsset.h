// engine/assets/DataAsset.h
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"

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

using AssetType = RegisteredType<DataAsset>;
// Maps the "type" names of data asset files to classes, as ComponentRegistry does components.
using AssetTypeRegistry = TypeRegistry<DataAsset>;

template <class T>
const AssetType& AssetTypeOf() {
    return AssetTypeRegistry::TypeOf<T>();
}

} // namespace engine
