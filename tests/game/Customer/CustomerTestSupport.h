// tests/game/Customer/CustomerTestSupport.h
// The shipped store scene, headless, with its navigation mesh, shelving units, display and
// customer templates; the sign is closed, so the spawner stays idle and each test brings
// its own customers and chooses which units are free.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Products/Product.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"
#include "tests/support/EffectsPlayed.h"
#include "tests/support/StoreFixture.h"

namespace customertest {

using namespace Veltrane::Marlowick;

class CustomerScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        Step(10); // past the store's start: data waited for, navigation mesh built
        store = StoreManager::TryInstance();
        data = DataManager::TryInstance();
        ui = UIManager::TryInstance();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(data, nullptr);
        store->ToggleOpenState(false);
        units = engine::FindObjectsOfType<ShelvingUnit>();
        ASSERT_FALSE(units.empty());
        for (ShelvingUnit* unit : units) store->UnregisterShelvingUnit(*unit);
    }

    void Step(int frames = 1) { scene.harness.Step(frames); }
    void StepSeconds(double seconds) { scene.harness.StepSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& done, double seconds) {
        return scene.harness.StepUntil(done, int(seconds * 60));
    }
    engine::ScriptedRandom& Draws() { return scene.harness.random; }

    // A customer made from the store's template `index` at `at`, facing into the store.
    Customer& Make(const engine::Vector3& at, std::size_t index = 0) {
        const Customer* templ = store->customerTemplates.at(index).Get();
        Customer* customer = engine::Instantiate(*templ, at, engine::Quaternion::identity);
        return *customer;
    }

    // The unit made the only free one, its first shelf stocked with `quantity` of `product`.
    Shelf& StockOnly(ShelvingUnit& unit, Product& product, int quantity) {
        store->RegisterShelvingUnit(unit);
        Shelf& shelf = *unit.Shelves().front();
        shelf.RestoreProducts(&product, quantity);
        return shelf;
    }

    Product& ShelfProduct() const {
        for (Product* product : data->ProductDB())
            if (product && product->Section() == Section::Shelf) return *product;
        ADD_FAILURE() << "no shelf product in the catalogue";
        return *data->ProductDB().front();
    }

    // The effects played since the last call, by clip name (music left out).
    std::vector<std::string> Sounds() {
        return testsupport::TakeEffectsPlayed(scene.harness.world);
    }

    // Where customers stand to shop at a unit.
    static engine::Vector3 FrontOf(const ShelvingUnit& unit) {
        return unit.transform().TransformPoint(engine::Vector3::forward);
    }

    std::size_t FreeUnits() const { return store->FreeShelvingUnitCount(); }

    testsupport::StoreFixture scene;
    StoreManager* store = nullptr;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    std::vector<ShelvingUnit*> units;
};

} // namespace customertest
