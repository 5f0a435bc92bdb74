// engine/ads/HouseAdsCore.h
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/WorkerThread.h"

namespace engine {

class GameObject;
class MainThreadDispatcher;

// How the house network behaves: how long a load takes and how long a rewarded ad runs
// before it pays and can be closed.
struct HouseAdTiming {
    double loadSeconds = 0.25;
    double rewardSeconds = 5.0;
};

// What the house ads share: the thread their notifications come from, the way to the main
// thread, and the canvas their views are drawn on. Jobs on the worker may use it freely:
// the worker is its last member, so it stops before anything else goes.
class HouseAdsCore final {
public:
    explicit HouseAdsCore(HouseAdTiming timing) : timing(timing) {}

    // From the main thread: the notification is raised from the worker thread, or through
    // the dispatcher when the game asked for main-thread events.
    void Notify(std::function<void()> notification, double delaySeconds = 0);
    // From the worker: work on widgets, which only the main thread may touch.
    void OnMainThread(std::function<void()> work);
    // Main thread only: the canvas the views go on, made on first use.
    GameObject& Canvas();

    const HouseAdTiming timing;
    std::atomic<MainThreadDispatcher*> dispatcher{nullptr};
    std::atomic<bool> raiseOnMainThread{false};

private:
    Handle<GameObject> canvas_;

public:
    WorkerThread worker;
};

// House unit ids read "house-app-pub-" + a 16-digit publisher number + "/" + a 10-digit unit.
bool IsHouseUnitId(const std::string& unitId);

} // namespace engine
