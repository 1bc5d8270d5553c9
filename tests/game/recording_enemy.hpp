#pragma once
// An enemy that only records the damage calls that reach it.
#include <vector>

#include "game/enemies/basic_enemy.hpp"

namespace test {

struct Hit {
    float damage;
    game::ElementType element;
    bool isCrit;
    bool knockBack;
};

class RecordingEnemy : public engine::ComponentT<RecordingEnemy, game::BasicEnemy> {
public:
    std::vector<Hit> hits;
    void TakeDamage(const game::Hit& hit) override {
        hits.push_back({hit.damage, hit.element, hit.isCrit, hit.shouldKnockBack});
    }
};

}  // namespace test
