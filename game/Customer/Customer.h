// game/Customer/Customer.h
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/Customer/HandAttachments.h"

namespace Veltrane::Marlowick {

class Cashier;
class ChatBubble;
class Dialogue;
class Product;
class Shelf;
class ShelvingUnit;

// A shopper. From its first frame two routines run side by side: one notices the moment
// it steps inside the store, the other is the whole visit: reserve a free shelving unit,
// walk there, take a product if its price is fair (or complain), maybe shop on, then queue
// and pay with a filled basket or leave empty-handed with a complaint.
class Customer : public engine::Behaviour {
public:
    static constexpr std::int32_t NotInLine = std::numeric_limits<std::int32_t>::max();
    // A pick whose hand never reaches the shelf (an animation cut short or missing) must not
    // hold the customer, its unit and the end of the day for ever.
    static constexpr float PickTimeout = 4.0f;
    static constexpr float WalkSpeed = 1.5f;

    // The basket, in picking order; catalogue products outlive every customer.
    std::vector<Product*>& Inventory() { return inventory_; }
    const std::vector<Product*>& Inventory() const { return inventory_; }

    engine::Routine CheckEnteringStore();
    engine::Routine Shopping();
    engine::Routine FindShelvingUnit();
    engine::Routine PickProduct();
    bool IsWillingToBuy(const Product& product) const;
    // A shut entrance door right ahead (within a metre, a metre up) opens for the customer.
    void CheckStoreDoors();

    bool HasArrived();
    engine::Routine MoveTo(engine::Vector3 position);
    engine::Routine LookAt(engine::Handle<engine::Transform> target);
    engine::Routine LookAt(engine::Vector3 lookDirection);
    void UpdateChatBubble(const std::string& chat);
    void OnPick() { isPicking_ = true; }

    engine::Routine UpdateQueue();
    engine::Routine HandsPayment(bool isUsingCash, engine::Handle<Cashier> cashier);
    // The store's closing request: a customer with goods stays to pay, an empty-handed
    // one stops what it is doing and leaves.
    void AskToLeave();

    // The pick animation for a shelf at world height y.
    static const char* PickTrigger(float y);
    // Every "{product}" of a line replaced by the product's name.
    static std::string WithProductName(std::string line, const std::string& productName);

    ShelvingUnit* shelvingUnit() const { return shelvingUnit_.Get(); }
    bool HoldsReservation() const { return reserved_ && shelvingUnit_; }
    std::int32_t queueNumber() const { return queueNumber_; }
    bool IsInside() const { return isInside_; }
    bool IsLeaving() const { return isLeaving_; }
    ChatBubble* chatBubble() const;
    engine::Animator* animator() const { return animator_.Get(); }
    engine::NavMeshAgent* agent() const { return agent_.Get(); }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<HandAttachments> handAttachments;

protected:
    void Awake() override;
    engine::Routine Start() override;
    void Update() override { CheckStoreDoors(); }

private:
    static const Dialogue* notFoundDialogue();
    static const Dialogue* overpricedDialogue();
    static std::string RandomLine(const Dialogue* dialogue);

    void Reserve(ShelvingUnit& unit);
    void ReleaseShelvingUnit();
    bool IsReservedByAnother(const ShelvingUnit& unit) const;
    void CloseUnitIfOpen(ShelvingUnit* unit);
    engine::Routine TakeProduct(Shelf& shelf, Product& product);
    engine::Routine HoldPickedModel(engine::Handle<engine::GameObject> model);
    engine::Routine Leave();
    engine::Routine TurnTo(engine::Vector3 direction);
    void SetMoving(bool moving);
    void SetPaying(bool paying);

    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::NavMeshAgent> agent_;
    engine::Handle<ShelvingUnit> shelvingUnit_;
    engine::Handle<ChatBubble> chatBubble_;
    std::vector<Product*> inventory_;
    std::int32_t queueNumber_ = NotInLine;
    bool isPicking_ = false;
    bool reserved_ = false;
    bool isInside_ = false;
    bool isLeaving_ = false;
};

} // namespace Veltrane::Marlowick
