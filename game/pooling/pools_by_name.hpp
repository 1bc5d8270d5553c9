#pragma once
// The table the keyed pool managers (effects, enemies, drops) keep their pools in: filed by name (a pool
// tag, an enemy or a drop template's name) and looked up by a string_view without building a string.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace game {

struct PoolNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class Pool>
using PoolsByName = std::unordered_map<std::string, Pool, PoolNameHash, std::equal_to<>>;

// The pool filed under `name`, or null (const for a const table).
template <class Table>
auto* FindPool(Table& pools, std::string_view name) {
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : &it->second;
}

}  // namespace game
