// game/StoreReport.h
#pragma once

#include <string>

namespace Veltrane::Marlowick {

// One line on what a scripted run needs to check: the player's state, place and focus, the
// boxes in the store with their contents, and every stocked shelf.
std::string DescribeStore();

} // namespace Veltrane::Marlowick
