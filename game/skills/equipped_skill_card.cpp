/*
 * Fills a skill card and ties its click to the inventory manager. SetupCard stores the skill and
 * draws its icon, level and background; a click then hands the stored skill to
 * GetSelectedSkillDetail and plays the sound. SelectSkill does not touch the frame itself, which
 * is switched through SetSelected.
 */
#include "game/skills/equipped_skill_card.hpp"

#include "engine/core/log.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skills_inventory_manager.hpp"

namespace game {

void EquippedSkillCard::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (auto* b = button.Get())
        clickHook_ = {b->onClick, [this] {
                          SelectSkill();
                          PlaySelectSound();
                      }};
}

void EquippedSkillCard::SetupCard(ISkill* skill, const std::vector<engine::SpriteRef>& backgrounds) {
    skill_ = skill;
    // With null the card forgets its old skill but keeps the picture it last showed.
    if (!skill) return;
    if (auto* i = skillIcon.Get()) {
        i->sprite = skill->SkillIcon();
        i->SetAlpha(i->sprite ? 1.f : 0.f);  // no icon: no blank square
    }
    UpdateSkillLevelDisplay(skill);
    // Without a sprite for the element the card keeps its present background.
    if (auto* bg = cardBackground.Get())
        if (engine::SpriteRef sprite = SkillCard::BackgroundFor(backgrounds, skill->ElementType())) bg->sprite = sprite;
    SetSelected(false);
}

void EquippedSkillCard::UpdateSkillLevelDisplay(ISkill* skill) {
    engine::Label* t = levelText.Get();
    if (!skill || !t) return;
    // For a LeveledSkill with five records, level 4 shows "Lv. 4" and level 5 shows "Lv. MAX".
    t->SetText(skill->IsMaxLevel() ? std::string("Lv. MAX") : "Lv. " + std::to_string(skill->SkillLevel()));
    if (SkillSelectionPanel::LogLevelUp()) engine::log::Info("Equipped card " + skill->SkillNameKey() + " shows " + t->text());
}

void EquippedSkillCard::SelectSkill() {
    if (auto* inv = SkillsInventoryManager::Instance.Get()) inv->GetSelectedSkillDetail(skill_.Get());
}

void EquippedSkillCard::DeselectSkill() { SetSelected(false); }

void EquippedSkillCard::SetSelected(bool selected) {
    if (auto* f = selectedFrame.Get()) f->SetActive(selected);
}

void EquippedSkillCard::PlaySelectSound() {
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(selectSound);
}

}  // namespace game
