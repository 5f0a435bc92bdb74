// game/CounterReport.h
#pragma once

#include <string>

namespace Veltrane::Marlowick {

// The checkout counter for a scripted run's report: its state and amounts, the items on it
// with their places on screen (window pixels from the top left), the panels and the books.
std::string DescribeCounter();

} // namespace Veltrane::Marlowick
