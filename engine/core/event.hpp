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

    Event() = default;
    // A copy takes the handler list but not the identity that subscriptions watch: a Subscription made
    // on the original never unhooks from, or outlives into, the copy.
    Event(const Event& o) : list_(o.list_), nextToken_(o.nextToken_) {}
    Event& operator=(const Event& o) {
        list_ = o.list_;
        nextToken_ = o.nextToken_;
        return *this;
    }
    ~Event() {
        if (anchor_) *anchor_ = nullptr;
    }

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

    // Shared cell that names this event while it lives and reads null once it is gone; what a
    // Subscription holds weakly, so either side may die first.
    std::weak_ptr<Event*> Anchor() {
        if (!anchor_) anchor_ = std::make_shared<Event*>(this);
        return anchor_;
    }

private:
    using List = std::vector<std::pair<EventToken, Handler>>;
    std::shared_ptr<const List> list_;
    EventToken nextToken_ = 0;
    std::shared_ptr<Event*> anchor_;
};

// One event hook as one member: unsubscribes on destruction, safe whichever of the event and the
// subscriber goes first. A copy (a component copied from a template) starts unsubscribed, so only the
// original owns its handler and a destroyed duplicate unhooks only its own.
//
//     engine::Subscription<> languageHook;
//     languageHook = {manager->OnLanguageChanged, [this] { Refresh(); }};
template <class... Args>
class Subscription {
public:
    Subscription() = default;
    Subscription(Event<Args...>& ev, typename Event<Args...>::Handler h)
        : event_(ev.Anchor()), token_(ev.Subscribe(std::move(h))) {}
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) { return *this; }
    Subscription(Subscription&& o) noexcept { *this = std::move(o); }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this == &o) return *this;
        Reset();
        event_ = std::move(o.event_);
        o.event_.reset();
        token_ = std::exchange(o.token_, 0);
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto cell = event_.lock(); cell && *cell) (*cell)->Unsubscribe(token_);
        event_.reset();
        token_ = 0;
    }
    // True while subscribed to an event that still exists.
    bool Active() const {
        auto cell = event_.lock();
        return cell && *cell;
    }

private:
    std::weak_ptr<Event<Args...>*> event_;
    EventToken token_ = 0;
};

}  // namespace engine
