#include "engine/physics/pair_index.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace engine {

void PairIndex::Reserve(size_t pairs) {
    const size_t slots = std::bit_ceil(std::max<size_t>(pairs * 2, 16));
    if (slots > slots_.size()) Rehash(slots);
}

void PairIndex::Insert(uint64_t key, uint32_t id) {
    if ((size_ + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(slots_.size() * 2, 16));
    size_t i = Home(key);
    while (slots_[i].key != kEmpty) i = (i + 1) & mask_;
    slots_[i] = {key, id};
    ++size_;
}

void PairIndex::Erase(uint64_t key) {
    if (slots_.empty()) return;
    size_t i = Home(key);
    while (slots_[i].key != key) {
        if (slots_[i].key == kEmpty) return;
        i = (i + 1) & mask_;
    }
    // Backward shift: each later entry of the run that could sit in the hole moves into it, so every
    // entry stays reachable from its home without a marker left behind.
    for (size_t j = (i + 1) & mask_; slots_[j].key != kEmpty; j = (j + 1) & mask_) {
        const size_t home = Home(slots_[j].key);
        // j's entry may move to i when its home is not within the stretch (i, j] (wrapping).
        const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
        if (!movable) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = {};
    --size_;
}

void PairIndex::Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

void PairIndex::Rehash(size_t slots) {
    std::vector<Slot> old(slots);
    std::swap(old, slots_);
    mask_ = slots - 1;
    shift_ = 64 - std::countr_zero(slots);
    size_ = 0;
    for (const Slot& s : old)
        if (s.key != kEmpty) Insert(s.key, s.id);
}

}  // namespace engine
