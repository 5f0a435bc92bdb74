// tools/icongen/CatalogueReader.h
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "IconMath.h"

namespace icongen {

enum class Primitive { Cube, Plane, Quad, Cylinder, Sphere, Capsule };

// One primitive of an entry's look, posed in the entry's space, in its material's colour.
struct Shape {
    Primitive primitive = Primitive::Cube;
    Affine pose;
    Rgba colour;
};

// An icon to draw: where it goes (the entry's icon texture path) and what it shows.
struct IconJob {
    std::string source;  // the asset that asked for it, for messages
    std::string texture; // e.g. "Icons/Products/Milk.png"
    std::vector<Shape> shapes;
};

// Reads the catalogue's asset files the way the game shows them: the products' model
// templates and the furniture templates, down to their primitives and material colours.
// The icons are drawn from the same files the game loads, so they never drift apart.
class CatalogueReader final {
public:
    explicit CatalogueReader(std::filesystem::path assetRoot);

    // Every product and furniture entry with an icon; a malformed file is a
    // std::runtime_error naming it.
    std::vector<IconJob> ReadJobs();

private:
    const nlohmann::json& Document(const std::string& assetPath);
    Rgba MaterialColour(const nlohmann::json& reference);
    void AddObject(const nlohmann::json& object, const Affine& parent, std::vector<Shape>& out);
    void AddModel(const nlohmann::json& reference, const Affine& pose,
                  const nlohmann::json* rendererMaterials, std::vector<Shape>& out);
    void ReadFolder(const std::string& folder, std::vector<IconJob>& jobs);

    std::filesystem::path root_;
    std::map<std::string, nlohmann::json> documents_;
};

} // namespace icongen
