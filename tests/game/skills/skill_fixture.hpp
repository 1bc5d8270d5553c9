#pragma once
// A stage with the real run tree (choice panels, equipped-skill page) and test skills under the
// character: each follows the shared skill rules with a chosen element and number of level records.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/skills/i_skill.hpp"
#include "../stage_fixture.hpp"

namespace test {

class FixtureSkill : public engine::ComponentT<FixtureSkill>, public game::ISkill {
public:
    std::string nameKey = "TestSkill";
    game::ElementType element = game::ElementType::Physical;
    game::SkillType type = game::SkillType::SUMMON;
    int records = 10;
    int level = 0;
    int activations = 0;

    int SkillLevel() const override { return level; }
    void SetSkillLevel(int l) override { level = game::ClampSkillLevel(l, records); }
    std::string SkillNameKey() const override { return nameKey; }
    std::string SkillDescriptionKey() const override { return game::CurrentDescriptionKey(nameKey, level); }
    engine::SpriteRef SkillIcon() const override { return {}; }
    game::SkillType SkillType() const override { return type; }
    game::ElementType ElementType() const override { return element; }
    void ActivateSkill() override {
        SetSkillLevel(1);
        ++activations;
    }
    void UpgradeSkill() override {
        if (level < records) SetSkillLevel(level + 1);
    }
    bool IsMaxLevel() const override { return level >= records; }
    bool IsNextLevelMax() const override { return level + 1 >= 10; }
    std::string GetDescriptionForLevel(int l) const override { return game::DescriptionKeyForLevel(nameKey, l, records); }
    std::string GetSkillEquippedDescriptionForLevel(int l) const override {
        return game::EquippedDescriptionKeyForLevel(nameKey, l, records);
    }
};

class SkillStage : public GameStage {
protected:
    engine::GameObject* character() { return gm().playerMovementController->gameObject(); }

    // A skill under the character's "Skills"; a starting skill is switched on. Call Reset() afterwards
    // so the run takes the new skills in.
    FixtureSkill* AddSkill(const std::string& name, game::ElementType element = game::ElementType::Physical,
                           bool starting = false, int records = 10) {
        engine::GameObject* parent = character()->FindChild("Skills");
        engine::GameObject* go = h->world().CreateObject(name, parent ? parent : character());
        if (!starting) go->SetActive(false);
        auto* s = go->AddComponent<FixtureSkill>();
        s->nameKey = name;
        s->element = element;
        s->records = records;
        return s;
    }
    // Only the fixture's skills: the character's own kit is taken out of the run first.
    // The kit's objects are destroyed, so neither the offer pool nor the resonance recount sees them.
    void Reset() {
        if (engine::GameObject* skills = character()->FindChild("Skills"))
            for (engine::GameObject* s : skills->transform().children())
                if (!s->GetComponent<FixtureSkill>()) h->world().Destroy(s);
        gm().ResetGameState();
    }
};

}  // namespace test
