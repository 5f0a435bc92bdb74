// game/Debug_Activator.h
#pragma once

#include <cstdint>

#include "engine/console/LogConsole.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace Veltrane::Marlowick {

// A hidden switch on a widget: enough taps on it turn the in-game log console on, and
// the unlock is remembered so the console is on at every later start.
class Debug_Activator final : public engine::Behaviour, public engine::PointerDownHandler {
public:
    static constexpr std::int32_t TapsToUnlock = 7;
    static constexpr const char* PreferenceKey = "ActiveDebuger";

    // Counts one tap.
    void ActiveDebug();
    void OnPointerDown(const engine::PointerEventData& data) override;

    std::int32_t count() const { return m_Count; }

    void Reflect(engine::FieldVisitor& v) override;

    engine::Handle<engine::DebugConsole> logManager;

protected:
    void Awake() override;

private:
    void ShowConsole();

    std::int32_t m_Count = 0;
};

} // namespace Veltrane::Marlowick
