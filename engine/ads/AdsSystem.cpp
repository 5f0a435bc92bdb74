/*
 * Keeps one ad service and one consent service per world, in a system that Of creates on first
 * request. Both slots hold an object from construction on, which lets ads() and consent()
 * dereference without a check. The null consent answers inside the call and reports no error when
 * asked to update or show a form, so a caller waiting on it goes straight on.
 */
#include "engine/ads/AdsSystem.h"

#include "engine/core/World.h"

namespace engine {

namespace {

// No module: nobody needs to be asked, and no form ever loads.
class NullConsent final : public ConsentService {
public:
    void Attach(MainThreadDispatcher&) override {}
    void Update(const ConsentRequestParameters&, FormCallback done) override {
        if (done) done(std::nullopt);
    }
    ConsentStatus Status() const override { return ConsentStatus::NotRequired; }
    bool IsConsentFormAvailable() const override { return false; }
    void LoadAndShowConsentFormIfRequired(FormCallback done) override {
        if (done) done(std::nullopt);
    }
    void LoadForm(LoadCallback done) override {
        if (done) done(nullptr, FormError{1, "No consent form."});
    }
};

} // namespace

AdsSystem::AdsSystem(World& world)
    : world_(world), ads_(std::make_unique<NullAds>()), consent_(std::make_unique<NullConsent>()) {}

AdsSystem::~AdsSystem() = default;

AdsSystem& AdsSystem::Of(World& world) {
    if (AdsSystem* system = world.GetSystem<AdsSystem>()) return *system;
    auto system = std::make_unique<AdsSystem>(world);
    // Taken before the move empties the pointer; the system itself stays at the same address.
    AdsSystem& ref = *system;
    world.AddSystem(std::move(system));
    return ref;
}

AdsSystem& AdsSystem::Current() {
    return Of(World::Current());
}

void AdsSystem::SetAds(std::unique_ptr<AdsService> ads) {
    // Null restores the no-ads service. The old service is released here, so a reference kept from
    // ads() must not be used afterwards.
    ads_ = ads ? std::move(ads) : std::make_unique<NullAds>();
    ads_->Attach(world_.dispatcher());
}

void AdsSystem::SetConsent(std::unique_ptr<ConsentService> consent) {
    consent_ = consent ? std::move(consent) : std::make_unique<NullConsent>();
    consent_->Attach(world_.dispatcher());
}

} // namespace engine
