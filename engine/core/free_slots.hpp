#pragma once
// The free slots of a pool of records, handed out lowest first.
//
// A stack of freed slots hands back whatever was freed last: after a burst that grew a pool far past
// its working size, the records in use stay spread over every chunk the burst made, a page each, for as
// long as the pool lives. Taking the lowest free slot gathers them in the pool's first chunks again
// within a few of their lifetimes. One bit a slot, so a taking scans a word at a time from the lowest
// word that may hold a free slot.
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FreeSlots {
public:
    // Slots [first, first + count) become free (the pool grew by them).
    void AddRange(uint32_t first, uint32_t count) {
        const size_t end = size_t(first) + count;
        if (words_.size() * 64 < end) words_.resize((end + 63) / 64, 0);
        for (uint32_t s = first; s < end; ++s) Give(s);
    }
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }

    // The lowest free slot, now taken; only when not empty().
    uint32_t TakeLowest() {
        assert(count_ > 0);
        while (words_[lowest_] == 0) ++lowest_;
        uint64_t& word = words_[lowest_];
        const int bit = std::countr_zero(word);
        word &= word - 1;
        --count_;
        return static_cast<uint32_t>(lowest_ * 64 + static_cast<size_t>(bit));
    }
    // A slot taken before (or added by AddRange) is free again.
    void Give(uint32_t slot) {
        const size_t w = slot / 64;
        const uint64_t bit = uint64_t{1} << (slot % 64);
        assert(w < words_.size() && (words_[w] & bit) == 0);
        words_[w] |= bit;
        ++count_;
        if (w < lowest_) lowest_ = w;
    }

private:
    std::vector<uint64_t> words_;  // a set bit: a free slot
    size_t lowest_ = 0;            // no word before it has a free slot
    size_t count_ = 0;
};

}  // namespace engine
