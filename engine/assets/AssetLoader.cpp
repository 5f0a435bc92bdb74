/*
 * Builds objects from one parsed JSON file in two passes. The first walks the object tree, creates
 * game objects and components in the batch's staging world, records ids and queues component
 * fields; the second reads the queued fields, when references can be looked up in any direction.
 * Data assets have no tree, so their fields are read at once. The Reader is also the resolver that
 * field reading calls for references, and it goes back to the database for other assets and for
 * the templates that instances copy. Errors gain their file, path and type prefix as they pass
 * outwards. A loader serves a single file, since its ids, queue and batch are not reset.
 */
#include "engine/assets/AssetLoader.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/JsonFields.h"
#include "engine/core/MathFields.h"
#include "engine/core/TreeCopy.h"

namespace engine {

namespace {

constexpr std::string_view DefaultObjectName = "New Game Object";

constexpr std::array<std::string_view, 10> ObjectMembers = {
    "name",     "id",       "tag",   "layer",      "active",
    "position", "rotation", "scale", "components", "children"};
// An instance takes "set" where a plain object takes "components": it can change components its
// template has but not add new ones, so "components" beside "instance" is reported as an unknown
// member.
constexpr std::array<std::string_view, 11> InstanceMembers = {
    "instance", "name",     "id",    "tag", "layer",   "active",
    "position", "rotation", "scale", "set", "children"};

std::string Shown(const Json& value) {
    std::string shown = value.dump();
    // Keeps error messages short: 57 bytes plus three dots make 60, the longest text that is shown
    // uncut.
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    return shown;
}

std::string JoinPath(std::string_view parent, std::string_view name) {
    if (parent.empty()) return std::string(name);
    return fmt::format("{}/{}", parent, name);
}

// Null means the member is absent. A member written as JSON null gives a valid pointer, so "name":
// null is reported as a wrong type and not treated as missing. The pointer refers into the object
// and must not outlive it.
const Json* Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Compares exact type ids, so a component of a derived type does not match. With several of one
// type, the first in the list wins.
Component* FindComponentOfType(const GameObject& go, const ComponentType& type) {
    for (const auto& c : go.Components())
        if (c->Type().id == type.id) return c.get();
    return nullptr;
}

[[noreturn]] void ThrowBadReference(const Json& reference) {
    ThrowFieldError(
        R"(expected {"ref": id}, {"ref": id, "component": type}, {"asset": path} or null)",
        reference);
}

} // namespace

// ---- ObjectBatch -------------------------------------------------------------------------

ObjectBatch::ObjectBatch() : staging_(std::make_unique<World>()) {}
ObjectBatch::~ObjectBatch() = default;
// The staging world sits on the heap and moving hands over its pointer, so the addresses in roots_
// stay valid in the new batch.
ObjectBatch::ObjectBatch(ObjectBatch&&) noexcept = default;
ObjectBatch& ObjectBatch::operator=(ObjectBatch&&) noexcept = default;

std::vector<GameObject*> ObjectBatch::CopyInto(World& world, bool asTemplate) const {
    return CopyTrees(world, roots_, asTemplate);
}

// ---- AssetLoader -------------------------------------------------------------------------

// The loader's state while it reads one file: the ids seen so far and the fields waiting
// for every object of the file to exist.
class AssetLoader::Reader final : private ReferenceResolver {
public:
    Reader(AssetDatabase& database, std::string file);

    std::unique_ptr<DataAsset> ReadDataAsset(const Json& document, std::string_view name);
    ObjectBatch ReadTemplate(const Json& document, std::string_view defaultName);
    ObjectBatch ReadScene(const Json& document);

private:
    struct PendingFields {
        Component* component;
        // A copy of its own, because "type" and "id" are removed from a component entry before it
        // is queued.
        Json fields;
        std::string path;
    };
    struct IdEntry {
        Object* object;
        // Where the id was given, for the messages about duplicates and missing components.
        std::string path;
    };

    GameObject* ReadObject(const Json& object, Transform* parent, const std::string& parentPath,
                           std::string_view defaultName);
    GameObject* CreateInstance(const Json& object, const std::string& parentPath,
                               std::string_view defaultName, std::string& path);
    void ReadCommon(const Json& object, GameObject& go, const std::string& path);
    void ReadComponents(const Json& list, GameObject& go, const std::string& path);
    void ReadOverrides(const Json& set, GameObject& go, const std::string& path);
    void RegisterId(const Json& id, Object& object, const std::string& path);
    void ReadPendingFields();

