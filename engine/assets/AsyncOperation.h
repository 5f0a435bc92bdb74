// engine/assets/AsyncOperation.h
#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

// A handle on work spread over frames (a scene load). Copies share one state, so the
// caller keeps a copy while the system that runs it reports progress. A routine waits
// for it with `co_await operation;`.
class AsyncOperation {
public:
    AsyncOperation() : state_(std::make_shared<State>()) {}

    float progress() const { return state_->progress; }
    bool isDone() const { return state_->done; }
    // When false, a scene load stops at 0.9 with everything read, and activates only
    // once it is set back to true.
    bool allowSceneActivation() const { return state_->allowActivation; }
    void SetAllowSceneActivation(bool allow) { state_->allowActivation = allow; }
    // Why the operation failed; empty when it succeeded or still runs.
    const std::string& error() const { return state_->error; }
    bool failed() const { return !state_->error.empty(); }

    Wait AsWait() const {
        return WaitUntil([s = state_] { return s->done; });
    }

private:
    friend class SceneSystem;

    struct State {
        float progress = 0;
        bool done = false;
        bool allowActivation = true;
        std::string error;
    };

    void SetProgress(float value) { state_->progress = value; }
    void Finish() {
        state_->progress = 1;
        state_->done = true;
    }
    void Fail(std::string error) {
        state_->error = std::move(error);
        state_->done = true;
    }

    std::shared_ptr<State> state_;
};

} // namespace engine
