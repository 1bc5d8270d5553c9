#pragma once
// Multicast events. Subscribing returns a token that removes exactly that handler. The handler list is
// replaced as a whole on every change (copy on write), so a raise walks a snapshot: handlers that
// subscribe or unsubscribe while it runs take effect from the next raise.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++nextToken_;
        auto next = std::make_shared<List>(list_ ? *list_ : List{});
        next->push_back({token, std::move(handler)});
        list_ = std::move(next);
        return token;
    }
    void Unsubscribe(EventToken token) {
        if (!list_ || token == 0) return;
        auto next = std::make_shared<List>();
        next->reserve(list_->size());
        for (auto& e : *list_)
            if (e.first != token) next->push_back(e);
        list_ = std::move(next);
    }
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        if (!snapshot) return;
        for (auto& e : *snapshot) e.second(args...);
    }
    size_t HandlerCount() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

private:
    using List = std::vector<std::pair<EventToken, Handler>>;
    std::shared_ptr<const List> list_;
    EventToken nextToken_ = 0;
};

// Unsubscribes on destruction; for members of components that must unhook only their own handler.
template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& ev, typename Event<Args...>::Handler h) : event_(&ev), token_(ev.Subscribe(std::move(h))) {}
    // A copy (a component copied from a template) starts unsubscribed: only the original owns its handler.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        Reset();
        event_ = std::exchange(o.event_, nullptr);
        token_ = std::exchange(o.token_, 0);
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (event_) event_->Unsubscribe(token_);
        event_ = nullptr;
        token_ = 0;
    }
    bool Active() const { return event_ != nullptr; }

private:
    Event<Args...>* event_ = nullptr;
    EventToken token_ = 0;
};

}  // namespace engine
