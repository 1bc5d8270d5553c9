#pragma once
// The physics world's pairs by their two colliders: a flat open-addressing table from a key made of the
// two colliders' serials to the pair's record. A packed crowd puts a dozen or more pairs on each
// collider (every reaction area over it, every neighbour's sensor), and finding a pair by walking one
// side's list cost a cache miss per step; a lookup here reads one or two slots.
//
// Linear probing with backward-shift deletion, so there are no tombstones and a long fight does not
// slowly fill the table. It grows (doubling, rehashing) only when it passes half full: the room is
// taken at load (Reserve) and again only at a new peak of live pairs, as the pair records are.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairIndex {
public:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    // The key of two colliders' serials (each at least 1), whichever order they come in.
    static uint64_t KeyOf(uint32_t serialA, uint32_t serialB) {
        return serialA < serialB ? uint64_t(serialA) << 32 | serialB : uint64_t(serialB) << 32 | serialA;
    }

    // Room for `pairs` entries without growing.
    void Reserve(size_t pairs);
    // The id stored for `key`, or kNone.
    uint32_t Find(uint64_t key) const {
        if (slots_.empty()) return kNone;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            if (slots_[i].key == key) return slots_[i].id;
            if (slots_[i].key == kEmpty) return kNone;
        }
    }
    // Stores `id` for `key`, which must not be stored yet.
    void Insert(uint64_t key, uint32_t id);
    // Forgets `key` (nothing when it is not stored).
    void Erase(uint64_t key);
    void Clear();

    size_t size() const { return size_; }
    size_t capacity() const { return slots_.size(); }

private:
    static constexpr uint64_t kEmpty = 0;  // serials start at 1, so no key is 0
    size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Rehash(size_t slots);

    // Key and id side by side: a lookup is one cache line, not one in each of two arrays.
    struct Slot {
        uint64_t key = kEmpty;
        uint32_t id = kNone;
    };
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    int shift_ = 64;
    size_t size_ = 0;
};

}  // namespace engine
