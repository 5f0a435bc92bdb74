// engine/assets/AssetLoader.h
//
// The asset files, all JSON, named by their path under the asset root without ".json":
//
//   data asset   {"type": "Product", ...fields}         every member but "type" is a field
//   template     {"template": object}                   one tree, instantiated by the game
//   scene        {"objects": [object, ...]}
//
//   object       {"name": "Door", "id": "door", "tag": "Untagged", "layer": 0,
//                 "active": true, "position": [x, y, z],
//                 "rotation": [x, y, z] (Euler degrees) or [x, y, z, w], "scale": [x, y, z],
//                 "components": [{"type": "BoxCollider", "id": "optional", ...fields}],
//                 "children": [object, ...]}
//                every member is optional; a component entry needs its "type", and
//                "type" and "id" are never field names. The transform is not a component
//                entry: "position", "rotation" and "scale" set it.
//   instance     {"instance": "Templates/Shelf", then optional overrides "name", "id",
//                 "position", "rotation", "scale", "active", "tag", "layer",
//                 "set": {"ComponentType": {fields for the instance root's component}},
//                 "children": [extra child objects]}
//
//   references   {"ref": "door"}                        an object of the same file by id; a
//                                                        component-typed field takes its component
//                {"ref": "door", "component": "EntranceDoor"}  that component of it
//                {"asset": "Resources/Products/Milk"}   a data asset or a template's root
//                null
//
// Ids are unique within a file and name objects or components; a reference may point
// forward, since fields are read once every object of the file exists. A template root
// without a "name" takes its file's name, an instance without one its template's name.
// A data asset may reference assets but no ids; assets referencing each other in a
// circle are an error.
//
// Loading is strict: an unknown type, field or member, a dangling reference, a value of
// the wrong type, a duplicate id, bad JSON or a missing file is a LoadError naming the
// file, the object's path ("Store/Door/Wing"), the component and the field.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/JsonDocument.h"
#include "engine/core/World.h"

namespace engine {

class AssetDatabase;

// The objects of one scene or template file, built in a private world of their own: a
// file that fails halfway is simply dropped and the live world never sees it. CopyInto
// moves the finished trees into a live world (as templates, or as an unwoken batch).
class ObjectBatch final {
public:
    ObjectBatch();
    ~ObjectBatch();
    ObjectBatch(ObjectBatch&&) noexcept;
    ObjectBatch& operator=(ObjectBatch&&) noexcept;

    World& staging() const { return *staging_; }
    const std::vector<GameObject*>& Roots() const { return roots_; }
    void AddRoot(GameObject& root) { roots_.push_back(&root); }

    std::vector<GameObject*> CopyInto(World& world, bool asTemplate) const;

private:
    std::unique_ptr<World> staging_;
    std::vector<GameObject*> roots_;
};

// Reads one parsed file. `file` is the name errors show, e.g. "Scenes/Store.json"; asset
// references and template instances are loaded through the database.
class AssetLoader final {
public:
    AssetLoader(AssetDatabase& database, std::string file);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    std::unique_ptr<DataAsset> ReadDataAsset(const JsonDocument& document, std::string_view name);
    ObjectBatch ReadTemplate(const JsonDocument& document, std::string_view defaultName);
    ObjectBatch ReadScene(const JsonDocument& document);

private:
    class Reader; // the JSON side, in the source file
    std::unique_ptr<Reader> reader_;
};

} // namespace engine
