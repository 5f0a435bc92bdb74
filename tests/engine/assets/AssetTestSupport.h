// tests/engine/assets/AssetTestSupport.h
// The classes the fixture files name, and a world with a database on the fixture root.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/World.h"

namespace assettest {

using namespace engine;

// A static inside an inline function is one object for the whole program, whichever test file uses
// it. It outlives each test, so the fixture has to empty it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

struct Product : DataAsset {
    std::string displayName;
    std::int64_t priceCents = 0;
    // A handle to its own type lets one product file refer to another, as Bread does to Milk.
    Handle<Product> substitute;
    void Reflect(FieldVisitor& v) override {
        v("displayName", displayName);
        v("priceCents", priceCents);
        v("substitute", substitute);
    }
};

struct Catalogue : DataAsset {
    std::vector<Handle<Product>> products;
    // Names a scene object type from a data asset; in the fixtures it resolves to a template.
    Handle<GameObject> display;
    void Reflect(FieldVisitor& v) override {
        v("products", products);
        v("display", display);
    }
};

// Journals its Awake and Start; counts live instances so a test can tell that a failed
// load freed what it had built.
class Marker : public Behaviour {
public:
    int value = 0;
    std::string label;
    Handle<GameObject> target;
    Handle<Marker> peer;
    Handle<Product> product;
    std::vector<Handle<Transform>> points;
    std::string targetAtAwake; // what Awake saw: fields must all be read before any Awake

    Marker() { ++Live(); }
    ~Marker() override { --Live(); }
    // Counts across all instances: a rise over a test means that something built was not freed.
    static int& Live() {
        static int live = 0;
        return live;
    }

    void Reflect(FieldVisitor& v) override {
        // This override replaces the base version, so the base has to be called for its fields to
        // be visited as well.
        Behaviour::Reflect(v);
        v("value", value);
        v("label", label);
        v("target", target);
        v("peer", peer);
        v("product", product);
        v("points", points);
    }

protected:
    void Awake() override {
        // Takes a copy of the name now; a target filled in after Awake would not show up here.
        targetAtAwake = target ? target->GetName() : "";
        Journal().push_back(label + ".Awake");
    }
    // Uses no coroutine keyword, so it runs as a plain function: the entry is journalled at the
    // call itself, and an empty Routine is returned.
    Routine Start() override {
        Journal().push_back(label + ".Start");
        return {};
    }
};

// ShelfUnit and ShelfSlot hold handles to each other, so one of them must be declared ahead.
class ShelfSlot;

class ShelfUnit : public Behaviour {
public:
    int slots = 0;
    Handle<Product> product;
    Handle<ShelfSlot> firstSlot;
    void Reflect(FieldVisitor& v) override {
        Behaviour::Reflect(v);
        v("slots", slots);
        v("product", product);
        v("firstSlot", firstSlot);
    }
};

class ShelfSlot : public Component {
public:
    // Starts at -1, so an index of 0 read from a file differs from one never read.
    int index = -1;
    Handle<ShelfUnit> owner;
    void Reflect(FieldVisitor& v) override {
        v("index", index);
        v("owner", owner);
    }
};

// Fixtures call this for every test, so the same names are registered repeatedly in one process.
inline void RegisterTestTypes() {
    ComponentRegistry::Register<Marker>("Marker");
    ComponentRegistry::Register<ShelfUnit>("ShelfUnit");
    ComponentRegistry::Register<ShelfSlot>("ShelfSlot");
    AssetTypeRegistry::Register<Product>("Product");
    AssetTypeRegistry::Register<Catalogue>("Catalogue");
}

// Found beside this header through __FILE__, so the source tree must be present where the tests
// run.
inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

class AssetTest : public ::testing::Test {
protected:
    // The body runs after the members below are built: types need to be registered before the
    // first load, not before the database is made.
    AssetTest() { RegisterTestTypes(); }
    void SetUp() override { Journal().clear(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02f);
    }

    // Gives the first root with that name, or null if there is none.
    GameObject* Root(std::string_view name) const {
        for (GameObject* root : world.Roots())
            if (root->GetName() == name) return root;
        return nullptr;
    }

    static GameObject* Child(const GameObject& parent, std::string_view name) {
        Transform* child = parent.transform().Find(name);
        return child ? &child->gameObject() : nullptr;
    }

    // The order matters: the database takes the world, and reverse destruction removes the
    // database and both scopes before the world goes.
    World world;
    ScopedWorld worldScope{world};
    AssetDatabase database{world, FixtureRoot()};
    ScopedAssetDatabase databaseScope{database};
};

} // namespace assettest
