// tests/game/ProductContainer/StockingScene.h
// The shipped store scene, headless, with what stocking tests look at: the player's hold
// point, boxes made as the loader makes them, the shelves of the starting furniture, the
// toast, the contextual buttons and the sound effects played.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/PlayerController.h"
#include "game/ProductContainer/Box.h"
#include "game/ProductContainer/Shelf.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"
#include "support/StoreFixture.h"
#include "tests/support/EffectsPlayed.h"

namespace stockingtest {

using namespace Veltrane::Marlowick;

class StockingScene : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        Step(3);
        ui = UIManager::TryInstance();
        data = DataManager::TryInstance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(data, nullptr);
        player = FindOrMakePlayer();
        Sounds();
    }

    void Step(int frames = 1) { scene.harness.Step(frames); }
    void StepSeconds(double seconds) { scene.harness.StepSeconds(seconds); }

    // The scene's player when it has one, otherwise a stand-in with a hold point in front.
    PlayerController* FindOrMakePlayer() {
        auto players = engine::FindObjectsOfType<PlayerController>();
        if (!players.empty() && players.front()->HoldPoint()) return players.front();
        engine::GameObject* body = scene.harness.world.CreateObject("TestPlayer");
        body->transform().SetPosition({0, 0, 3});
        engine::GameObject* hold = scene.harness.world.CreateObject("HoldPoint");
        hold->transform().SetParent(&body->transform(), false);
        hold->transform().SetLocalPosition({0, 1.2f, 0.6f});
        auto* controller = body->AddComponent<PlayerController>();
        controller->holdPoint = &hold->transform();
        return controller;
    }

    Product& ProductById(std::int32_t id) const {
        Product* p = data->GetProductById(id);
        EXPECT_NE(p, nullptr) << id;
        return *p;
    }

    // A box of `product` made as the loader makes one; `quantity` -1 fills it.
    Box& MakeBox(const Product& product, int quantity = -1,
                 const engine::Vector3& at = {0, 0.01f, 3}) {
        const Box* templ = product.Box();
        engine::GameObject* object =
            engine::Instantiate(templ->gameObject(), at, engine::Quaternion::identity);
        object->SetName(templ->gameObject().GetName());
        Box* box = object->GetComponent<Box>();
        const int count = quantity < 0 ? product.GetBoxQuantity() : quantity;
        if (count > 0) box->RestoreProducts(const_cast<Product*>(&product), count);
        return *box;
    }
    Box& MakeEmptyBox(const char* templateName, const engine::Vector3& at = {0, 0.01f, 3}) {
        for (Box* templ : engine::Resources::LoadAll<Box>("Boxes")) {
            if (templ->gameObject().GetName() != templateName) continue;
            engine::GameObject* object =
                engine::Instantiate(templ->gameObject(), at, engine::Quaternion::identity);
            object->SetName(templateName);
            return *object->GetComponent<Box>();
        }
        ADD_FAILURE() << "no box template " << templateName;
        return *engine::FindObjectsOfType<Box>().front();
    }

    // The first empty shelf of a unit of that section.
    Shelf& EmptyShelf(Section section) const {
        for (ShelvingUnit* unit : engine::FindObjectsOfType<ShelvingUnit>())
            if (unit->Section() == section)
                for (const auto& shelf : unit->Shelves())
                    if (shelf && shelf->Quantity() == 0) return *shelf;
        ADD_FAILURE() << "no empty shelf of section " << SectionName(section);
        return *engine::FindObjectsOfType<Shelf>().front();
    }

    // The effects played since the last call (music left out), by clip name, in order.
    std::vector<std::string> Sounds() {
        return testsupport::TakeEffectsPlayed(scene.harness.world);
    }

    // The toast's text without its colour tag; "" when nothing was said.
    std::string Toast() const {
        const std::string text = ui->Message()->messageText()->text();
        const std::size_t tagEnd = text.find('>');
        return tagEnd == std::string::npos ? text : text.substr(tagEnd + 1);
    }
    std::string ToastColourTag() const {
        const std::string text = ui->Message()->messageText()->text();
        return text.substr(0, text.find('>') + 1);
    }
    void ClearToast() const { ui->Message()->messageText()->SetText(""); }

    static bool Shown(const engine::Component* widget) {
        return widget && widget->gameObject().activeInHierarchy();
    }
    // Clicks the button as a tap would (its click and nothing else).
    static void Click(engine::Button* button) {
        ASSERT_TRUE(Shown(button));
        button->Press();
    }

    testsupport::StoreFixture scene;
    UIManager* ui = nullptr;
    DataManager* data = nullptr;
    PlayerController* player = nullptr;
};

} // namespace stockingtest
