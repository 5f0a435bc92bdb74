/*
 * Sends each log line to stderr, the ring of recent lines and the current capture, all held in one
 * shared state. Captures form a stack through their previous_ pointers, and the newest one alone
 * receives lines.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

// Worker threads (web requests, ad callbacks) may log too.
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> recent;
    LogCapture* capture = nullptr;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Warning:
        return "warning: ";
    case LogType::Error:
        return "error: ";
    default:
        return "";
    }
}

} // namespace

// The lock is held for the whole line, so all the outputs get lines in the same order. The
// precision in the format is needed because a string_view need not end in a null.
void Debug::Write(LogType type, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.echo)
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), int(message.size()), message.data());
    state.recent.push_back({type, std::string(message)});
    // With 512 lines kept, the 513th pushes out the oldest.
    if (state.recent.size() > RingCapacity) state.recent.pop_front();
    if (state.capture) state.capture->entries_.push_back({type, std::string(message)});
}

const std::deque<LogEntry>& Debug::Recent() {
    return State().recent;
}
void Debug::ClearRecent() {
    State().recent.clear();
}
void Debug::SetEchoToStderr(bool echo) {
    State().echo = echo;
}

// Nested captures must end in reverse order, since each destructor puts back the one it found
// here. While an inner one lives, the outer gets nothing.
LogCapture::LogCapture() : previous_(State().capture) {
    State().capture = this;
}
LogCapture::~LogCapture() {
    State().capture = previous_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogEntry& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsError(std::string_view fragment) const {
    for (const LogEntry& e : entries_)
        if (e.type == LogType::Error && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::Count(LogType type) const {
    std::size_t n = 0;
    for (const LogEntry& e : entries_) n += e.type == type;
    return n;
}

} // namespace engine
