/*
 * Start pairs each element's button with its page, hides the pages and hooks the clicks to
 * ShowInfo, which walks the same list and leaves only the clicked page on.
 */
#include "game/skills/skills_resonance_info_switch.hpp"

namespace game {

void SkillsResonanceInfoSwitch::Start() {
    const std::pair<engine::Ref<engine::Button>*, engine::Ref<engine::GameObject>*> pages[] = {
        {&undrilButton, &undrilInfo}, {&fyrelButton, &fyrelInfo},   {&glacilButton, &glacilInfo},
        {&volticButton, &volticInfo}, {&terralButton, &terralInfo}, {&zephalButton, &zephalInfo},
        {&sylvarButton, &sylvarInfo}};
    infoObjects.clear();
    clickHooks_.clear();
    clickHooks_.reserve(std::size(pages));
    for (auto [button, info] : pages) {
        infoObjects.push_back(*info);
        if (auto* page = info->Get()) page->SetActive(false);
        // The hook keeps a Ref and resolves it at click time, not the raw pointer found now.
        engine::Ref<engine::GameObject> page = *info;
        if (auto* b = button->Get()) clickHooks_.emplace_back(b->onClick, [this, page] { ShowInfo(page.Get()); });
    }
}

void SkillsResonanceInfoSwitch::ShowInfo(engine::GameObject* info) {
    if (auto* sfx = SFXPlayer::instance.Get()) sfx->PlaySound(clickSound);
    // A null info matches no page, so all of them go dark.
    for (auto& page : infoObjects)
        if (auto* p = page.Get()) p->SetActive(p == info);
}

}  // namespace game
