#pragma once
// The real lobby, built headless, with helpers to walk the character somewhere, read the save file and
// count the sounds played.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/setup.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "game/services.hpp"
#include "harness/harness.hpp"

namespace lobby_test {

class Lobby : public ::testing::Test {
protected:
    Lobby() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
    }
    // The game launched again on the same save: a fresh world (the stats read anew from the authored
    // data) with the save file of the last one in its data folder, before any scene loads.
    void Relaunch() {
        const std::optional<std::string> save = h->ReadDataFile("PlayerBaseStats.json");
        h.reset();  // first, so the old harness's clean-up does not undo the new one's folders
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        if (save) std::ofstream(h->dataDir() / "PlayerBaseStats.json") << *save;
    }
    // The lobby with its first frame run (a test may write a save before calling it).
    void Open() {
        h->LoadScene(0);
        h->Step(2);
    }
    game::PlayerBaseStats& stats() { return game::SharedStats(); }
    game::GameManager& gm() { return *game::GameManager::instance.Get(); }
    engine::GameObject& player() { return *gm().playerMovementController->gameObject(); }
    // Puts the character's feet at a point and lets the physics report what it touches now.
    void PlacePlayer(engine::Vec3 at) {
        player().transform().SetPosition(at);
        h->Step(3);
    }
    // A save written before the lobby loads it.
    void WriteSave(const nlohmann::ordered_json& save) {
        std::filesystem::create_directories(h->dataDir());
        std::ofstream(h->dataDir() / "PlayerBaseStats.json") << save.dump();
    }
    nlohmann::ordered_json SaveFile() {
        auto text = h->ReadDataFile("PlayerBaseStats.json");
        EXPECT_TRUE(text.has_value());
        return nlohmann::ordered_json::parse(text.value_or("{}"));
    }
    int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine::AudioSystem::Get()->RecentPlays()) n += p.clip == clip;
        return n;
    }
    std::string Text(const std::string& object) {
        engine::GameObject* go = h->Find(object, true);
        EXPECT_NE(go, nullptr) << object;
        return go ? go->GetComponent<engine::Label>()->text() : "";
    }
    // Clicks a UI element at its centre with a real pointer press and release.
    void ClickOn(const std::string& object) {
        engine::GameObject* go = h->Find(object);
        ASSERT_NE(go, nullptr) << object;
        engine::UIRect r = go->GetComponent<engine::RectTransform>()->PixelRect();
        h->Click(r.min() + r.size() * 0.5f);
    }

    std::unique_ptr<test::Harness> h;
};

}  // namespace lobby_test
