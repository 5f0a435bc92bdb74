// engine/core/ActionEvent.h
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"

namespace engine {

// A call set up in scene data: a method, found by name among the target's reflected
// methods, with a constant argument.
struct PersistentCall {
    enum class Argument { Void, Int, Float, Bool, String };

    Handle<Object> target;
    std::string method;
    Argument argument = Argument::Void;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;

    void Reflect(FieldVisitor& v);
    // False (and a log line) when the target is gone or has no such method.
    bool Invoke() const;
};

// The event of a button, a toggle or a slider: persistent calls from the scene run
// first, then listeners added at run time. RemoveAllListeners removes only the latter.
template <class... Args>
class ActionEvent {
public:
    EventToken AddListener(typename Event<Args...>::Handler handler) {
        return runtime_.Subscribe(std::move(handler));
    }
    // The listener is dropped, uncalled, once `owner` is destroyed: a button outliving the
    // panel that listens to it never calls into the dead panel.
    EventToken AddListener(const Object& owner, typename Event<Args...>::Handler handler) {
        return runtime_.Subscribe(owner, std::move(handler));
    }
    void RemoveListener(EventToken token) { runtime_.Unsubscribe(token); }
    void RemoveAllListeners() { runtime_.Clear(); }

    void AddPersistentCall(PersistentCall call) { calls_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& PersistentCalls() const { return calls_; }
    std::size_t RuntimeListenerCount() const { return runtime_.ListenerCount(); }

    void Invoke(Args... args) const {
        for (const PersistentCall& call : calls_) call.Invoke();
        runtime_.Invoke(args...);
    }

    void Reflect(FieldVisitor& v) { v("calls", calls_); }

private:
    std::vector<PersistentCall> calls_;
    Event<Args...> runtime_;
};

} // namespace engine