    Object* Resolve(const FieldValue& reference) override;
    Object* ResolveJson(const Json& reference);

    // Must not return: callers go on to use the value they have just tested, with no branch for
    // the bad case.
    [[noreturn]] void Fail(std::string_view path, std::string_view message) const;

    AssetDatabase& database_;
    std::string file_;
    ReadContext context_;
    ObjectBatch batch_;
    // ReadDataAsset turns this off; templates and scenes leave it on.
    bool allowIds_ = true;
    // Holds the ids written in this file. A template used by an instance is read by another
    // Reader, so the ids inside it are unknown here, and the instance root can be given an id of
    // its own.
    std::unordered_map<std::string, IdEntry> ids_;
    std::vector<PendingFields> pending_;
};

AssetLoader::AssetLoader(AssetDatabase& database, std::string file)
    : reader_(std::make_unique<Reader>(database, std::move(file))) {}
AssetLoader::~AssetLoader() = default;

std::unique_ptr<DataAsset> AssetLoader::ReadDataAsset(const JsonDocument& document,
                                                      std::string_view name) {
    return reader_->ReadDataAsset(JsonOf(document), name);
}

ObjectBatch AssetLoader::ReadTemplate(const JsonDocument& document, std::string_view defaultName) {
    return reader_->ReadTemplate(JsonOf(document), defaultName);
}

ObjectBatch AssetLoader::ReadScene(const JsonDocument& document) {
    return reader_->ReadScene(JsonOf(document));
}

AssetLoader::Reader::Reader(AssetDatabase& database, std::string file)
    : database_(database), file_(std::move(file)) {
    // The context keeps the address of this Reader, so the Reader must stay in place; AssetLoader
    // holds it by unique_ptr and is not copyable.
    context_.resolver = this;
}

void AssetLoader::Reader::Fail(std::string_view path, std::string_view message) const {
    if (path.empty()) throw LoadError(fmt::format("{}: {}", file_, message));
    throw LoadError(fmt::format("{}: {}: {}", file_, path, message));
}

std::unique_ptr<DataAsset> AssetLoader::Reader::ReadDataAsset(const Json& document,
                                                              std::string_view name) {
    allowIds_ = false;
    const Json* typeName = Member(document, "type");
    if (!typeName || !typeName->is_string())
        Fail("", "type: expected the asset type's name, found " +
                     (typeName ? Shown(*typeName) : std::string("nothing")));
    const AssetType* type = AssetTypeRegistry::Find(typeName->get<std::string>());
    if (!type) Fail("", fmt::format("unknown asset type \"{}\"", typeName->get<std::string>()));
    std::unique_ptr<DataAsset> asset(type->create());
    asset->SetName(std::string(name));
    Json fields = document;
    // What remains is read as fields, and "type" is not one.
    fields.erase("type");
    try {
        ReadFields([a = asset.get()](FieldVisitor& v) { a->Reflect(v); }, fields, context_);
        // Runs after the fields are filled in, and inside the try so that a LoadError it throws
        // also gets the file and type name in front.
        asset->OnLoaded();
    } catch (const LoadError& e) {
        Fail(type->name, e.what());
    }
    return asset;
}

ObjectBatch AssetLoader::Reader::ReadTemplate(const Json& document, std::string_view defaultName) {
    for (const auto& [key, value] : document.items())
        if (key != "template")
            Fail("", fmt::format("unknown member \"{}\" (a template file holds only \"template\")",
                                 key));
    const Json* root = Member(document, "template");
    if (!root) Fail("", "expected \"template\"");
    batch_.AddRoot(*ReadObject(*root, nullptr, "", defaultName));
    // Must follow the whole tree: a field of the first object may refer to an id that the last one
    // declares.
    ReadPendingFields();
    // The batch is a member and cannot be copied, so the move has to be spelled out. It leaves
    // this Reader without a staging world, and a second read through it is not possible.
    return std::move(batch_);
}

ObjectBatch AssetLoader::Reader::ReadScene(const Json& document) {
    for (const auto& [key, value] : document.items())
        if (key != "objects")
            Fail("",
                 fmt::format("unknown member \"{}\" (a scene file holds only \"objects\")", key));
    const Json* objects = Member(document, "objects");
    if (!objects || !objects->is_array())
        Fail("", "objects: expected an array, found " +
                     (objects ? Shown(*objects) : std::string("nothing")));
    for (const Json& object : *objects)
        batch_.AddRoot(*ReadObject(object, nullptr, "", DefaultObjectName));
    // Runs once after the last root, so objects under different roots can refer to each other.
    ReadPendingFields();
    return std::move(batch_);
}

GameObject* AssetLoader::Reader::ReadObject(const Json& object, Transform* parent,
                                            const std::string& parentPath,
                                            std::string_view defaultName) {
    if (!object.is_object()) Fail(parentPath, "expected an object, found " + Shown(object));
    const bool isInstance = object.contains("instance");
    std::string path;
    // An instance's path is an output of CreateInstance, since without a "name" it depends on the
    // name of the template's root, known after the template is loaded.
    GameObject* go = isInstance ? CreateInstance(object, parentPath, defaultName, path) : nullptr;
    if (!isInstance) {
        std::string name(defaultName);
        if (const Json* n = Member(object, "name")) {
            if (!n->is_string())
                Fail(JoinPath(parentPath, defaultName),
                     "name: expected a string, found " + Shown(*n));
            name = n->get<std::string>();
        }
        path = JoinPath(parentPath, name);
        go = batch_.staging().CreateObjectForBatch(name, true);
    }
    // Attached before ReadCommon writes local position, rotation and scale, so the values from the
    // file are the last ones set.
    if (parent) go->transform().SetParent(parent, false);

    const auto& allowed = isInstance ? std::span<const std::string_view>(InstanceMembers)
                                     : std::span<const std::string_view>(ObjectMembers);
    // Checked after creation because the message needs the path. An object left half built by a
    // failure is dropped along with the staging world.
    for (const auto& [key, value] : object.items())
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            Fail(path, fmt::format("unknown member \"{}\"", key));

    ReadCommon(object, *go, path);
    if (isInstance) {
        if (const Json* set = Member(object, "set")) ReadOverrides(*set, *go, path);
    } else if (const Json* components = Member(object, "components")) {
        ReadComponents(*components, *go, path);
    }
    if (const Json* children = Member(object, "children")) {
        if (!children->is_array())
            Fail(path, "children: expected an array, found " + Shown(*children));
        // The results are not kept: a child is reached through its parent's transform, and roots_
        // lists top-level objects. For an instance these come on top of the children copied from
        // the template.
        for (const Json& child : *children)
            ReadObject(child, &go->transform(), path, DefaultObjectName);
    }
    return go;
}

GameObject* AssetLoader::Reader::CreateInstance(const Json& object, const std::string& parentPath,
                                                std::string_view defaultName, std::string& path) {
    // The const operator[] requires the key to exist; ReadObject has tested for it.
    const Json& source = object["instance"];
    const Json* name = Member(object, "name");
    if (name && !name->is_string())
        Fail(JoinPath(parentPath, defaultName), "name: expected a string, found " + Shown(*name));
    if (!source.is_string())
        Fail(JoinPath(parentPath, name ? name->get<std::string>() : std::string(defaultName)),
             "instance: expected a template path, found " + Shown(source));
    const std::string templatePath = source.get<std::string>();
    GameObject* original = nullptr;
    try {
        // May read another file through a new loader while this one is half done. A template that
        // contains an instance of itself, directly or through others, is stopped there by the
        // database's circle test.
        original = database_.LoadTemplate(templatePath);
    } catch (const LoadError& e) {
        // No instance exists yet to take a name from, so the template path stands in:
        // "Store/Templates/Shelf" for an unnamed instance under "Store".
        Fail(JoinPath(parentPath, name ? name->get<std::string>() : templatePath),
             std::string("instance: ") + e.what());
    }
    // The original is shared by its users and lives in the database's world, so overrides are
    // applied to this staged copy.
    GameObject* go = CopyTree(batch_.staging(), *original, true);
    if (name) go->SetName(name->get<std::string>());
    path = JoinPath(parentPath, go->GetName());
    return go;
}

// A missing member leaves the present value alone: the default on a new object, the template's
// value on an instance.
void AssetLoader::Reader::ReadCommon(const Json& object, GameObject& go, const std::string& path) {
    if (const Json* id = Member(object, "id")) RegisterId(*id, go, path);
    if (const Json* tag = Member(object, "tag")) {
        if (!tag->is_string()) Fail(path, "tag: expected a string, found " + Shown(*tag));
        go.SetTag(tag->get<std::string>());
    }
    if (const Json* layer = Member(object, "layer")) {
        // Compared as 64 bits before narrowing to int, so 4294967296 is refused and not cut down
        // to 0. Unsigned values too large for int64 turn negative and fail the first comparison. A
        // value written as 3.0 is a float in JSON terms and is refused too.
        if (!layer->is_number_integer() || layer->get<std::int64_t>() < 0 ||
            layer->get<std::int64_t>() > 31)
            Fail(path, "layer: expected a whole number from 0 to 31, found " + Shown(*layer));
        go.SetLayer(layer->get<int>());
    }
    if (const Json* active = Member(object, "active")) {
        if (!active->is_boolean())
            Fail(path, "active: expected true or false, found " + Shown(*active));
        go.SetActive(active->get<bool>()); // a staged template: only the flag changes
    }
    Transform& t = go.transform();
    // Position, rotation and scale have separate try blocks so that the message can say which of
    // them was wrong.
    try {
        if (const Json* p = Member(object, "position")) {
            Vector3 v;
            FieldTraits<Vector3>::Read(v, JsonValue(*p), context_);
            t.SetLocalPosition(v);
        }
    } catch (const LoadError& e) {
        Fail(path, std::string("position: ") + e.what());
    }
    try {
        if (const Json* r = Member(object, "rotation")) {
            Quaternion q;
            FieldTraits<Quaternion>::Read(q, JsonValue(*r), context_);
            t.SetLocalRotation(q);
        }
    } catch (const LoadError& e) {
        Fail(path, std::string("rotation: ") + e.what());
    }
    try {
        if (const Json* s = Member(object, "scale")) {
            Vector3 v;
            FieldTraits<Vector3>::Read(v, JsonValue(*s), context_);
            t.SetLocalScale(v);
        }
    } catch (const LoadError& e) {
        Fail(path, std::string("scale: ") + e.what());
    }
}

void AssetLoader::Reader::ReadComponents(const Json& list, GameObject& go,
                                         const std::string& path) {
    if (!list.is_array()) Fail(path, "components: expected an array, found " + Shown(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& entry = list[i];
        const Json* typeName = entry.is_object() ? Member(entry, "type") : nullptr;
        if (!typeName || !typeName->is_string())
            Fail(path, fmt::format("components[{}]: expected an object with a \"type\", found {}",
                                   i, Shown(entry)));
        const std::string name = typeName->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(name);
        if (!type) Fail(path, fmt::format("unknown component type \"{}\"", name));
        // The transform comes with the game object and is filled in by ReadCommon, so an entry for
        // it is turned away before AddComponent.
        if (type->id == std::type_index(typeid(Transform)))
            Fail(path,
                 "Transform: the transform is set with \"position\", \"rotation\" and \"scale\"");
        // Created now although its fields wait, so that a {"ref", "component"} reference read in
        // the second pass can find it.
        Component* component = go.AddComponent(*type);
        Json fields = entry;
        fields.erase("type");
        if (const Json* id = Member(entry, "id")) {
            // A duplicate is then reported with the component's type, as in "Store/Door
            // (BoxCollider)".
            RegisterId(*id, *component, fmt::format("{} ({})", path, name));
            fields.erase("id");
        }
        // The path goes in without the type name, which ReadPendingFields adds to its messages.
        pending_.push_back({component, std::move(fields), path});
    }
}

void AssetLoader::Reader::ReadOverrides(const Json& set, GameObject& go, const std::string& path) {
    if (!set.is_object())
        Fail(path, "set: expected an object of component types, found " + Shown(set));
    for (const auto& [name, fields] : set.items()) {
        const ComponentType* type = ComponentRegistry::Find(name);
        if (!type) Fail(path, fmt::format("set: unknown component type \"{}\"", name));
        // Searches the instance's root object alone; components on the template's children cannot
        // be overridden this way.
        Component* target = FindComponentOfType(go, *type);
        if (!target) Fail(path, fmt::format("set: the instance has no {}", name));
        if (!fields.is_object())
            Fail(path, fmt::format("set: {}: expected an object of fields, found {}", name,
                                   Shown(fields)));
        // Nothing is erased here, because the type is the member's key and not part of the fields.
        // The component already carries the template's values, and the fields read later are
        // written over them.
        pending_.push_back({target, fields, path});
    }
}

void AssetLoader::Reader::RegisterId(const Json& id, Object& object, const std::string& path) {
    if (!id.is_string()) Fail(path, "id: expected a string, found " + Shown(id));
    // When the id is taken, try_emplace keeps the first entry, so the message can name both
    // places. Game objects and components share this one map, so an id used for either is taken
    // for both.
    const auto [it, inserted] = ids_.try_emplace(id.get<std::string>(), IdEntry{&object, path});
    if (!inserted)
        Fail(path,
             fmt::format("duplicate id \"{}\" (also used by {})", it->first, it->second.path));
}

// The second pass, in the order the fields were queued. Reading a reference leads back into
// Resolve, which needs ids_ complete. It may also load other files, but those use Readers with
// queues of their own, so pending_ does not change under the loop.
void AssetLoader::Reader::ReadPendingFields() {
    for (PendingFields& p : pending_) {
        try {
            ReadFields([c = p.component](FieldVisitor& v) { c->Reflect(v); }, p.fields, context_);
        } catch (const LoadError& e) {
            // A LoadError from a referenced file arrives here with that file's name already in its
            // text, so the final message leads from this file inwards to the cause.
            Fail(p.path, fmt::format("{}: {}", p.component->Type().name, e.what()));
        }
    }
    pending_.clear();
}

Object* AssetLoader::Reader::Resolve(const FieldValue& reference) {
    return ResolveJson(JsonOf(reference));
}

Object* AssetLoader::Reader::ResolveJson(const Json& reference) {
    if (!reference.is_object()) ThrowBadReference(reference);
    if (const Json* asset = Member(reference, "asset")) {
        // The size test rejects extra members, so "asset" cannot be combined with "ref" or
        // "component".
        if (reference.size() != 1 || !asset->is_string()) ThrowBadReference(reference);
        // Loads the target on first use. The result belongs to the database or its world and is
        // not part of this batch.
        return database_.Load(asset->get<std::string>());
    }
    const Json* ref = Member(reference, "ref");
    const Json* component = Member(reference, "component");
    // The expected size depends on "component": {"ref": "door", "component": "EntranceDoor"} needs
    // 2 members and {"ref": "door"} needs 1, so {"ref": "door", "layer": 3} is refused with 2.
    if (!ref || !ref->is_string() || reference.size() != (component ? 2u : 1u) ||
        (component && !component->is_string()))
        ThrowBadReference(reference);
    // Placed after the asset branch, so a data asset can still refer to other assets, and after
    // the shape test, so a malformed reference is reported as such.
    if (!allowIds_)
        throw LoadError("a data asset cannot reference objects by id, found " + Shown(reference));
    const std::string id = ref->get<std::string>();
    const auto it = ids_.find(id);
    if (it == ids_.end())
        throw LoadError(fmt::format("dangling reference: no id \"{}\" in this file", id));
    Object* target = it->second.object;
    // This may be a component, when the id was given to a component entry.
    if (!component) return target;
    const std::string typeName = component->get<std::string>();
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) throw LoadError(fmt::format("unknown component type \"{}\"", typeName));
    const GameObject* go = dynamic_cast<GameObject*>(target);
    // RegisterId is called with game objects and components alone, so what is not a GameObject
    // must be a Component. The search then covers its owner: an id on a door's BoxCollider plus
    // "component": "EntranceDoor" finds the EntranceDoor beside it.
    if (!go) go = &static_cast<Component*>(target)->gameObject();
    if (Component* found = FindComponentOfType(*go, *type)) return found;
    throw LoadError(fmt::format("\"{}\" ({}) has no {}", id, it->second.path, typeName));
}

} // namespace engine
