// tests/game/Ads/AdsFixture.h
// A headless world with the shipped assets and scripted ad network, analytics and memory
// figures: the ad component and the logger are made as the app makes them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsSystem.h"
#include "engine/ads/ScriptedAds.h"
#include "engine/analytics/AnalyticsSystem.h"
#include "engine/analytics/RecordingAnalytics.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/memory/MemoryBridge.h"
#include "engine/memory/MemorySystem.h"
#include "engine/platform/EngineTypes.h"
#include "engine/platform/TestHarness.h"
#include "game/Ads/AdNetwork.h"
#include "game/Ads/AnalyticsLogger.h"
#include "game/Ads/AnalyticsStarter.h"
#include "game/Ads/MemoryChecker.h"
#include "game/GameTypes.h"

namespace adstest {

using namespace Veltrane::Marlowick;
using engine::AdFormat;

class AdsFixture : public ::testing::Test {
protected:
    AdsFixture() {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        auto adService = std::make_unique<engine::ScriptedAds>();
        ads = adService.get();
        engine::AdsSystem::Of(harness.world).SetAds(std::move(adService));
        auto analyticsService = std::make_unique<engine::RecordingAnalytics>();
        analytics = analyticsService.get();
        engine::AnalyticsSystem::Of(harness.world).SetService(std::move(analyticsService));
        auto bridge = std::make_unique<engine::ScriptedMemoryBridge>();
        memory = bridge.get();
        engine::MemorySystem::Of(harness.world).SetBridge(std::move(bridge));
    }

    // The ad component, initialized; its first interstitial and rewarded loads are waiting.
    AdNetwork& StartNetwork() {
        network = harness.world.CreateObject("Ad Network")->AddComponent<AdNetwork>();
        ads->CompleteInitialization({{"HouseAds", {engine::AdapterStatus::State::Ready, "Ready"}}});
        return *network;
    }

    // The analytics start-up with an answered check: events are logged from here on.
    void StartAnalytics(engine::DependencyStatus status = engine::DependencyStatus::Available) {
        engine::GameObject* go = harness.world.CreateObject("Analytics");
        go->AddComponent<AnalyticsLogger>();
        go->AddComponent<AnalyticsStarter>();
        analytics->Answer(status);
    }

    void MakeMemoryCritical() { memory->info.availMem = 100ll << 20; }

    engine::TestHarness harness;
    engine::AssetDatabase assets{harness.world, engine::AssetDatabase::DefaultRoot()};
    engine::ScopedAssetDatabase assetScope{assets};
    engine::ScriptedAds* ads = nullptr;
    engine::RecordingAnalytics* analytics = nullptr;
    engine::ScriptedMemoryBridge* memory = nullptr;
    AdNetwork* network = nullptr;
};

} // namespace adstest
