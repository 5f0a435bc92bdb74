// game/Ads/AdServices.h
#pragma once

namespace Veltrane::Marlowick {

// Makes the persistent objects of advertising and analytics for the app run: the ad
// component, the analytics logger with its start-up, and the consent flow. The app calls it
// once, before the first scene loads, so every scene finds them.
void CreateAdServices();

} // namespace Veltrane::Marlowick
