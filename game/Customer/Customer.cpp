/*
 * Runs a shopper's visit as coroutines that hand over through member state. FindShelvingUnit
 * leaves its choice in shelvingUnit_ and reserved_, PickProduct acts on them and fills inventory_,
 * and Shopping decides from inventory_ whether the customer pays or leaves. A reserved unit is
 * taken out of the store's free set and recorded in a list shared by the customers of a world,
 * which settles who may give it back. Units and models can vanish during a wait, so they are kept
 * as handles and looked up again afterwards.
 */
#include "game/Customer/Customer.h"

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "game/AudioManager.h"
#include "game/Customer/Dialogue.h"
#include "game/Customer/Objs.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/Products/Product.h"
#include "game/Store/EntranceDoor.h"
#include "game/Store/StoreManager.h"
#include "game/UI/ChatBubble.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

// The customer that reserved each unit last. Whoever reserves a unit after a first customer
// is its holder from then on, so the first one's late release must leave it alone.
struct UnitReservations final : engine::WorldSystem {
    std::vector<std::pair<engine::Handle<ShelvingUnit>, engine::Handle<Customer>>> holders;

    // Null means that nobody is recorded or that the recorded customer is gone; callers treat both
    // as unclaimed.
    const Customer* HolderOf(const ShelvingUnit& unit) const {
        for (const auto& [held, holder] : holders)
            if (held.Get() == &unit) return holder.Get();
        return nullptr;
    }
    void Hold(ShelvingUnit& unit, Customer& customer) {
        // Dropping the unit's old entry keeps one holder per unit: if A reserves it and then B
        // does, only B's entry remains. Entries whose unit or customer has gone are cleared in the
        // same pass, so the list does not grow with past visitors.
        std::erase_if(holders, [&](const auto& entry) {
            return !entry.first || !entry.second || entry.first.Get() == &unit;
        });
        holders.emplace_back(&unit, &customer);
    }
};

UnitReservations& Reservations() {
    return engine::World::Current().GetOrAddSystem<UnitReservations>();
}

} // namespace

// ---- creation ------------------------------------------------------------------------------

void Customer::Awake() {
    animator_ = GetComponent<engine::Animator>();
    agent_ = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* walker = agent_.Get()) {
        walker->speed = WalkSpeed;
        walker->angularSpeed = 3600;
        walker->acceleration = 100;
    }
}

// The two routines run independently, but AskToLeave stops both, so a customer sent away before
// reaching the store never rings the bell.
engine::Routine Customer::Start() {
    StartCoroutine(CheckEnteringStore());
    StartCoroutine(Shopping());
    return {};
}

// ---- entering ------------------------------------------------------------------------------

engine::Routine Customer::CheckEnteringStore() {
    // Polls ten times a second until the store exists and contains the customer; what follows the
    // loop therefore happens once per visit.
    for (;;) {
        const StoreManager* store = StoreManager::TryInstance();
        if (store && store->IsWithinStore(transform().position())) break;
        co_await engine::WaitForSeconds(0.1);
    }
    isInside_ = true;
    if (const Objs* objs = GetComponent<Objs>(); objs && objs->Basket())
        objs->Basket()->SetActive(true);
    if (AudioManager* audio = AudioManager::TryInstance()) audio->PlaySFX(AudioID::Bell, false);
}

void Customer::CheckStoreDoors() {
    const engine::Vector3 from = transform().position() + engine::Vector3::up;
    const engine::Vector3 ahead = transform().forward().normalized();
    engine::RaycastHit hit;
    // The ray sees only the interactable layer, and a hit without an EntranceDoor is ignored.
    // Update calls this each frame, so the door is asked again for as long as the customer faces
    // it.
    if (!engine::Physics::Raycast(from, ahead, hit, 1, GameConfig::Instance().InteractableLayer()))
        return;
    if (EntranceDoor* door = hit.collider->gameObject().GetComponent<EntranceDoor>())
        door->OpenIfClosed();
}

// ---- the visit -----------------------------------------------------------------------------

engine::Routine Customer::Shopping() {
    do {
        co_await FindShelvingUnit();
        co_await PickProduct();
    } while (engine::Random::value() < 0.5f);
    // The last unit is still open here, because FindShelvingUnit closes a unit only when a later
    // round moves on to another.
    CloseUnitIfOpen(shelvingUnit_.Get());
    if (!inventory_.empty()) {
        co_await UpdateQueue();
        if (StoreManager* store = StoreManager::TryInstance())
            co_await store->Checkout(engine::Handle<Customer>(this));
        co_return;
    }
    UpdateChatBubble(RandomLine(notFoundDialogue()));
    co_await Leave();
}

