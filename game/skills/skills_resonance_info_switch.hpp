#pragma once
// Seven element buttons of the equipped-skill panel, each showing its element's resonance information
// page (Undril, Fyrel, Glacil, Voltic, Terral, Zephal, Sylvar) and hiding the others. No page shows
// until the first click.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/ui/button.hpp"
#include "game/audio/sfx_player.hpp"

namespace game {

class SkillsResonanceInfoSwitch : public engine::ComponentT<SkillsResonanceInfoSwitch> {
public:
    engine::Ref<engine::Button> undrilButton;
    engine::Ref<engine::GameObject> undrilInfo;
    engine::Ref<engine::Button> fyrelButton;
    engine::Ref<engine::GameObject> fyrelInfo;
    engine::Ref<engine::Button> glacilButton;
    engine::Ref<engine::GameObject> glacilInfo;
    engine::Ref<engine::Button> volticButton;
    engine::Ref<engine::GameObject> volticInfo;
    engine::Ref<engine::Button> terralButton;
    engine::Ref<engine::GameObject> terralInfo;
    engine::Ref<engine::Button> zephalButton;
    engine::Ref<engine::GameObject> zephalInfo;
    engine::Ref<engine::Button> sylvarButton;
    engine::Ref<engine::GameObject> sylvarInfo;
    engine::RuntimeOnly<std::vector<engine::Ref<engine::GameObject>>> infoObjects;  // filled on the first frame
    SoundClip clickSound;

    void Start() override;
    void ShowInfo(engine::GameObject* info);

private:
    engine::RuntimeOnly<std::vector<engine::Subscription<>>> clickHooks_;
};

}  // namespace game
