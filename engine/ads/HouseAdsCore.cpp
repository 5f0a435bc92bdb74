/*
 * Carries notifications and widget work between the worker thread and the main thread, and checks
 * unit ids. Notify starts on the worker, OnMainThread queues on the dispatcher, and Canvas belongs
 * to the main thread.
 */
#include "engine/ads/HouseAdsCore.h"

#include <cctype>
#include <string_view>

#include "engine/ads/ServiceWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThreadDispatcher.h"

namespace engine {

namespace {

bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

bool IsHouseUnitId(const std::string& unitId) {
    constexpr std::string_view prefix = "house-app-pub-";
    const std::string_view id(unitId);
    if (!id.starts_with(prefix)) return false;
    const std::string_view numbers = id.substr(prefix.size());
    // 16 digits + "/" + 10 digits make 27 characters, with the slash at index 16. The size is
    // tested first, so the index is in range.
    return numbers.size() == 27 && numbers[16] == '/' && AllDigits(numbers.substr(0, 16)) &&
           AllDigits(numbers.substr(17));
}

void HouseAdsCore::Notify(std::function<void()> notification, double delaySeconds) {
    worker.Post(
        [this, notification = std::move(notification)] {
            // Both settings are read when the job runs, so a change also reaches notifications
            // still waiting.
            MainThreadDispatcher* main = dispatcher.load();
            if (raiseOnMainThread.load() && main)
                main->Enqueue(notification);
            else
                notification();
        },
        delaySeconds);
}

void HouseAdsCore::OnMainThread(std::function<void()> work) {
    // Without a dispatcher the work is dropped, not run here.
    if (MainThreadDispatcher* main = dispatcher.load()) main->Enqueue(std::move(work));
}

GameObject& HouseAdsCore::Canvas() {
    if (!canvas_) canvas_ = ServiceWidgets::MakeOverlayCanvas("House Ads", 30000);
    return *canvas_.Get();
}

} // namespace engine
