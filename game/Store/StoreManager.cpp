/*
 * Runs a shop's day as coroutines steered by two flags, isOpen_ and isTodayEnded_. Start waits for
 * the saved game and launches the spawn loop; Update watches the clock and, once the opening hours
 * are over, starts EndDay, which empties the shop and shows the summary. The answer to the summary
 * leads through OnSummaryContinue to SkipToNextDay or ShowSkipDialog, and both paths end in
 * RestartDay, which clears the ended flag and spawns again. Customers, the checkout line and free
 * shelving units are kept in handle lists that these steps share.
 */
#include "game/Store/StoreManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/AudioManager.h"
#include "game/CheckoutSystem/CheckoutCounter.h"
#include "game/Customer/Customer.h"
#include "game/Data/DataManager.h"
#include "game/Furnitures/ShelvingUnit.h"
#include "game/GameConfig.h"
#include "game/Products/Product.h"
#include "game/Store/Expansion.h"
#include "game/TimeSystem/TimeManager.h"
#include "game/UI/SkipDialog.h"
#include "game/UI/SummaryScreen.h"
#include "game/UI/UIManager.h"

namespace Veltrane::Marlowick {

namespace {

bool DataReady() {
    const DataManager* data = DataManager::TryInstance();
    return data && data->IsLoaded();
}

} // namespace

// ---- creation and scene start --------------------------------------------------------------

void StoreManager::Awake() {
    instance_ = this;
    navMeshSurface_ = GetComponent<engine::NavMeshSurface>();
    // The store paces itself; the platform has no separate vertical-sync switch to turn off.
    engine::Application::SetTargetFrameRate(60);
    const GameConfig& config = GameConfig::Instance();
    backgroundMusic_ = config.BackgroundMusic();
    openTime_ = config.OpenTime();
}

engine::Routine StoreManager::Start() {
    isOpen_ = true;
    if (!DataReady()) co_await engine::WaitUntil(DataReady);
    DataManager& data = DataManager::Instance();
    // Goods carried by customers are not paid for yet, so their value is worked out at the moment
    // of saving. The subscription is a member and ends with the store, so the captured this is not
    // called afterwards.
    onSave_ = data.OnSave.SubscribeScoped([this] { WriteUnpaidProducts(); });
    // The level counts bought expansions from the front of the list: at level 2, entries 0 and 1
    // are set as purchased and the later ones as not.
    const std::int32_t level = data.Data().ExpansionLevel;
    for (std::size_t i = 0; i < expansions.size(); ++i)
        if (Expansion* expansion = expansions[i].Get())
            expansion->SetPurchasedState(std::int32_t(i) < level);
    // Expansions and the loaded furniture are in place only once this frame is done.
    co_await engine::WaitForEndOfFrame();
    RebuildNavMesh();
    // A scene loaded outside the opening hours starts neither loop nor day music here; Update runs
    // EndDay instead, and may already have done so during the wait above, hence the second test.
    if (IsOpenTime() && !isTodayEnded_) {
        StartSpawnLoop();
        AudioManager::Instance().PlayBGM(backgroundMusic_.Get(), true, true);
    }
}

void StoreManager::Update() {
    // Without the saved game there is no day to end yet.
    if (!DataReady()) return;
    if (!isTodayEnded_ && !IsOpenTime()) {
        // EndDay marks the day ended before its first wait, so this starts it once.
        StartCoroutine(EndDay());
        return;
    }
    // Repeated on each frame of a running day, which is how the icon returns to day after
    // RestartDay: that method clears the flag and leaves the icon alone.
    if (!isTodayEnded_) ShowDayIndicator(true);
}

void StoreManager::RebuildNavMesh() {
    if (engine::NavMeshSurface* surface = navMeshSurface_.Get()) surface->BuildNavMesh();
}

// ---- opening hours, bounds and capacity ----------------------------------------------------

bool StoreManager::IsOpenTime() const {
    return openTime_.IsWithinRange(TimeManager::Instance().TotalMinutes());
}

bool StoreManager::IsWithinStore(const engine::Vector3& position) const {
    if (storeBounds.Contains(position)) return true;
    for (const auto& expansion : expansions)
        if (const Expansion* e = expansion.Get();
            e && IsExpansionPurchased(*e) && e->Contains(position))
            return true;
    return false;
}

std::int32_t StoreManager::maxCustomers() const {
    std::int32_t cap = GameConfig::Instance().BaseMaxCustomers();
    const std::int32_t level = DataManager::Instance().Data().ExpansionLevel;
    // A negative level is raised to 0 before the cast, which would turn it into a huge count, and
    // the loop limit stops a level beyond the list. With three expansions, level 2 adds entries 0
    // and 1, and level 5 adds all three.
    const std::size_t bought = std::size_t(std::max(0, level));
    for (std::size_t i = 0; i < std::min(bought, expansions.size()); ++i)
        if (const Expansion* expansion = expansions[i].Get())
            cap += expansion->AdditionalCustomers();
    return cap;
}

// ---- free shelving units -------------------------------------------------------------------

void StoreManager::RegisterShelvingUnit(ShelvingUnit& shelvingUnit) {
    shelvingUnits_.Add(shelvingUnit);
}

void StoreManager::UnregisterShelvingUnit(ShelvingUnit& shelvingUnit) {
    shelvingUnits_.Remove(shelvingUnit);
}

void StoreManager::ValidateShelvingUnit(ShelvingUnit& shelvingUnit) {
    if (IsWithinStore(shelvingUnit.transform().position()))
        RegisterShelvingUnit(shelvingUnit);
    else
        UnregisterShelvingUnit(shelvingUnit);
}

ShelvingUnit* StoreManager::GetShelvingUnit() {
    if (shelvingUnits_.Empty()) return nullptr;
    const int index = engine::Random::Range(0, int(shelvingUnits_.Count()));
    return shelvingUnits_[std::size_t(index)];
}

std::size_t StoreManager::FreeShelvingUnitCount() const {
    return shelvingUnits_.Count();
}

// ---- spawning ------------------------------------------------------------------------------

void StoreManager::StartSpawnLoop() {
    // A day restarted while a loop still runs must not spawn at twice the rate.
    StopSpawnLoop();
    spawnRoutine_ = StartCoroutine(SpawnCustomers());
}

void StoreManager::StopSpawnLoop() {
    if (spawnRoutine_.IsRunning()) StopCoroutine(spawnRoutine_);
    spawnRoutine_ = {};
}

engine::Routine StoreManager::SpawnCustomers() {
    for (;;) {
        // Read afresh each time, so a rate boost bought meanwhile counts from the next wait.
        co_await engine::WaitForSeconds(GameConfig::Instance().GetRandomSpawnTime());
        if (CanSpawnCustomer()) SpawnCustomer();
    }
}

std::size_t StoreManager::CustomerCount() {
    // A customer destroyed by anything but leaving must not hold the day open: the list
    // drops it.
    return customers_.Count();
}

bool StoreManager::CanSpawnCustomer() {
    // The cap is clamped at 0 before the unsigned cast, since a negative one would become a huge
    // limit. CustomerLeave takes customers off the list before they walk out, so their places free
    // up at once.
    if (!isOpen_ || CustomerCount() >= std::size_t(std::max(0, maxCustomers()))) return false;
    return !shelvingUnits_.Empty();
}

void StoreManager::SpawnCustomer() {
    if (customerTemplates.empty() || spawnPoints.empty()) {
        engine::Debug::LogWarning("the store has no customer template or no spawn point");
        return;
    }
    const Customer* templ =
        customerTemplates[std::size_t(engine::Random::Range(0, int(customerTemplates.size())))]
            .Get();
    const engine::Transform* point =
        spawnPoints[std::size_t(engine::Random::Range(0, int(spawnPoints.size())))].Get();
    if (!templ || !point) {
        engine::Debug::LogWarning("a customer template or spawn point of the store is missing");
        return;
    }
    Customer* customer = engine::Instantiate(*templ, point->position(), point->rotation());
    customers_.Add(*customer);
    if (GameData& game = DataManager::Instance().Data(); game.CurrentSummary)
        game.CurrentSummary->TotalCustomers += 1;
}

// ---- the checkout line and leaving ---------------------------------------------------------

QueuePlace StoreManager::GetQueueNumber(Customer& customer) {
    liningCustomers_.Add(customer);
    QueuePlace place;
    // Place 0 is the front of the line. With no counter the number is still valid, but position
    // and look direction keep their initial values.
    place.number = std::int32_t(liningCustomers_.IndexOf(customer));
    if (const CheckoutCounter* counter = checkoutCounter.Get())
        place.position = counter->GetQueuePosition(place.number, place.lookDirection);
    return place;
}

engine::Routine StoreManager::Checkout(engine::Handle<Customer> customer) {
    if (CheckoutCounter* counter = checkoutCounter.Get()) {
        co_await counter->PlaceProducts(customer);
        // The till is looked up anew on each poll and a vanished one ends the wait, so a customer
        // is not stuck at a counter that no longer exists.
        co_await engine::WaitUntil([this] {
            const CheckoutCounter* till = checkoutCounter.Get();
            return !till || till->CurrentState() == CheckoutCounter::State::Standby;
        });
    }
    co_await CustomerLeave(customer);
}

engine::Routine StoreManager::CustomerLeave(engine::Handle<Customer> customer) {
    if (!customer) co_return; // the lists drop it by themselves
    // Both removals come before the walk, so the line moves up and EndDay can go on while this
    // customer is still on the way out.
    liningCustomers_.Remove(*customer);
    customers_.Remove(*customer);
    if (!spawnPoints.empty()) {
        const int index = engine::Random::Range(0, int(spawnPoints.size()));
        if (const engine::Transform* point = spawnPoints[std::size_t(index)].Get())
            co_await customer->MoveTo(point->position());
    }
    // The customer may be destroyed during the walk, so the handle is tested again. With no spawn
    // point to walk to, the customer disappears on the spot.
    if (customer) engine::Destroy(&customer->gameObject());
}

void StoreManager::AskCustomersToLeave() {
    // A copy: a customer that leaves takes itself off the list.
    const std::vector<engine::Handle<Customer>> present = customers_.Items();
    for (const auto& customer : present)
        if (Customer* c = customer.Get()) c->AskToLeave();
}

// Closing does not end the day: the clock and the spawn loop go on, CanSpawnCustomer refuses
// newcomers, and opening again lets the same loop resume.
void StoreManager::ToggleOpenState(bool isOpen) {
    isOpen_ = isOpen;
    if (!isOpen) AskCustomersToLeave();
}

// ---- the end of the day and the night ------------------------------------------------------

engine::Routine StoreManager::EndDay() {
    ShowDayIndicator(false);
    isTodayEnded_ = true;
    // The clock stands still while the last customers finish and the summary is up;
    // OnSummaryContinue starts it again.
    SetClockRunning(false);
    // The loop stops before customers are asked to leave, so no newcomer misses the request and
    // prolongs the wait below.
    StopSpawnLoop();
    AskCustomersToLeave();
    if (CustomerCount() > 0) co_await engine::WaitWhile([this] { return CustomerCount() > 0; });
    // A cashier is hired for one day and dismissed only once the last customer is off the list,
    // because checkouts may still be under way until then.
    if (CheckoutCounter* counter = checkoutCounter.Get(); counter && counter->HasCashier())
        counter->SetHasCashier(false);
    DataManager& data = DataManager::Instance();
    if (!data.Data().CurrentSummary) data.Data().CurrentSummary = SummaryData(data.PlayerMoney());
    if (SummaryScreen* summary = UIManager::Instance().SummaryScreen())
        summary->Show(*data.Data().CurrentSummary,
                      [self = engine::Handle<StoreManager>(this)](bool skip) {
                          if (StoreManager* store = self.Get()) store->OnSummaryContinue(skip);
                      });
    AudioManager& audio = AudioManager::Instance();
    audio.StopBGM();
    audio.PlayNightBGM(GameConfig::Instance().NightBackgroundMusic(), true, true);
}

void StoreManager::OnSummaryContinue(bool skip) {
    if (skip)
        SkipToNextDay();
    else
        StartCoroutine(ShowSkipDialog());
    // The clock has to run on both paths: a skipped night begins the new day, and an unskipped one
    // must pass until the opening hour ends the dialog's wait.
    SetClockRunning(true);
}

engine::Routine StoreManager::ShowSkipDialog() {
    // Cleared before the dialog is shown, or a confirmation from an earlier night would skip this
    // one at once.
    skipConfirmed_ = false;
    engine::Handle<SkipDialog> dialog(UIManager::Instance().SkipDialog());
    // The dialog pays a reward only while this night's showing is up.
    if (SkipDialog* d = dialog.Get())
        d->Show([self = engine::Handle<StoreManager>(this)] {
            if (StoreManager* store = self.Get()) store->skipConfirmed_ = true;
        });
    // Only `this` in the predicate: captures that own memory are not safe in an awaited
    // temporary with this compiler.
    co_await engine::WaitUntil([this] { return skipConfirmed_ || IsOpenTime(); });
    if (skipConfirmed_) {
        SkipToNextDay();
    } else {
        if (SkipDialog* d = dialog.Get()) d->Hide();
        RestartDay();
    }
}

// Opening at 8:00 is minute 480. Skipping at 22:00, minute 1320, adds a day; skipping at 01:00,
// minute 60, adds none, because midnight has already been passed and counted.
void StoreManager::SkipToNextDay() {
    TimeManager& clock = TimeManager::Instance();
    // Setting the clock back to the opening minute means the jump passes midnight, which the
    // clock itself will never count. Comparing day counters instead would add a day to hours
    // that close after midnight, whose night never crosses it.
    if (clock.TotalMinutes() > openTime_.StartMinutes())
        DataManager::Instance().Data().TotalDays += 1;
    clock.SetTime(openTime_.StartHour, openTime_.StartMinute);
    RestartDay();
}

void StoreManager::RestartDay() {
    // With the flag cleared, Update ends the day again if the clock is outside the opening hours,
    // so the time has to be right before this call.
    isTodayEnded_ = false;
    DataManager& data = DataManager::Instance();
    data.Data().CurrentSummary = SummaryData(data.PlayerMoney());
    StartSpawnLoop();
    AudioManager::Instance().PlayBGM(backgroundMusic_.Get(), true, true);
}

void StoreManager::ShowDayIndicator(bool day) {
    if (engine::Image* icon = DayNightIcon.Get()) icon->SetSprite(day ? DayImage : NightImage);
    if (engine::Image* bar = DayNightIconBar.Get())
        bar->SetColor(day ? DayBarColor : NightBarColor);
}

void StoreManager::SetClockRunning(bool running) {
    TimeManager::Instance().SetAllowTimeUpdate(running);
}

// ---- saving --------------------------------------------------------------------------------

void StoreManager::WriteUnpaidProducts() {
    DataManager& data = DataManager::Instance();
    // Summed from zero and then written over the old value, so repeated saves do not pile up.
    // Customers already walking out are off the list and not counted.
    engine::Decimal unpaid;
    for (const auto& customer : customers_.Items())
        if (const Customer* c = customer.Get())
            for (const Product* product : c->Inventory())
                if (product) unpaid += data.GetCustomProductPrice(*product);
    data.Data().UnpaidProductsValue = unpaid;
}

void StoreManager::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("storeBounds", storeBounds);
    v("checkoutCounter", checkoutCounter);
    v("deliveryPoint", deliveryPoint);
    v("BattelPassDeliveryPoint", BattelPassDeliveryPoint);
    v("spawnPoints", spawnPoints);
    v("customerTemplates", customerTemplates);
    v("expansions", expansions);
    v("DayNightIcon", DayNightIcon);
    v("DayImage", DayImage);
    v("NightImage", NightImage);
    v("DayNightIconBar", DayNightIconBar);
}

} // namespace Veltrane::Marlowick
