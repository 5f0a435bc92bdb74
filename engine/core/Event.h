// engine/core/Event.h
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

using EventToken = std::uint64_t;

namespace detail {

class EventStateBase {
public:
    virtual ~EventStateBase() = default;
    virtual void Unsubscribe(EventToken token) = 0;
};

} // namespace detail

// Ends a subscription when it goes out of scope, so a destroyed subscriber is never
// called. Safe to outlive the event.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(std::weak_ptr<detail::EventStateBase> event, EventToken token)
        : event_(std::move(event)), token_(token) {}
    ScopedSubscription(ScopedSubscription&& other) noexcept
        : event_(std::move(other.event_)), token_(std::exchange(other.token_, 0)) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::move(other.event_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }

    void Reset() {
        if (auto event = event_.lock(); event && token_) event->Unsubscribe(token_);
        event_.reset();
        token_ = 0;
    }
    bool IsActive() const { return token_ != 0 && !event_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> event_;
    EventToken token_ = 0;
};

// A multicast callback. Listeners are called in subscription order; one may
// unsubscribe itself or others while the event is being raised. Listeners added
// during a raise are first called by the next one.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Subscribe(Handler handler) { return state_->Add(std::move(handler), nullptr); }
    // The listener is dropped, uncalled, once `owner` is destroyed.
    EventToken Subscribe(const Object& owner, Handler handler) {
        return state_->Add(std::move(handler), owner.Tracker());
    }
    [[nodiscard]] ScopedSubscription SubscribeScoped(Handler handler) {
        return ScopedSubscription(state_, Subscribe(std::move(handler)));
    }
    void Unsubscribe(EventToken token) { state_->Unsubscribe(token); }
    void Clear() { state_->Clear(); }

    bool HasListeners() const { return state_->LiveCount() > 0; }
    std::size_t ListenerCount() const { return state_->LiveCount(); }

    void Invoke(Args... args) const {
        const std::shared_ptr<State> keep = state_; // a handler may destroy the event's owner
        keep->Raise(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Listener {
        EventToken token;
        Handler handler;
        std::shared_ptr<const ObjectTracker> owner;
        bool removed = false;
    };

    class State final : public detail::EventStateBase {
    public:
        EventToken Add(Handler handler, std::shared_ptr<const ObjectTracker> owner) {
            listeners_.push_back({++nextToken_, std::move(handler), std::move(owner)});
            return nextToken_;
        }
        void Unsubscribe(EventToken token) override {
            for (Listener& l : listeners_)
                if (l.token == token) l.removed = true;
            Compact();
        }
        void Clear() {
            for (Listener& l : listeners_) l.removed = true;
            Compact();
        }
        std::size_t LiveCount() const {
            std::size_t n = 0;
            for (const Listener& l : listeners_) n += !l.removed && (!l.owner || l.owner->object);
            return n;
        }
        void Raise(Args... args) {
            ++raising_;
            const std::size_t count = listeners_.size();
            for (std::size_t i = 0; i < count; ++i) {
                if (listeners_[i].removed) continue;
                if (listeners_[i].owner && !listeners_[i].owner->object) {
                    listeners_[i].removed = true;
                    continue;
                }
                // Copy: the handler may subscribe and grow the vector under us.
                Handler handler = listeners_[i].handler;
                handler(args...);
            }
            --raising_;
            Compact();
        }

    private:
        void Compact() {
            if (raising_ == 0)
                std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
        }

        std::vector<Listener> listeners_;
        EventToken nextToken_ = 0;
        int raising_ = 0;
    };

    std::shared_ptr<State> state_;
};

} // namespace engine
