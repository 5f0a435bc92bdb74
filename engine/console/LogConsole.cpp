/*
 * Shows the recent log entries in an ImGui window and decides when that window is open. The toggle
 * keys, DebugConsole and the window's own close button all change the same flag, and the last one
 * to act wins. Draw and VisibleLineCount both filter through Shows, so the count matches the list.
 */
#include "engine/console/LogConsole.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputEventQueue.h"

namespace engine {

LogConsole& LogConsole::Of(World& world) {
    return world.GetOrAddSystem<LogConsole>();
}

// Plain log lines, and any value outside the enum, get the light grey at the end.
Color LogConsole::ColorOf(LogType type) {
    switch (type) {
    case LogType::Warning:
        return {1.0f, 0.82f, 0.3f, 1.0f};
    case LogType::Error:
        return {1.0f, 0.38f, 0.35f, 1.0f};
    case LogType::Log:
        break;
    }
    return {0.86f, 0.86f, 0.86f, 1.0f};
}

bool LogConsole::Shows(LogType type) const {
    switch (type) {
    case LogType::Warning:
        return showWarnings;
    case LogType::Error:
        return showErrors;
    case LogType::Log:
        break;
    }
    return showLogs;
}

std::size_t LogConsole::VisibleLineCount() const {
    std::size_t n = 0;
    for (const LogEntry& entry : Debug::Recent()) n += Shows(entry.type) ? 1 : 0;
    return n;
}

void LogConsole::PreUpdate() {
    if (!World::HasCurrent()) return;
    const InputEventQueue* queue = World::Current().GetSystem<InputEventQueue>();
    if (!queue) return;
    for (const KeyCode key : ToggleKeys)
        if (queue->KeyPressed(key)) {
            // Toggles at most once per frame: two toggle keys pressed together would otherwise
            // cancel each other out.
            Toggle();
            return;
        }
}

void LogConsole::Render() {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    // ImGui windows may be issued only between the start and the end of a frame. The flag comes
    // from ImGui's internal header, and testing it lets a run without a user interface pass
    // through here.
    if (!visible_ || !context || !context->WithinFrameScope) return;
    Draw();
}

void LogConsole::Draw() {
    // Applies only while ImGui has no stored placement for the window, so a position or size the
    // player chose is kept.
    ImGui::SetNextWindowPos(ImVec2(16, 16), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(720, 360), ImGuiCond_FirstUseEver);
    // Begin returns false for a collapsed window, but End must be called all the same. The close
    // button clears visible_ through the pointer.
    if (!ImGui::Begin("Console", &visible_)) {
        ImGui::End();
        return;
    }
    // Empties the shared list, not just this view, and does so before the loop below, so the lines
    // vanish in the same frame.
    if (ImGui::Button("Clear")) Debug::ClearRecent();
    ImGui::SameLine();
    ImGui::Checkbox("Auto-scroll", &autoScroll);
    ImGui::SameLine();
    ImGui::Checkbox("Log", &showLogs);
    ImGui::SameLine();
    ImGui::Checkbox("Warnings", &showWarnings);
    ImGui::SameLine();
    ImGui::Checkbox("Errors", &showErrors);
    ImGui::Separator();
    ImGui::BeginChild("lines", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
    // Read the scroll state before adding lines, so new lines keep a view that was at the
    // bottom there and leave one the player scrolled up alone.
    const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY();
    for (const LogEntry& entry : Debug::Recent()) {
        if (!Shows(entry.type)) continue;
        const Color c = ColorOf(entry.type);
        ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(c.r, c.g, c.b, c.a));
        // Takes the text as it is, so a percent sign in a message is not read as a format.
        ImGui::TextUnformatted(entry.message.data(), entry.message.data() + entry.message.size());
        ImGui::PopStyleColor();
    }
    // Must follow the lines: it scrolls to the current cursor position, and 1.0 puts that at the
    // bottom of the view.
    if (autoScroll && atBottom) ImGui::SetScrollHereY(1.0f);
    ImGui::EndChild();
    ImGui::End();
}

void DebugConsole::OnEnable() {
    LogConsole::Of(gameObject().world()).SetVisible(true);
}
void DebugConsole::OnDisable() {
    // Looks the console up without adding one, since a world that has none has nothing to hide.
    if (LogConsole* console = gameObject().world().GetSystem<LogConsole>())
        console->SetVisible(false);
}

void RegisterConsoleComponents() {
    ComponentRegistry::Register<DebugConsole>("DebugConsole");
}

} // namespace engine
