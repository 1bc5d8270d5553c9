#pragma once
// The game's data of one world: the player's stats, the data tables read from assets/ and the state the
// game keeps beside them (warn-once flags, the floating texts of this frame). The game installs one into
// each world it builds (content::InstallModules and its siblings), and the world destroys it last, after
// every object. Nothing here outlives its world: a test that makes a fresh world reads the files afresh
// and hears every warning again, with no reset call.
//
// Code reaches it through game/services.hpp (`Data()`, `SharedStats()`), never through a static. What is
// asked often is asked once, when the content is built or in a component's Awake, and kept as a pointer
// or reference: the tables never move while their world lives.
//
// Adding a table is one line: a loader that returns it by value (the same file, fallback and messages as
// any loader), and an accessor that asks for it, loaded on the first ask in each world:
//
//     const CharacterTable& ShippedCharacters() { return game::Data().Table<&LoadShippedCharacters>(); }
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/module.hpp"
#include "game/progress/player_base_stats.hpp"

namespace engine {
class World;
}

namespace game {

class GameData : public engine::EngineModule {
public:
    // The world's data; a world the game did not install into (a bare test world) gets one on the first ask.
    static GameData& Of(engine::World& world);

    // The player's permanent stats and settings: built from assets/stats.json on the first ask, then
    // changed by the save, the shop and the run. Components keep a pointer to them (their PBS member).
    PlayerBaseStats& stats();

    // The table `Load` returns, read on the first ask in this world and kept, at the same address,
    // until the world goes. The loader is the table's identity: two accessors of one loader share it.
    template <auto Load>
    const auto& Table() {
        using T = std::remove_cvref_t<decltype(Load())>;
        return *static_cast<const T*>(Find(&kTableKey<Load>, [] { return std::make_shared<T>(Load()); }));
    }

    // State of type T the game keeps for this world (warn-once flags, a frame's bookkeeping): made by
    // T's default constructor on the first ask and kept, at the same address, until the world goes.
    template <class T>
    T& Keep() {
        return *static_cast<T*>(Find(&kKeepKey<T>, [] { return std::make_shared<T>(); }));
    }

private:
    // One address per loader and per kept type: the slots' keys (constants, never state).
    template <auto Load>
    static constexpr char kTableKey = 0;
    template <class T>
    static constexpr char kKeepKey = 0;

    template <class Make>
    void* Find(const void* key, Make&& make) {
        for (const Slot& s : slots_)
            if (s.key == key) return s.object.get();
        // Made before it is filed: a loader may ask for another table (the roster builds on the built-in one).
        std::shared_ptr<void> object = make();
        void* raw = object.get();
        slots_.push_back({key, std::move(object)});
        return raw;
    }

    struct Slot {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<Slot> slots_;
    std::optional<PlayerBaseStats> stats_;
};

}  // namespace game
