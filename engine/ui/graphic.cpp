#include "engine/ui/graphic.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {


void Graphic::OnEnable() {
    RectTransform* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) {
        log::Warning("UI graphic on '" + gameObject()->name() + "' has no RectTransform on its object; it is not drawn");
        return;
    }
    rect_ = rt;
    rt->AddGraphic(this);
}

void Graphic::OnDisable() {
    if (RectTransform* rt = rect_.Get()) rt->RemoveGraphic(this);
    rect_ = nullptr;
}

void Graphic::OnDestroy() { OnDisable(); }

}  // namespace engine
