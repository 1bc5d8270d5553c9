#pragma once
// The drops of one kind that are out, in hand-out order (DropPoolManager): a dying enemy's drop joins
// at the back, a collected one leaves wherever it stands, mostly near the front since pickups come back
// roughly in the order they went out. A ring that keeps its room: a std::deque used this way frees a
// block at the front and makes one at the back every few dozen kills, so a steady fight allocated
// all along; this one doubles its ring only when more drops are out than ever before.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace game {

class HandOutList {
public:
    // Room for this many drops out at once before the ring grows.
    void Reserve(size_t room) {
        if (room > ring_.size()) Regrow(room);
    }

    void PushBack(engine::GameObject* go) {
        if (count_ == ring_.size()) Regrow(ring_.empty() ? 16 : ring_.size() * 2);
        ring_[Slot(count_)] = go;
        ++count_;
    }

    // Takes the first entry of the object out (by id, so a destroyed drop's entry is found too); false
    // when it is not there. The entries on the shorter side of it move up by one, so an entry near the
    // front (the usual pickup) moves only the few before it.
    bool Erase(engine::ObjectId id) {
        for (size_t i = 0; i < count_; ++i) {
            if (!(ring_[Slot(i)].Id() == id)) continue;
            if (i < count_ / 2) {
                for (size_t k = i; k > 0; --k) ring_[Slot(k)] = ring_[Slot(k - 1)];
                ring_[head_] = nullptr;
                head_ = (head_ + 1) % ring_.size();
            } else {
                for (size_t k = i; k + 1 < count_; ++k) ring_[Slot(k)] = ring_[Slot(k + 1)];
                ring_[Slot(count_ - 1)] = nullptr;
            }
            --count_;
            return true;
        }
        return false;
    }

    size_t size() const { return count_; }
    // The i-th drop out, oldest first.
    const engine::Ref<engine::GameObject>& operator[](size_t i) const { return ring_[Slot(i)]; }

private:
    size_t Slot(size_t i) const { return (head_ + i) % ring_.size(); }
    // Unrolls the ring into one of `room` entries, the oldest at index 0.
    void Regrow(size_t room) {
        std::vector<engine::Ref<engine::GameObject>> grown(room);
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(ring_[Slot(i)]);
        ring_ = std::move(grown);
        head_ = 0;
    }

    std::vector<engine::Ref<engine::GameObject>> ring_;
    size_t head_ = 0, count_ = 0;
};

}  // namespace game
