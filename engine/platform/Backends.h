// engine/platform/Backends.h
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdsService.h"
#include "engine/ads/ConsentService.h"
#include "engine/analytics/AnalyticsService.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/memory/MemoryBridge.h"

namespace engine {

class World;
struct AppOptions;
struct InputScriptEntry;

// The device side of the game: a window with its renderer and input, the audio
// device, and the advertising and analytics services. Every one has a null form
// that the headless run and the tests use.
class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;
    virtual bool Open(const AppOptions&, World&) { return true; }
    // Reads the device's events into the world's input; false once the player closed the window.
    virtual bool PumpEvents(World&) { return true; }
    virtual void Present(World&) {}
    // Queues one scripted device event so the next PumpEvents reads it as the device's.
    virtual void Inject(const InputScriptEntry&) {}
    virtual bool WriteScreenshot(const std::string& path, std::string& error) {
        error = "screenshots need a window: " + path + " not written";
        return false;
    }
    // Seconds since an arbitrary start; the headless form ticks at the target frame rate.
    virtual double Now() = 0;
    virtual void Close() {}
};

class HeadlessPlatform final : public PlatformBackend {
public:
    explicit HeadlessPlatform(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}
    bool PumpEvents(World&) override {
        now_ += frameTime_;
        return true;
    }
    double Now() override { return now_; }

private:
    double frameTime_;
    double now_ = 0;
};

struct Backends {
    std::unique_ptr<PlatformBackend> platform = std::make_unique<HeadlessPlatform>();
    // The world's AudioSystem plays through it once the app hands it over with
    // AudioSystem::Of(world).SetDevice(std::move(audio)); OpenAudioDevice() gives a window's.
    std::unique_ptr<AudioDevice> audio = std::make_unique<SilentAudioDevice>();
    // The world's AdsSystem, AnalyticsSystem and MemorySystem get these when the app runs.
    std::unique_ptr<AdsService> ads = std::make_unique<NullAds>();
    std::unique_ptr<ConsentService> consent; // null: no consent module
    std::unique_ptr<AnalyticsService> analytics = std::make_unique<NullAnalytics>();
    std::unique_ptr<MemoryBridge> memory; // null: the /proc figures
};

} // namespace engine
