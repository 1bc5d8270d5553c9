/*
 * Fills one choice card from a skill and handles hover and picking. SetSkillInfo writes the texts,
 * icon and background. A click runs PreSelectCard, which moves the one pick shared by all cards to
 * this card, and then shows its selected frame. The dealing panel stores itself in `panel`,
 * through which the click enables the confirm button. Widget references are tested before use, so
 * a missing one just skips its part.
 */
#include "game/skills/skill_card.hpp"

#include "game/localization/localization_manager.hpp"
#include "game/services.hpp"
#include "game/skills/i_skill.hpp"
#include "game/skills/skill_selection_panel.hpp"

namespace game {
namespace {
const char* SkillTypeName(SkillType type) {
    switch (type) {
        case SkillType::ATTACK: return "ATTACK";
        case SkillType::SUMMON: return "SUMMON";
        case SkillType::DASH: return "DASH";
        case SkillType::AUTOCAST: return "AUTOCAST";
    }
    return "ATTACK";
}

// The kind's label in the current language; a table without it shows the member name itself rather
// than the not-found text.
const char* SkillTypeKey(SkillType type) {
    switch (type) {
        case SkillType::ATTACK: return "SkillType-ATTACK";
        case SkillType::SUMMON: return "SkillType-SUMMON";
        case SkillType::DASH: return "SkillType-DASH";
        case SkillType::AUTOCAST: return "SkillType-AUTOCAST";
    }
    return "SkillType-ATTACK";
}

// A missing entry comes back as the kNotFound text, so the result is compared with it; with no
// localization manager the plain name is used directly.
std::string SkillTypeLabel(SkillType type) {
    auto* loc = LocalizationManager::Instance.Get();
    if (!loc) return SkillTypeName(type);
    const std::string& text = loc->GetLocalizedValue(SkillTypeKey(type));
    return text == LocalizationManager::kNotFound ? std::string(SkillTypeName(type)) : text;
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.Get()) g->SetActive(shown);
}
}  // namespace

void SkillCard::DeclareOperations(engine::Operations<SkillCard>& ops) {
    ops.Add<&SkillCard::OnCardClicked>("OnCardClicked");
    ops.Add<static_cast<void (SkillCard::*)()>(&SkillCard::OnPointerEnter)>("OnPointerEnter");
    ops.Add<static_cast<void (SkillCard::*)()>(&SkillCard::OnPointerExit)>("OnPointerExit");
}

// The enum value is the index. With 8 sprites, value 7 gives the last one and 8 gives null. The
// range is tested as int, so a negative value is caught before the conversion to size_t.
engine::SpriteRef SkillCard::BackgroundFor(const std::vector<engine::SpriteRef>& backgrounds, ElementType element) {
    const int index = static_cast<int>(element);
    if (index < 0 || index >= static_cast<int>(backgrounds.size())) return nullptr;
    return backgrounds[static_cast<size_t>(index)];
}

// Also called again with the same skill when the language changes, so it must only rewrite what is
// shown. A null skill is stored but leaves the widgets as they were.
void SkillCard::SetSkillInfo(ISkill* s) {
    skill = s;
    if (!s) return;
    if (auto* t = skillNameText.Get()) t->SetText(Localized(s->SkillNameKey()));
    // The level the pick would give: 1 for a skill not yet owned.
    if (auto* t = skillDescriptionText.Get()) t->SetText(Localized(s->GetDescriptionForLevel(s->SkillLevel() + 1)));
    if (auto* i = skillIcon.Get()) {
        i->sprite = s->SkillIcon();
        i->SetAlpha(i->sprite ? 1.f : 0.f);  // no icon: no blank square
    }
    if (auto* t = skillTypeText.Get()) t->SetText(SkillTypeLabel(s->SkillType()));
    if (auto* bg = background.Get())
        if (engine::SpriteRef sprite = BackgroundFor(elementalBackgrounds, s->ElementType())) bg->sprite = sprite;
    UpdateNextLevelText();
}

void SkillCard::UpdateNextLevelText() {
    ISkill* s = skill.Get();
    engine::Label* t = nextSkillLevelText.Get();
    if (!s || !t) return;
    // With the usual LeveledSkill rule, level 3 shows "Lv.4" and level 9 shows "Lv.MAX", because 9
    // + 1 reaches the cap of 10.
    t->SetText(s->IsNextLevelMax() ? std::string("Lv.MAX") : "Lv." + std::to_string(s->SkillLevel() + 1));
}

void SkillCard::OnCardClicked() {
    PreSelectCard();
    ShowSelectedFrame();
}

void SkillCard::PreSelectCard() {
    // The previous card may belong to another panel. Clicking the same card twice skips the reset,
    // so its scale is left alone.
    if (SkillCard* previous = preSelectedCard.Get(); previous && previous != this) {
        previous->transform().SetLocalScale({1, 1, 1});
        SetShown(previous->selectedFrame, false);
    }
    preSelectedCard = this;
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(onSelectSound);
    // The panel disables its confirm button in Awake; this is where a pick enables it.
    if (auto* p = panel.Get()) p->SetConfirmButtonInteractable(true);
}

void SkillCard::ShowSelectedFrame() { SetShown(selectedFrame, true); }

void SkillCard::OnPointerEnter() {
    SetShown(highlightFrame, true);
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(onHoverSound);
}

void SkillCard::OnPointerExit() { SetShown(highlightFrame, false); }

ISkill* SkillCard::GetPreSelectedSkill() {
    SkillCard* card = preSelectedCard.Get();
    return card ? card->skill.Get() : nullptr;
}

}  // namespace game
