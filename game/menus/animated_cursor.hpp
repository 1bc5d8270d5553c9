#pragma once
// The one cursor object of the process: the first copy survives scene loads and hides itself on its
// first frame (the system's own pointer stays in use); every later copy removes its object.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/image.hpp"

namespace game {

class AnimatedCursor : public engine::ComponentT<AnimatedCursor> {
public:
    static inline engine::Ref<AnimatedCursor> instance;

    engine::Ref<engine::Image> cursorImage;  // the cursor picture; nothing reads it yet

    void Awake() override;
    void Start() override;
};

}  // namespace game
