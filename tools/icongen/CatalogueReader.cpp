/*
 * Reads product and furniture JSON under an asset root and flattens each entry that has an icon
 * into a list of posed, coloured primitives. ReadJobs runs ReadFolder on both folders; ReadFolder
 * picks out a document's icon and root template, and AddObject walks that template, calling
 * AddModel for models and itself for children and nested templates. Files are read through
 * Document, which keeps them parsed for the reader's lifetime, so references into them hold during
 * the walk. Helpers throw on malformed values, and ReadFolder rethrows with the entry's path in
 * front.
 */
#include "CatalogueReader.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace icongen {

namespace {

using nlohmann::json;

// A missing key yields the fallback, but a key that is present with the wrong shape throws, so a
// slip in a file is not silently drawn as a default.
Vec3 ReadVec3(const json& object, const char* key, Vec3 fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_array() || it->size() != 3)
        throw std::runtime_error(std::string(key) + ": expected [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

Quat ReadRotation(const json& object) {
    const auto it = object.find("rotation");
    if (it == object.end()) return {};
    if (it->is_array() && it->size() == 3)
        return Quat::Euler((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>());
    if (it->is_array() && it->size() == 4) {
        Quat q{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
               (*it)[3].get<float>()};
        // Scaled to unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1). An all-zero quaternion has no
        // direction to keep, so it gives the default one instead of a division by zero.
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return length > 0 ? Quat{q.x / length, q.y / length, q.z / length, q.w / length} : Quat{};
    }
    throw std::runtime_error("rotation: expected Euler degrees or a quaternion");
}

Affine ReadPose(const json& object) {
    // Scale falls back to 1 on each axis, since 0 would collapse the shape to a point.
    return Affine::Trs(ReadVec3(object, "position", {}), ReadRotation(object),
                       ReadVec3(object, "scale", {1, 1, 1}));
}

Primitive ParsePrimitive(const std::string& name) {
    static const std::pair<const char*, Primitive> names[] = {
        {"Cube", Primitive::Cube},     {"Plane", Primitive::Plane},
        {"Quad", Primitive::Quad},     {"Cylinder", Primitive::Cylinder},
        {"Sphere", Primitive::Sphere}, {"Capsule", Primitive::Capsule},
    };
    for (const auto& [text, primitive] : names)
        if (name == text) return primitive;
    throw std::runtime_error("unknown primitive " + name);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::runtime_error(std::string("bad colour digit ") + c);
}

Rgba ParseColour(const json& value) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if (text.size() != 7 && text.size() != 9)
            throw std::runtime_error("colour: expected #RRGGBB or #RRGGBBAA, found " + text);
        // Takes the index of a channel's first digit; index 0 is the leading #, hence 1, 3, 5 and
        // 7. The digits 80 give 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
        auto channel = [&](std::size_t i) {
            return float(HexDigit(text[i]) * 16 + HexDigit(text[i + 1])) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    // Array channels are used as they stand, without the division by 255; three of them mean an
    // opaque colour.
    if (value.is_array() && (value.size() == 3 || value.size() == 4))
        return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                value.size() == 4 ? value[3].get<float>() : 1.0f};
    throw std::runtime_error("colour: expected a hex string or [r, g, b, a]");
}

// The first component of that type, or null. The pointer leads into the given object, so it must
// not outlive it.
const json* Component(const json& object, const char* type) {
    const auto it = object.find("components");
    if (it == object.end()) return nullptr;
    for (const json& component : *it)
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

std::string AssetPath(const json& reference) {
    if (!reference.is_object() || !reference.contains("asset"))
        throw std::runtime_error("expected {\"asset\": path}");
    return reference["asset"].get<std::string>();
}

} // namespace

CatalogueReader::CatalogueReader(std::filesystem::path assetRoot) : root_(std::move(assetRoot)) {}

const json& CatalogueReader::Document(const std::string& assetPath) {
    // Map nodes stay put on insertion, so references handed out earlier survive the loading of
    // further files; AddModel holds one while MaterialColour loads materials. A failed parse
    // throws before anything is stored.
    if (auto it = documents_.find(assetPath); it != documents_.end()) return it->second;
    std::ifstream in(root_ / (assetPath + ".json"));
    if (!in) throw std::runtime_error("cannot open " + assetPath + ".json");
    try {
        return documents_.emplace(assetPath, json::parse(in)).first->second;
    } catch (const json::exception& e) {
        throw std::runtime_error(assetPath + ".json: " + e.what());
    }
}

Rgba CatalogueReader::MaterialColour(const json& reference) {
    if (reference.is_null()) return {0.8f, 0.8f, 0.8f, 1};
    const json& material = Document(AssetPath(reference));
    Rgba colour = material.contains("_Color") ? ParseColour(material["_Color"]) : Rgba{};
    // Alpha counts only for materials marked transparent: #FF000080 is drawn opaque without the
    // mark.
    if (!material.value("transparent", false)) colour.a = 1;
    return colour;
}

void CatalogueReader::AddModel(const json& reference, const Affine& pose,
                               const json* rendererMaterials, std::vector<Shape>& out) {
    const json& model = Document(AssetPath(reference));
    // A renderer's materials replace the model's per sub-mesh: one per distinct part
    // material, in order of first use.
    std::vector<std::string> subMeshes;
    for (const json& part : model.at("parts")) {
        // The dumped text serves as the material's identity; a part without a material and one
        // with an explicit null share the key "null".
        const std::string key = part.contains("material") ? part["material"].dump() : "null";
        auto slot = std::find(subMeshes.begin(), subMeshes.end(), key);
        // Taken before push_back, which may invalidate slot. For a new key it equals the current
        // size, the place the key is about to get: parts with materials A, B, A get 0, 1, 0.
        const std::size_t index = std::size_t(slot - subMeshes.begin());
        if (slot == subMeshes.end()) subMeshes.push_back(key);
        // With a renderer list shorter than the sub-meshes, the rest keep the model's own
        // materials. A null entry within the list still overrides, and gives the default grey.
        const bool overridden = rendererMaterials && index < rendererMaterials->size();
        Shape shape;
        shape.primitive = ParsePrimitive(part.value("primitive", "Cube"));
        shape.pose = pose * ReadPose(part);
        shape.colour = MaterialColour(overridden ? (*rendererMaterials)[index]
                                                 : part.value("material", json()));
        out.push_back(shape);
    }
}

void CatalogueReader::AddObject(const json& object, const Affine& parent, std::vector<Shape>& out) {
    // Returning here drops the children too.
    if (!object.value("active", true)) return;
    if (object.contains("instance")) {
        // A nested template: its root, posed where the instance stands.
        json root = Document(object["instance"].get<std::string>()).at("template");
        // The instance's values replace the root's rather than combine with them: scale 3 over a
        // template's 2 gives 3. Root is a copy, so the cached template stays as loaded for its
        // other uses.
        for (const char* key : {"position", "rotation", "scale"})
            if (object.contains(key)) root[key] = object[key];
        AddObject(root, parent, out);
        return;
    }
    const Affine pose = parent * ReadPose(object);
    const json* filter = Component(object, "MeshFilter");
    const json* renderer = Component(object, "MeshRenderer");
    // A disabled renderer hides only this object's own shape; its children are still visited
    // below.
    if (filter && renderer && renderer->value("enabled", true)) {
        const json* materials =
            renderer->contains("materials") ? &(*renderer)["materials"] : nullptr;
        if (filter->contains("model")) {
            AddModel((*filter)["model"], pose, materials, out);
        } else {
            Shape shape;
            shape.primitive = ParsePrimitive(filter->value("primitive", "Cube"));
            shape.pose = pose;
            // A plain primitive uses just the first material; a missing or empty list gives the
            // default grey.
            shape.colour =
                MaterialColour(materials && !materials->empty() ? (*materials)[0] : json());
            out.push_back(shape);
        }
    }
    if (object.contains("children"))
        for (const json& child : object["children"]) AddObject(child, pose, out);
}

void CatalogueReader::ReadFolder(const std::string& folder, std::vector<IconJob>& jobs) {
    const std::filesystem::path dir = root_ / folder;
    if (!std::filesystem::is_directory(dir)) return;
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            paths.push_back(std::filesystem::relative(entry.path(), root_)
                                .replace_extension()
                                .generic_string());
    // Directory iteration has no specified order; sorting keeps the jobs in the same order on each
    // run.
    std::sort(paths.begin(), paths.end());

    for (const std::string& path : paths) {
        try {
            const json& document = Document(path);
            IconJob job;
            job.source = path;
            const json* root = nullptr;
            const json* icon = nullptr;
            if (document.value("type", "") == "Product") {
                icon = document.contains("icon") ? &document["icon"] : nullptr;
                root = &Document(AssetPath(document.at("model"))).at("template");
            } else if (document.contains("template")) {
                // Furniture: the component that carries the catalogue fields has the icon.
                root = &document["template"];
                // If several components have an icon, the last one wins.
                if (const auto components = root->find("components"); components != root->end())
                    for (const json& component : *components)
                        if (component.contains("icon")) icon = &component["icon"];
            }
            // Documents without an icon texture are passed over, not treated as errors.
            if (!icon || !icon->contains("texture")) continue;
            job.texture = (*icon)["texture"].get<std::string>();
            // The root stands at the origin; only its turn and scale change the picture.
            json posed = *root;
            // Erased on a copy, because the cached template still needs its position where another
            // template nests it. Children keep their offsets from the root.
            posed.erase("position");
            AddObject(posed, Affine{}, job.shapes);
            jobs.push_back(std::move(job));
        } catch (const std::exception& e) {
            // A fault in a nested file shows both paths, the entry's first and then the one
            // Document named.
            throw std::runtime_error(path + ".json: " + e.what());
        }
    }
}

std::vector<IconJob> CatalogueReader::ReadJobs() {
    std::vector<IconJob> jobs;
    ReadFolder("Resources/Products", jobs);
    ReadFolder("Resources/Furnitures", jobs);
    return jobs;
}

} // namespace icongen
