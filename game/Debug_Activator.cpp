/*
 * Counts taps on a widget, shows the log console once there are enough, and stores that in the
 * preferences for Awake to find at a later start.
 */
#include "game/Debug_Activator.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Veltrane::Marlowick {

void Debug_Activator::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("logManager", logManager);
    v.Method("ActiveDebug", [this] { ActiveDebug(); });
}

void Debug_Activator::Awake() {
    if (engine::PlayerPrefs::GetInt(PreferenceKey, 0) == 1) ShowConsole();
}

void Debug_Activator::OnPointerDown(const engine::PointerEventData& /*data*/) {
    ActiveDebug();
}

void Debug_Activator::ActiveDebug() {
    ++m_Count;
    // Taps one to six stop here; the seventh and every later one show the console and store the
    // setting again.
    if (m_Count < TapsToUnlock) return;
    ShowConsole();
    engine::PlayerPrefs::SetInt(PreferenceKey, 1);
    // Written now: the unlock should survive the app being killed rather than quit.
    engine::PlayerPrefs::Save();
}

void Debug_Activator::ShowConsole() {
    // With no console behind the handle this does nothing.
    if (engine::DebugConsole* console = logManager.Get()) console->gameObject().SetActive(true);
}

} // namespace Veltrane::Marlowick
