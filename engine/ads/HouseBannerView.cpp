/*
 * Draws a banner on the shared canvas after a simulated load, and hides, shows or removes it.
 * LoadAd waits on the core's worker, then sends Build to the main thread, where the widgets are
 * made and the loaded event is raised. Hide, Show and Destroy may come before Build, so their
 * flags are kept for it to read.
 */
#include "engine/ads/HouseBannerView.h"

#include "engine/ads/ServiceWidgets.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {

namespace {

constexpr Color BannerColor{0.11f, 0.42f, 0.25f, 1.0f};

Vector2 AnchorOf(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return {0.5f, 1};
    case AdPosition::TopLeft:
        return {0, 1};
    case AdPosition::TopRight:
        return {1, 1};
    case AdPosition::Bottom:
        return {0.5f, 0};
    case AdPosition::BottomLeft:
        return {0, 0};
    case AdPosition::BottomRight:
        return {1, 0};
    }
    return {0.5f, 1};
}

const char* TextFor(AdSize size) {
    return size.height >= AdSize::MediumRectangle().height ? "Marlowick\n\nOpen every day"
                                                           : "Marlowick  -  Fresh stock daily";
}

} // namespace

HouseBannerView::HouseBannerView(std::weak_ptr<HouseAdsCore> core, std::string unitId, AdSize size,
                                 AdPosition position)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position) {}

// A view dropped without Destroy still leaves the screen (while its world is there).
HouseBannerView::~HouseBannerView() {
    if (GameObject* view = view_.Get(); view && World::HasCurrent()) engine::Destroy(view);
}

void HouseBannerView::LoadAd() {
    const std::shared_ptr<HouseAdsCore> core = core_.lock();
    // With the core gone or the view destroyed, the load ends silently and neither event is
    // raised.
    if (!core || destroyed_) return;
    if (!IsHouseUnitId(unitId_)) {
        // The handler and id are copied into the job, so it does not need this view to be alive
        // later.
        if (OnBannerAdLoadFailed)
            core->Notify([failed = OnBannerAdLoadFailed, unit = unitId_] {
                failed(AdError{1, "Invalid ad unit id: " + unit});
            });
        return;
    }
    // The load runs on the network's thread; the drawing comes back to the main thread.
    HouseAdsCore* raw = core.get();
    // The job holds the view weakly: one dropped during the wait is not drawn. This needs the view
    // to be owned by a shared_ptr, as CreateBannerView makes it.
    core->worker.Post(
        [raw, weak = weak_from_this()] {
            raw->OnMainThread([weak] {
                if (const auto self = weak.lock()) self->Build();
            });
        },
        core->timing.loadSeconds);
}

void HouseBannerView::Build() {
    const std::shared_ptr<HouseAdsCore> core = core_.lock();
    // Two LoadAd calls queue two builds; the second finds view_ set and neither draws nor raises
    // the loaded event again.
    if (!core || destroyed_ || view_) return;
    const Vector2 anchor = AnchorOf(position_);
    Image* panel = ServiceWidgets::MakePanel(
        core->Canvas(), "House Banner", {anchor, {0, 0}, {float(size_.width), float(size_.height)}},
        BannerColor);
    // Text is 40% of the height, capped at 28: a height of 50 gives 20, while 100 would give 40
    // and gets 28.
    ServiceWidgets::MakeLabel(panel->gameObject(), TextFor(size_),
                              std::min(float(size_.height) * 0.4f, 28.0f), Color::white);
    // A Hide made while the load was waiting takes effect here.
    panel->gameObject().SetActive(!hidden_);
    view_ = &panel->gameObject();
    if (OnBannerAdLoaded) core->Notify(OnBannerAdLoaded);
}

void HouseBannerView::Hide() {
    hidden_ = true;
    if (GameObject* view = view_.Get()) view->SetActive(false);
}

void HouseBannerView::Show() {
    hidden_ = false;
    if (GameObject* view = view_.Get()) view->SetActive(true);
}

void HouseBannerView::Destroy() {
    // Set even when nothing is drawn yet, so that a build still on its way stops at its check.
    destroyed_ = true;
    if (GameObject* view = view_.Get()) engine::Destroy(view);
    view_.Reset();
}

} // namespace engine