engine::Routine Customer::FindShelvingUnit() {
    StoreManager* store = StoreManager::TryInstance();
    ShelvingUnit* unit = store ? store->GetShelvingUnit() : nullptr;
    // Releasing a unit does not clear shelvingUnit_, so the previous round's unit is still known.
    // If the store offers the same one again it stays open.
    if (ShelvingUnit* previous = shelvingUnit_.Get(); previous && previous != unit)
        CloseUnitIfOpen(previous);
    shelvingUnit_ = unit;
    reserved_ = false;
    if (!unit) co_return;
    // Reserving comes before the walk, so that the store does not offer the unit to another
    // customer meanwhile.
    Reserve(*unit);
    if (engine::NavMeshAgent* walker = agent_.Get()) walker->SetDestination(unit->Front());
    for (;;) {
        ShelvingUnit* target = shelvingUnit_.Get();
        if (!target) co_return; // removed from the store while the customer walked
        // Without an agent HasArrived is true at once, and the customer picks from where it
        // stands.
        if (HasArrived()) {
            co_await LookAt(engine::Handle<engine::Transform>(&target->transform()));
            co_return;
        }
        if (target->IsMoving()) {
            // The player took it: stop here and forget it; it rejoins the free set when placed.
            if (engine::NavMeshAgent* walker = agent_.Get())
                walker->SetDestination(transform().position());
            shelvingUnit_ = nullptr;
            reserved_ = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine Customer::PickProduct() {
    ShelvingUnit* unit = shelvingUnit_.Get();
    if (!unit) co_return;
    Shelf* shelf = unit->GetShelf();
    // The moving check is repeated because the customer spent time turning towards the unit after
    // the last one, and the player may have picked it up since.
    if (!shelf || unit->IsMoving()) {
        ReleaseShelvingUnit();
        co_return;
    }
    Product& product = *shelf->Product();
    if (!IsWillingToBuy(product)) {
        UpdateChatBubble(WithProductName(RandomLine(overpricedDialogue()), product.Name()));
        ReleaseShelvingUnit();
        co_return;
    }
    co_await TakeProduct(*shelf, product);
    co_await engine::WaitForSeconds(0.5);
    ReleaseShelvingUnit();
}

engine::Routine Customer::TakeProduct(Shelf& shelf, Product& product) {
    // The product goes into the basket before any waiting. From here on AskToLeave sees goods and
    // no longer stops the routines, so the model is still cleaned up at the end.
    inventory_.push_back(&product);
    engine::Handle<engine::GameObject> model(shelf.TakeProductModel());
    if (ShelvingUnit* owner = shelf.ShelvingUnit(); owner && !owner->IsOpen())
        owner->Open(true, false);
    // Cleared before the trigger, so that a late OnPick from an earlier pick cannot pass for this
    // one.
    isPicking_ = false;
    if (engine::Animator* anim = animator_.Get())
        anim->SetTrigger(PickTrigger(shelf.transform().position().y));
    co_await HoldPickedModel(model);
    if (engine::GameObject* taken = model.Get()) engine::Destroy(taken);
}

engine::Routine Customer::HoldPickedModel(engine::Handle<engine::GameObject> model) {
    // OnPick ends this wait by raising isPicking_. Each of the two waits has its own limit of
    // PickTimeout, so a pick with a broken animation lasts about 8 seconds at most.
    const float reachBy = engine::Time::time() + PickTimeout;
    while (!isPicking_ && engine::Time::time() < reachBy) co_await engine::NextFrame();
    if (!isPicking_) co_return; // the hand never came: the product is in the basket anyway
    isPicking_ = false;
    const HandAttachments* hands = handAttachments.Get();
    if (engine::GameObject* taken = model.Get(); taken && hands && hands->Grip()) {
        engine::Transform& t = taken->transform();
        t.SetParent(hands->Grip(), true);
        // The targets are local to the grip, so the model settles into the hand within a quarter
        // of a second even while the arm moves.
        engine::TweenLocalRotateQuaternion(t, engine::Quaternion::identity, 0.25f);
        engine::TweenLocalMove(t, engine::Vector3::zero, 0.25f);
    }
    const float idleBy = engine::Time::time() + PickTimeout;
    for (;;) {
        const engine::Animator* anim = animator_.Get();
        if (!anim || anim->GetCurrentAnimatorStateInfo(0).IsName("Idle")) break;
        if (engine::Time::time() >= idleBy) break;
        co_await engine::NextFrame();
    }
}

// Draws a new tolerance on each call, so asking twice about one product can give different
// answers. Squaring r favours small markups: r = 0.5 gives a factor of 1.25, so a market price of
// 4.00 is accepted up to 5.00. A price at or below the market price passes whatever the draw.
bool Customer::IsWillingToBuy(const Product& product) const {
    const float r = engine::Random::value();
    // Single precision, then to a decimal of 7 significant digits, as the factor always was.
    const engine::Decimal factor = engine::Decimal::FromFloat(1.0f + r * r);
    const DataManager* data = DataManager::TryInstance();
    const engine::Decimal price = data ? data->GetCustomProductPrice(product) : product.Price();
    return price <= product.MarketPrice() * factor;
}

const char* Customer::PickTrigger(float y) {
    // Both bounds belong to the middle: heights of exactly 0.5 and 1.5 give PickMedium.
    if (y < 0.5f) return "PickLow";
    if (y > 1.5f) return "PickHigh";
    return "PickMedium";
}

// ---- the free unit -------------------------------------------------------------------------

void Customer::Reserve(ShelvingUnit& unit) {
    if (StoreManager* store = StoreManager::TryInstance()) store->UnregisterShelvingUnit(unit);
    Reservations().Hold(unit, *this);
    reserved_ = true;
}

void Customer::ReleaseShelvingUnit() {
    ShelvingUnit* unit = shelvingUnit_.Get();
    const bool held = reserved_;
    // Cleared before the checks, so a second release, such as one from AskToLeave after a finished
    // pick, does nothing. The shared entry stays until the next Hold replaces it.
    reserved_ = false;
    // Only the holder gives a unit back, and only where the store would take it: a unit the
    // player carries, moved outside, or reserved by someone else since must stay out.
    if (!unit || !held || unit->IsMoving() || IsReservedByAnother(*unit)) return;
    if (StoreManager* store = StoreManager::TryInstance()) store->ValidateShelvingUnit(*unit);
}

bool Customer::IsReservedByAnother(const ShelvingUnit& unit) const {
    const Customer* holder = Reservations().HolderOf(unit);
    return holder && holder != this;
}

void Customer::CloseUnitIfOpen(ShelvingUnit* unit) {
    if (unit && unit->IsOpen()) unit->Close(true, false);
}

// ---- complaints ----------------------------------------------------------------------------

const Dialogue* Customer::notFoundDialogue() {
    return GameConfig::Instance().NotFoundDialogue();
}

const Dialogue* Customer::overpricedDialogue() {
    return GameConfig::Instance().OverpricedDialogue();
}

std::string Customer::RandomLine(const Dialogue* dialogue) {
    // Without a configured dialogue, a default-constructed one supplies the line.
    return dialogue ? dialogue->GetRandomLine() : Dialogue().GetRandomLine();
}

std::string Customer::WithProductName(std::string line, const std::string& productName) {
    static constexpr std::string_view Marker = "{product}";
    // The search resumes after the inserted name, so a name that itself contains the marker cannot
    // loop for ever. With "Milk" put in at 0, it goes on from 4.
    for (std::size_t at = line.find(Marker); at != std::string::npos;
         at = line.find(Marker, at + productName.size()))
        line.replace(at, Marker.size(), productName);
    return line;
}

ChatBubble* Customer::chatBubble() const {
    return chatBubble_.Get();
}

void Customer::UpdateChatBubble(const std::string& chat) {
    // A line that comes while a bubble is up is dropped, not queued.
    if (chatBubble_) return; // one line at a time: the next waits for this bubble to go
    if (UIManager* ui = UIManager::TryInstance())
        chatBubble_ = ui->ShowChatBubble(chat, transform());
}

void Customer::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("handAttachments", handAttachments);
    // OnPick is reached by this name, so renaming it here without its callers would make each pick
    // run into its timeout.
    v.Method("OnPick", [this] { OnPick(); });
}

} // namespace Veltrane::Marlowick
