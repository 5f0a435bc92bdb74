/*
 * Lets a test answer ad requests by hand and count them. Load queues a request; Fill or Fail takes
 * the oldest of that format through Take and calls its callback before returning. Take moves the
 * format into the requested list, so Requested can count answered and waiting loads together.
 */
#include "engine/ads/ScriptedAds.h"

#include <algorithm>
#include <utility>

namespace engine {

std::shared_ptr<BannerView> ScriptedAds::CreateBannerView(const std::string& unitId, AdSize size,
                                                          AdPosition position) {
    views.push_back(std::make_shared<ScriptedBannerView>(unitId, size, position));
    return views.back();
}

void ScriptedAds::CompleteInitialization(const AdapterStatusMap& adapters) {
    // The callback is cleared before it runs, so completing twice raises it once and it may call
    // Initialize again.
    if (const auto done = std::exchange(initialize, nullptr)) done(adapters);
}

std::optional<ScriptedAds::PendingLoad> ScriptedAds::Take(AdFormat format) {
    const auto found =
        std::find_if(loads.begin(), loads.end(), [&](auto& l) { return l.format == format; });
    if (found == loads.end()) return std::nullopt;
    // The load leaves the list before its callback runs, so a callback that calls Load at once can
    // add to the list without disturbing this one.
    PendingLoad load = std::move(*found);
    loads.erase(found);
    requested.push_back(format);
    return load;
}

std::shared_ptr<ScriptedFullScreenAd> ScriptedAds::Fill(AdFormat format) {
    std::optional<PendingLoad> load = Take(format);
    if (!load) return nullptr;
    auto ad = std::make_shared<ScriptedFullScreenAd>(format);
    load->done(ad, std::nullopt);
    return ad;
}

bool ScriptedAds::Fail(AdFormat format, const std::string& message) {
    std::optional<PendingLoad> load = Take(format);
    if (!load) return false;
    load->done(nullptr, AdError{3, message});
    return true;
}

int ScriptedAds::Waiting(AdFormat format) const {
    return int(
        std::count_if(loads.begin(), loads.end(), [&](auto& l) { return l.format == format; }));
}

int ScriptedAds::Requested(AdFormat format) const {
    // After two loads and one Fill, one is waiting and one answered, giving 2.
    return Waiting(format) + int(std::count(requested.begin(), requested.end(), format));
}

std::vector<std::shared_ptr<ScriptedBannerView>> ScriptedAds::LiveViews() const {
    std::vector<std::shared_ptr<ScriptedBannerView>> live;
    // Destroyed views stay in the views list, where a test can still inspect them.
    for (const auto& view : views)
        if (!view->destroyed) live.push_back(view);
    return live;
}

} // namespace engine
