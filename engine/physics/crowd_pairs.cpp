#include "engine/physics/crowd_pairs.hpp"

namespace engine {

void CrowdPairs::FileRows(uint32_t members, uint32_t rows) {
    // A counting sort: members are filed in index order, so each row lists its members in x order.
    rowStart_.assign(rows + 1, 0);
    for (uint32_t i = 0; i < members; ++i) ++rowStart_[rowOf_[i] + 1];
    for (uint32_t q = 0; q < rows; ++q) rowStart_[q + 1] += rowStart_[q];
    next_.assign(rowStart_.begin(), rowStart_.end() - 1);
    rowMembers_.resize(members);
    for (uint32_t i = 0; i < members; ++i) rowMembers_[next_[rowOf_[i]]++] = i;
    next_.assign(rowStart_.begin(), rowStart_.end() - 1);
}

}  // namespace engine
