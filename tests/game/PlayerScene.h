// tests/game/PlayerScene.h
// A headless scene built in code around the player: the shipped tuning asset (for its
// layers), a floor, the player with its camera and hold point, scripted input, and helpers
// that put usable objects where the player's aiming ray meets them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/GameConfig.h"
#include "game/GameTypes.h"
#include "game/Interfaces/IInteractable.h"
#include "game/PlayerController.h"
#include "tests/support/MinimalScene.h"

namespace playertest {

using namespace Veltrane::Marlowick;

// Writes every call it gets into a shared log, as "name.Call".
class Recorder final : public engine::Behaviour, public IInteractable {
public:
    std::vector<std::string>* log = nullptr;
    int interactions = 0;

    void Interact(PlayerController&) override {
        ++interactions;
        Write("Interact");
    }
    void OnFocused() override { Write("OnFocused"); }
    void OnDefocused() override { Write("OnDefocused"); }
    void OnOutline() override { Write("OnOutline"); }
    void OffOutline() override { Write("OffOutline"); }

private:
    void Write(const char* call) {
        if (log) log->push_back(gameObject().GetName() + "." + call);
    }
};

inline int LayerOf(engine::LayerMask (GameConfig::*mask)() const) {
    return LayerMaskExtensions::ToSingleLayer((GameConfig::Instance().*mask)());
}

class PlayerScene : public testsupport::MinimalScene {
public:
    explicit PlayerScene(float frameTime = 1.0f / 64.0f)
        : MinimalScene(engine::AssetDatabase::DefaultRoot(), frameTime) {}

    // The player stands at the origin facing +z; its eye is 1.7 m up, so an object at
    // (0, 1.7, z) with z below the reach is what it aims at.
    PlayerController& AddPlayer(const engine::Vector3& position = {}) {
        engine::GameObject* floor = engine::GameObject::Create("Floor");
        floor->transform().SetPosition({0, -0.1f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {40, 0.2f, 40};

        engine::GameObject* body = engine::GameObject::Create("Player");
        body->SetLayer(LayerOf(&GameConfig::PlayerLayer));
        body->transform().SetPosition(position);
        auto* capsule = body->AddComponent<engine::CharacterController>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        engine::GameObject* view = engine::GameObject::Create("Main Camera");
        view->SetTag("MainCamera");
        view->transform().SetParent(&body->transform(), false);
        view->transform().SetLocalPosition({0, 1.7f, 0});
        view->AddComponent<engine::Camera>();
        engine::GameObject* hold = engine::GameObject::Create("HoldPoint");
        hold->transform().SetParent(&view->transform(), false);
        hold->transform().SetLocalPosition({0, -0.45f, 0.75f});
        auto* player = body->AddComponent<PlayerController>();
        player->playerCamera = &view->transform();
        player->holdPoint = &hold->transform();
        player_ = player;
        return *player;
    }

    // A cube of `size` at `position` on the interactable layer with a recorder on it.
    Recorder& AddRecorder(const std::string& name, const engine::Vector3& position,
                          const std::string& tag = "Untagged") {
        engine::GameObject* object =
            AddBlock(name, position, {0.5f, 0.5f, 0.5f}, LayerOf(&GameConfig::InteractableLayer));
        object->SetTag(tag);
        auto* recorder = object->AddComponent<Recorder>();
        recorder->log = &calls;
        return *recorder;
    }

    engine::GameObject* AddBlock(const std::string& name, const engine::Vector3& position,
                                 const engine::Vector3& size, int layer) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->size = size;
        return object;
    }

    // Turns the player to face `yawDegrees` at once (the look axes turn it frame by frame).
    void Face(float yawDegrees) {
        player_->transform().SetRotation(engine::Quaternion::Euler(0, yawDegrees, 0));
    }

    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;

private:
    PlayerController* player_ = nullptr;
};

} // namespace playertest
