// tests/game/Store/ComputerScene.h
// The shipped store scene, headless, with what the computer's tests look at: the computer,
// its order screen, the store manager, the toast, the sounds played and catalogue entries
// priced for the case at hand.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/PlayerController.h"
#include "game/ProductContainer/Box.h"
#include "game/Products/License.h"
#include "game/Products/Product.h"
#include "game/Store/PC.h"
#include "game/Store/StoreManager.h"
#include "game/UI/PC/PCMonitor.h"
#include "game/UI/UIManager.h"
#include "tests/support/EffectsPlayed.h"
#include "tests/support/StoreFixture.h"

namespace computertest {

using namespace Veltrane::Marlowick;
using engine::Decimal;

inline Decimal Money(const char* text) {
    return *Decimal::Parse(text);
}

class ComputerScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        Step(3);
        pc = PC::TryInstance();
        store = StoreManager::TryInstance();
        data = DataManager::TryInstance();
        ui = UIManager::TryInstance();
        ASSERT_TRUE(pc && store && data && ui && ui->PCMonitor());
        monitor = ui->PCMonitor();
        player = engine::FindObjectOfType<PlayerController>();
        Sounds();
    }

    void Step(int frames = 1) { scene.harness.Step(frames); }
    void StepSeconds(double seconds) { scene.harness.StepSeconds(seconds); }

    // A licensed catalogue product with `units` to a box (in whichever of the shipped boxes
    // holds that many), priced at `cents` a unit.
    Product& BoxedProduct(std::int32_t units, std::int64_t cents) {
        const std::vector<Box*> boxes = engine::Resources::LoadAll<Box>("Boxes");
        for (Product* product : data->ProductDB()) {
            if (!product->HasLicense()) continue;
            const engine::Handle<Box> own = product->box;
            for (Box* box : boxes) {
                product->box = box;
                if (product->GetBoxQuantity() != units) continue;
                product->priceInCents = cents;
                return *product;
            }
            product->box = own;
        }
        ADD_FAILURE() << "no licensed product holds " << units << " to a box";
        return *data->ProductDB().front();
    }
    Furniture& Piece(std::int64_t cents) {
        Furniture& piece = *data->FurnitureDB().front();
        piece.priceInCents = cents;
        return piece;
    }
    void SetMoney(const char* text) { data->SetPlayerMoney(Money(text)); }

    // The effects played since the last call (music left out), by clip name, in order.
    std::vector<std::string> Sounds() {
        return testsupport::TakeEffectsPlayed(scene.harness.world);
    }

    // The toast as shown, colour tag included; cleared for the next look.
    std::string TakeToast() const {
        engine::Label* label = ui->Message()->messageText();
        std::string said = label->text();
        label->SetText("");
        return said;
    }
    static std::string Red(const std::string& text) { return "<color=#FF0000FF>" + text; }
    static std::string White(const std::string& text) { return "<color=#FFFFFFFF>" + text; }

    std::vector<Box*> Boxes() const { return engine::FindObjectsOfType<Box>(); }

    testsupport::StoreFixture scene;
    PC* pc = nullptr;
    StoreManager* store = nullptr;
    DataManager* data = nullptr;
    UIManager* ui = nullptr;
    PCMonitor* monitor = nullptr;
    PlayerController* player = nullptr;
};

} // namespace computertest
