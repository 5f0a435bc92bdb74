// engine/ads/LocalConsent.h
#pragma once

#include <memory>

#include "engine/ads/ConsentService.h"

namespace engine {

// The game's own consent module. Consent is required where the player's region asks for it
// (the European Economic Area, the United Kingdom and Switzerland, read from the locale, or
// the test geography of a request) until the player has answered the form; the answer is kept
// in the preferences. Callbacks come from the module's own thread.
class LocalConsent final : public ConsentService {
public:
    static constexpr const char* AnswerKey = "ConsentAnswer";

    LocalConsent();
    ~LocalConsent() override;

    void Attach(MainThreadDispatcher& dispatcher) override;
    void Update(const ConsentRequestParameters& request, FormCallback done) override;
    ConsentStatus Status() const override;
    bool IsConsentFormAvailable() const override { return true; }
    void LoadAndShowConsentFormIfRequired(FormCallback done) override;
    void LoadForm(LoadCallback done) override;

    // Whether a locale name ("de_DE.UTF-8") is of a region that asks for consent.
    static bool LocaleNeedsConsent(const std::string& locale);

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace engine
