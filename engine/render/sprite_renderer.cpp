/*
 * Puts the component on the current render system's list when enabled and takes it off when
 * disabled or destroyed.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/render/render_system.hpp"

namespace engine {

void SpriteRenderer::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Get()) rs->Register(this);
}

void SpriteRenderer::OnDisable() {
    // Null if no render system existed at enable time, so there is nothing to undo.
    if (system_) system_->Unregister(this);
}

void SpriteRenderer::OnDestroy() {
    if (system_) system_->Unregister(this);
}

}  // namespace engine
