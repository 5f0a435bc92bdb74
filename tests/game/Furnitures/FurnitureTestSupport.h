// tests/game/Furnitures/FurnitureTestSupport.h
// The shipped store scene, headless, with what furniture tests touch: the pieces by name, the
// player who carries them, the toast, and solid blocks to push a carried piece into.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/Furniture.h"
#include "game/PlayerController.h"
#include "game/Store/StoreManager.h"
#include "game/UI/Message.h"
#include "game/UI/UIManager.h"
#include "tests/support/StoreFixture.h"

namespace furnituretest {

using namespace Veltrane::Marlowick;

class StoreFurniture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scene.LoadStore());
        Step(3);
        store = StoreManager::TryInstance();
        ui = UIManager::TryInstance();
        auto players = engine::FindObjectsOfType<PlayerController>();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(players.empty());
        player = players.front();
    }

    void Step(int frames = 1) { scene.harness.Step(frames); }
    void StepSeconds(double seconds) { scene.harness.StepSeconds(seconds); }
    engine::World& World() { return scene.harness.world; }

    template <class T = Furniture>
    T& Piece(const std::string& name) {
        for (T* piece : engine::FindObjectsOfType<T>())
            if (piece->gameObject().GetName() == name) return *piece;
        ADD_FAILURE() << "no piece " << name;
        throw std::runtime_error(name);
    }

    // A new piece from the catalogue's template, standing at `position`.
    template <class T = Furniture>
    T& Make(const std::string& templ, const engine::Vector3& position) {
        const Furniture* t = engine::Resources::Load<Furniture>("Furnitures/" + templ);
        if (!t) throw std::runtime_error(templ);
        engine::GameObject* made =
            engine::Instantiate(t->gameObject(), position, engine::Quaternion::identity);
        return *made->GetComponent<T>();
    }

    // Takes the piece as the player's hold would, and carries it to `where` (the player
    // steps behind it, so the piece stands where asked on the 0.1 m grid).
    void Carry(Furniture& piece) {
        piece.Interact(*player);
        Step();
    }
    void CarryTo(const engine::Vector3& where) {
        player->transform().SetRotation(engine::Quaternion::identity);
        player->transform().SetPosition(where - engine::Vector3(0, 0, 3) +
                                        engine::Vector3(0, player->transform().position().y, 0));
        Step(3);
    }

    // A solid block on the default layer, as a wall or another piece would be.
    engine::BoxCollider& Block(const engine::Vector3& position, const engine::Vector3& size) {
        engine::GameObject* block = World().CreateObject("Block");
        block->transform().SetPosition(position);
        auto* collider = block->AddComponent<engine::BoxCollider>();
        collider->size = size;
        return *collider;
    }

    std::string Toast() const {
        return ui && ui->Message() && ui->Message()->messageText()
                   ? ui->Message()->messageText()->text()
                   : std::string();
    }

    testsupport::StoreFixture scene;
    StoreManager* store = nullptr;
    UIManager* ui = nullptr;
    PlayerController* player = nullptr;
};

} // namespace furnituretest
