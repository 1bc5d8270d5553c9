#pragma once
// The one store of made objects behind every pool component (the effect pools, the enemy pools, the
// drop pools, the after-images): the idle objects of one pool in a ring, handed out oldest returned
// first. The components decide when to make copies, what to do with a dry pool and what to log; this
// type only files and hands out.
//
// Taking out and giving back never allocate once a pool has reached its working size: a growable pool
// doubles its ring only when one more object is idle than it ever held; a fixed pool (the enemies, whose
// members are all it will ever hold) refuses such a give-back instead.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace game {

class ObjectPool {
public:
    ObjectPool() = default;
    // A pool that holds at most `room` idle objects and never grows.
    static ObjectPool Fixed(size_t room) {
        ObjectPool pool;
        pool.fixed_ = true;
        pool.ring_.assign(room, nullptr);
        return pool;
    }

    // Files the object as idle, behind the others. False, and nothing filed, when a fixed pool is full.
    bool Push(engine::GameObject* go) {
        if (count_ == ring_.size()) {
            if (fixed_) return false;
            Grow();
        }
        ring_[(head_ + count_) % ring_.size()] = go;
        ++count_;
        return true;
    }

    // The idle object given back longest ago, or null when none is left. Objects destroyed while idle (a
    // scene tear-down, a stray Destroy) are skipped and dropped.
    engine::GameObject* Pop() {
        while (count_ > 0) {
            engine::GameObject* go = ring_[head_].Get();
            ring_[head_] = nullptr;
            head_ = (head_ + 1) % ring_.size();
            --count_;
            if (go) return go;
        }
        return nullptr;
    }

    // Whether the object is idle here: the guard against a double return, which would hand one object to
    // two callers. A scan, so the components run it only for a suspicious return (a switched-off object).
    bool Contains(const engine::GameObject* go) const {
        for (size_t i = 0; i < count_; ++i)
            if (ring_[(head_ + i) % ring_.size()].Get() == go) return true;
        return false;
    }

    // Idle entries, counting any destroyed since they were filed.
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

private:
    // Unrolls the ring into a larger one so that the oldest object sits at index 0 again.
    void Grow() {
        std::vector<engine::Ref<engine::GameObject>> grown;
        grown.reserve(ring_.empty() ? 4 : ring_.size() * 2);
        for (size_t i = 0; i < count_; ++i) grown.push_back(ring_[(head_ + i) % ring_.size()]);
        grown.resize(grown.capacity());
        ring_ = std::move(grown);
        head_ = 0;
    }

    std::vector<engine::Ref<engine::GameObject>> ring_;
    size_t head_ = 0, count_ = 0;
    bool fixed_ = false;
};

}  // namespace game
