// engine/core/BuildInfo.h
#pragma once

namespace engine {

// Debug builds (CMAKE_BUILD_TYPE Debug) carry the developer's test settings and panels; the
// builds players get carry none.
#ifdef MARLOWICK_DEBUG_BUILD
inline constexpr bool IsDebugBuild = true;
#else
inline constexpr bool IsDebugBuild = false;
#endif

} // namespace engine
