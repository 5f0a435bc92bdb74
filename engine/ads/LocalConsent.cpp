/*
 * Decides whether the player must be asked for consent, draws the form and stores the answer.
 * Update sets the status from the kept answer, the test geography or the locale;
 * LoadAndShowConsentFormIfRequired draws the form only when that status is Required, so Update has
 * to come first. Drawing and storing happen on the main thread, while done callbacks are raised
 * from the worker. State holds what both threads share, and forms from LoadForm reach it through a
 * weak pointer.
 */
#include "engine/ads/LocalConsent.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <string_view>

#include "engine/ads/ServiceWidgets.h"
#include "engine/core/Handle.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/WorkerThread.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {

struct LocalConsent::State {
    // These two are atomic because the worker and the main thread may both use them.
    std::atomic<MainThreadDispatcher*> dispatcher{nullptr};
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    Handle<GameObject> form; // main thread only
    WorkerThread worker;     // last: stops before the rest goes

    // Reports completion without an error, whatever the player chose; the choice itself is read
    // from Status or the preferences.
    void Answer(FormCallback done) {
        worker.Post([done = std::move(done)] { done(std::nullopt); });
    }
    void OnMain(std::function<void()> work) {
        // With no dispatcher attached the work is dropped, so a form can't appear before Attach.
        if (MainThreadDispatcher* main = dispatcher.load()) main->Enqueue(std::move(work));
    }
    void ShowForm(FormCallback done);
};

namespace {

constexpr Color FormBackdrop{0, 0, 0, 0.75f};
constexpr Color FormCard{0.97f, 0.97f, 0.95f, 1};
constexpr Color Accept{0.1f, 0.45f, 0.8f, 1};
constexpr Color Decline{0.45f, 0.45f, 0.5f, 1};

// The European Economic Area, the United Kingdom and Switzerland.
constexpr std::array<std::string_view, 33> ConsentRegions = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE",
    "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT",
    "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH", "UK"};

// Takes the first variable that is set and not empty, in the order POSIX gives them. With
// LC_ALL="" and LANG="de_DE.UTF-8" the result is "de_DE.UTF-8", provided LC_MESSAGES is unset too.
std::string CurrentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return {};
}

// A press closes the form with the answer kept; the back key closes it without one.
class FormCloser final : public Behaviour {
public:
    std::function<void()> cancel;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape) && cancel) cancel();
    }
};

class LocalConsentForm final : public ConsentForm {
public:
    explicit LocalConsentForm(std::weak_ptr<LocalConsent::State> state)
        : state_(std::move(state)) {}
    void Show(FormCallback done) override {
        // A form kept after the module has gone shows nothing and does not call done.
        if (const auto state = state_.lock()) state->ShowForm(std::move(done));
    }

private:
    std::weak_ptr<LocalConsent::State> state_;
};

} // namespace

void LocalConsent::State::ShowForm(FormCallback done) {
    OnMain([this, done = std::move(done)] {
        // Only one form is up at a time: a second request is answered at once and leaves the first
        // on screen.
        if (form) return Answer(done);
        GameObject* root = ServiceWidgets::MakeOverlayCanvas("Consent Form", 31000);
        form = root;
        root->AddComponent<Image>()->SetColor(FormBackdrop);
        Image* card =
            ServiceWidgets::MakePanel(*root, "Card", {{0.5f, 0.5f}, {0, 30}, {760, 360}}, FormCard);
        ServiceWidgets::MakeLabel(card->gameObject(),
                                  "Your privacy\n\nMarlowick shows its own house ads. May it use "
                                  "your play data to choose which you see?",
                                  28, Color{0.1f, 0.1f, 0.1f, 1});
        // Shared by both buttons and the back key. An empty answer stores nothing and leaves the
        // status alone, so a Required form is still required next time.
        const auto close = [this, done](std::optional<std::int32_t> answer) {
            if (answer) {
                PlayerPrefs::SetInt(AnswerKey, *answer);
                PlayerPrefs::Save();
                // Declining counts too: Obtained means the player has answered, and the stored 1
                // or 0 tells which way.
                status = ConsentStatus::Obtained;
            }
            if (GameObject* view = form.Get()) engine::Destroy(view);
            form.Reset();
            Answer(done);
        };
        Button* yes = ServiceWidgets::MakeButton(
            *root, "Consent", {{0.5f, 0.5f}, {-170, -200}, {300, 70}}, "Consent", Accept);
        Button* no = ServiceWidgets::MakeButton(*root, "Do not consent",
                                                {{0.5f, 0.5f}, {170, -200}, {300, 70}},
                                                "Do not consent", Decline);
        yes->onClick.AddListener([close] { close(1); });
        no->onClick.AddListener([close] { close(0); });
        root->AddComponent<FormCloser>()->cancel = [close] { close(std::nullopt); };
    });
}

LocalConsent::LocalConsent() : state_(std::make_shared<State>()) {}
LocalConsent::~LocalConsent() = default;

bool LocalConsent::LocaleNeedsConsent(const std::string& locale) {
    const std::size_t underscore = locale.find('_');
    // Two characters must follow the underscore. "de_DE.UTF-8" has it at index 2, needs a length
    // of 5 and yields "DE"; "C" and "de_D" return false. The match is case-sensitive, so "de_de"
    // is false as well.
    if (underscore == std::string::npos || locale.size() < underscore + 3) return false;
    const std::string_view region = std::string_view(locale).substr(underscore + 1, 2);
    for (const std::string_view listed : ConsentRegions)
        if (listed == region) return true;
    return false;
}

void LocalConsent::Attach(MainThreadDispatcher& dispatcher) {
    state_->dispatcher = &dispatcher;
}

// Reads the kept answer here, on the main thread, where the preferences live.
void LocalConsent::Update(const ConsentRequestParameters& request, FormCallback done) {
    const DebugGeography geography =
        request.debugSettings ? request.debugSettings->geography : DebugGeography::Disabled;
    // A test geography replaces the locale altogether: EEA asks, and any other value except
    // Disabled does not.
    const bool regionAsks = geography == DebugGeography::Disabled
                                ? LocaleNeedsConsent(CurrentLocale())
                                : geography == DebugGeography::EEA;
    // A kept answer comes before the region, so even the EEA test geography won't ask again until
    // the key is removed.
    state_->status = PlayerPrefs::HasKey(AnswerKey) ? ConsentStatus::Obtained
                     : regionAsks                   ? ConsentStatus::Required
                                                    : ConsentStatus::NotRequired;
    if (done) state_->Answer(std::move(done));
}

ConsentStatus LocalConsent::Status() const {
    return state_->status.load();
}

void LocalConsent::LoadAndShowConsentFormIfRequired(FormCallback done) {
    // The calls below run done without checking it, so an empty one becomes a function that does
    // nothing.
    if (!done) done = [](std::optional<FormError>) {};
    // Unknown, the status before the first Update, is answered without a form, just like
    // NotRequired and Obtained.
    if (Status() == ConsentStatus::Required)
        state_->ShowForm(std::move(done));
    else
        state_->Answer(std::move(done));
}

void LocalConsent::LoadForm(LoadCallback done) {
    if (!done) return;
    // The status isn't checked here, so a player who has answered can open the form again and
    // replace the answer. The pointer is weak because State owns the worker: a strong one in its
    // job would make State hold itself.
    state_->worker.Post([done = std::move(done), weak = std::weak_ptr<State>(state_)] {
        done(std::make_shared<LocalConsentForm>(weak), std::nullopt);
    });
}

} // namespace engine
