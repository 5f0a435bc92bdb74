// game/StoreReport.h
#pragma once

#include <string>

namespace Veltrane::Marlowick {

// One line on what a scripted run needs to check: the player's state, place and focus, the
// boxes in the store with their contents, every stocked shelf, the computer's orders and
// delivery wait, the ad on screen, the day and the panels on screen.
std::string DescribeStore();

} // namespace Veltrane::Marlowick
