// Furniture while the player carries it: the ghost, its contacts, turning and putting down.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "game/Data/ExtensionMethods/LayerMaskExtensions.h"
#include "game/Furnitures/Furniture.h"
#include "game/GameConfig.h"
#include "game/PlayerController.h"
#include "game/Store/StoreManager.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

engine::Routine Furniture::Move(engine::Handle<PlayerController> player) {
    SetMovingState(true);
    if (player) player->SetCurrentState(PlayerController::State::Moving);
    if (currentDirection_ == Direction::North) {
        turn_.Kill();
        turn_ = engine::TweenRotate(transform(), engine::Vector3::zero, TurnDuration);
    }
    while (isMoving_ && player) {
        transform().SetPosition(player->GetFrontPosition());
        if (PruneContacts()) Recolour();
        co_await engine::NextFrame();
    }
}

void Furniture::SetMovingState(bool isMoving) {
    isMoving_ = isMoving;
    others_.clear();
    if (isMoving) {
        auto* body = GetComponent<engine::Rigidbody>();
        if (!body) body = gameObject().AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
    } else if (auto* body = GetComponent<engine::Rigidbody>()) {
        gameObject().world().DestroyImmediate(body);
    }
    if (engine::BoxCollider* collider = col_.Get()) collider->isTrigger = isMoving;
    ShowGhost(isMoving);
    ShowCarryButtons(isMoving);
}

void Furniture::ShowGhost(bool ghost) {
    engine::MeshRenderer* renderer = mainRenderer.Get();
    if (!renderer) return;
    if (ghost && ghost_) {
        // Until the first contact counts, the ghost shows the moving material's own colour.
        if (const engine::Material* moving = movingMaterial.Get())
            ghost_->SetColor("_Color", moving->GetColor("_Color"));
        renderer->SetSharedMaterial(ghost_.get());
        return;
    }
    std::vector<engine::Material*> materials;
    for (const auto& material : defaultMaterials_) materials.push_back(material.Get());
    renderer->SetSharedMaterials(materials);
}

void Furniture::ShowCarryButtons(bool shown) {
    UIManager* ui = UIManager::TryInstance();
    if (!ui) return;
    if (!shown) {
        ui->TogglePlaceButton(false);
        ui->ToggleRotateButton(false);
        return;
    }
    const engine::Handle<Furniture> self(this);
    ui->TogglePlaceButton(true, [self] {
        if (self) self->Place();
    });
    ui->ToggleRotateButton(
        true,
        [self] {
            if (self) self->RotateLeft();
        },
        [self] {
            if (self) self->RotateRight();
        });
}

void Furniture::Place() {
    if (!isMoving_) return;
    if (ContactCount() > 0) {
        if (UIManager* ui = UIManager::TryInstance(); ui && ui->Message())
            ui->Message()->Log("Can't place furnitures here!", Message::Red, 2.0f);
        return;
    }
    SetMovingState(false);
    if (PlayerController* player = player_.Get()) {
        player->SetCurrentState(PlayerController::State::Free);
        // The piece just put down is focused afresh, with its button and hint, when looked at.
        if (player->lastInteractable.Get() == this) {
            OffOutline();
            player->lastInteractable.Reset();
        }
    }
    player_.Reset();
    if (StoreManager* store = StoreManager::TryInstance()) store->RebuildNavMesh();
}

void Furniture::RotateLeft() {
    Turn(Direction((int(currentDirection_) + 1) % 4));
}

void Furniture::RotateRight() {
    Turn(Direction((int(currentDirection_) + 3) % 4));
}

void Furniture::Turn(Direction direction) {
    currentDirection_ = direction;
    turn_.Kill();
    turn_ = engine::TweenLocalRotate(transform(), {0, float(direction) * 90.0f, 0}, TurnDuration);
}

// ---- contacts ------------------------------------------------------------------------------

// The floor never blocks, and neither does anything of the piece itself (its shelves, the
// goods on them), whose colliders report through the piece's body.
bool Furniture::CountsAsContact(const engine::Collider& other) const {
    if (!isMoving_) return false;
    if (LayerMaskExtensions::Contains(GameConfig::Instance().GroundLayer(), other)) return false;
    return !other.transform().IsChildOf(transform());
}

void Furniture::OnTriggerEnter(engine::Collider& other) {
    if (!CountsAsContact(other)) return;
    others_.emplace_back(&other);
    PruneContacts();
    Recolour();
}

void Furniture::OnTriggerExit(engine::Collider& other) {
    if (!CountsAsContact(other)) return;
    const auto found = std::find_if(others_.begin(), others_.end(),
                                    [&](const auto& entry) { return entry.Get() == &other; });
    if (found != others_.end()) others_.erase(found);
    PruneContacts();
    Recolour();
}

// A collider destroyed or switched off while it touches the ghost may take its exit message
// with it; an entry that no longer takes part must not keep the piece red for ever.
bool Furniture::PruneContacts() {
    const auto dead = [](const engine::Handle<engine::Collider>& entry) {
        const engine::Collider* collider = entry.Get();
        return !collider || !collider->isActiveAndEnabled();
    };
    const auto before = others_.size();
    std::erase_if(others_, dead);
    return others_.size() != before;
}

std::size_t Furniture::ContactCount() {
    PruneContacts();
    return others_.size();
}

void Furniture::Recolour() {
    if (ghost_) ghost_->SetColor("_Color", others_.empty() ? FreeColor : BlockedColor);
}

} // namespace Veltrane::Marlowick
