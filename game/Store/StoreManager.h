// game/Store/StoreManager.h
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/HandleList.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/SceneSingleton.h"
#include "game/TimeRange.h"

namespace Veltrane::Marlowick {

class CheckoutCounter;
class Customer;
class Expansion;
class License;
class ShelvingUnit;

// The store's interior as scene data: a box given by its centre and half-size.
struct StoreBounds : engine::Bounds {
    void Reflect(engine::FieldVisitor& v) {
        v("center", center);
        v("extents", extents);
    }
};

// A place in the checkout line.
struct QueuePlace {
    std::int32_t number = 0;
    engine::Vector3 position;
    engine::Vector3 lookDirection;
};

// Drives a day in the store: waits for the saved game, opens the store inside the opening
// hours and spawns customers on a random timer, keeps the free shelving units and the
// checkout line, ends the day at closing time with the daily summary, and starts the next
// day by skipping the night or when the opening hour comes.
class StoreManager final : public engine::Behaviour, public SceneSingleton<StoreManager> {
public:
    // Shows (true) or hides (false) the checkout counter's return button.
    using Counter_LeaveButton = engine::Event<bool>::Handler;

    engine::Transform* DeliveryPoint() const { return deliveryPoint.Get(); }
    engine::Transform* BettelPassPoint() const { return BattelPassDeliveryPoint.Get(); }
    const std::vector<engine::Handle<Expansion>>& Expansions() const { return expansions; }
    // The base cap plus the extra customers of every bought expansion.
    std::int32_t maxCustomers() const;

    bool IsOpenTime() const;
    bool IsWithinStore(const engine::Vector3& position) const;

    void RegisterShelvingUnit(ShelvingUnit& shelvingUnit);
    void UnregisterShelvingUnit(ShelvingUnit& shelvingUnit);
    // Registered while it stands inside the store, unregistered outside.
    void ValidateShelvingUnit(ShelvingUnit& shelvingUnit);
    // A random free unit, or null when none is free.
    ShelvingUnit* GetShelvingUnit();

    // Appends the customer to the line on its first request; its number drops as those
    // ahead of it leave.
    QueuePlace GetQueueNumber(Customer& customer);
    // Run by the customer as part of its own routine.
    engine::Routine Checkout(engine::Handle<Customer> customer);
    engine::Routine CustomerLeave(engine::Handle<Customer> customer);
    void AskCustomersToLeave();
    void ToggleOpenState(bool isOpen);

    engine::Routine EndDay();
    void SkipToNextDay();
    void RestartDay();
    engine::Routine ShowSkipDialog();

    // After expansions and furniture change what customers can walk on.
    void RebuildNavMesh();

    // The store's purchases that are not goods (StoreManagerPurchases.cpp). A refusal
    // changes nothing, says why in a toast and returns false.
    bool PurchaseLicense(License& license);
    bool PurchaseExpansion();
    bool IsExpansionPurchased(const Expansion& expansion) const;
    bool IsCurrentExpansion(const Expansion& expansion) const;
    void HireCashier();
    void HireCleaner();

    bool IsOpen() const { return isOpen_; }
    bool IsTodayEnded() const { return isTodayEnded_; }
    bool IsSpawning() const { return spawnRoutine_.IsRunning(); }
    const TimeRange& OpenTime() const { return openTime_; }
    // Customers present, in spawn order, and those in the checkout line, in line order.
    const std::vector<engine::Handle<Customer>>& Customers() const { return customers_.Items(); }
    const std::vector<engine::Handle<Customer>>& LiningCustomers() const {
        return liningCustomers_.Items();
    }
    std::size_t FreeShelvingUnitCount() const;

    engine::Event<bool> CounterButton;
    engine::Event<License*> OnLicensePurchased;
    engine::Event<std::int32_t> OnExpansionPurchased;

    void Reflect(engine::FieldVisitor& v) override;

    // Scene values.
    StoreBounds storeBounds;
    engine::Handle<CheckoutCounter> checkoutCounter;
    engine::Handle<engine::Transform> deliveryPoint;
    engine::Handle<engine::Transform> BattelPassDeliveryPoint;
    std::vector<engine::Handle<engine::Transform>> spawnPoints;
    std::vector<engine::Handle<Customer>> customerTemplates;
    std::vector<engine::Handle<Expansion>> expansions;
    engine::Handle<engine::Image> DayNightIcon;
    engine::Sprite DayImage;
    engine::Sprite NightImage;
    engine::Handle<engine::Image> DayNightIconBar;

    static constexpr engine::Color DayBarColor{0, 1, 0, 1};
    static constexpr engine::Color NightBarColor{1, 0, 0, 1};

protected:
    void Awake() override;
    engine::Routine Start() override;
    void Update() override;

private:
    engine::Routine SpawnCustomers();
    bool CanSpawnCustomer();
    void SpawnCustomer();
    void StartSpawnLoop();
    void StopSpawnLoop();
    std::size_t CustomerCount();
    void OnSummaryContinue(bool skip);
    void ShowDayIndicator(bool day);
    void SetClockRunning(bool running);
    void WriteUnpaidProducts();
    // The expansion's place in the list, or -1 for one the store does not have.
    std::int32_t ExpansionIndex(const Expansion& expansion) const;

    engine::Handle<engine::NavMeshSurface> navMeshSurface_;
    engine::Handle<engine::AudioClip> backgroundMusic_;
    TimeRange openTime_;
    engine::HandleList<ShelvingUnit> shelvingUnits_;
    engine::HandleList<Customer> customers_;
    engine::HandleList<Customer> liningCustomers_;
    engine::Coroutine spawnRoutine_;
    engine::ScopedSubscription onSave_;
    bool isOpen_ = false;
    bool isTodayEnded_ = false;
    bool skipConfirmed_ = false;
};

} // namespace Veltrane::Marlowick
