// engine/ads/ConsentService.h
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class MainThreadDispatcher;

enum class ConsentStatus : std::int32_t {
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3
};
enum class DebugGeography : std::int32_t { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography geography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    // Test settings: a shipped build sends none.
    std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

using FormCallback = std::function<void(std::optional<FormError>)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // The callback comes when the player has closed the form.
    virtual void Show(FormCallback done) = 0;
};

// The consent module of the ad network. Its callbacks may come from another thread; the
// status and availability may be read from any thread.
class ConsentService {
public:
    using LoadCallback =
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    virtual ~ConsentService() = default;
    virtual void Attach(MainThreadDispatcher& dispatcher) = 0;
    virtual void Update(const ConsentRequestParameters& request, FormCallback done) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadAndShowConsentFormIfRequired(FormCallback done) = 0;
    virtual void LoadForm(LoadCallback done) = 0;
};

} // namespace engine
