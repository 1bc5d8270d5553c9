#pragma once
// The damage number (or the immune text) that pops over a hit enemy and fades away on game time.
// A pooled object of the "DamageText" pool: the spawn starts the pop and the fade, then one setter gives
// the text, colour and size in the same frame; the fade starts from the setter's alpha and, when it
// ends, the number goes back to the pool.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime_only.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/ui/label.hpp"
#include "game/combat/element_type.hpp"
#include "game/pooling/i_pooled_object.hpp"

namespace game {

class FloatingTextSpacing;

class DamagePopUp : public engine::ComponentT<DamagePopUp>, public IPooledObject {
public:
    engine::Ref<engine::Label> damageText;
    float disappearTime = 0.6f;
    engine::Color immuneColor{0.5f, 0.5f, 0.5f, 1};
    // Unauthored element colours stay fully transparent: such a number is invisible.
    engine::Color undrilColor = engine::Color::Clear();
    engine::Color fyrelColor = engine::Color::Clear();
    engine::Color glacilColor = engine::Color::Clear();
    engine::Color volticColor = engine::Color::Clear();
    engine::Color terralColor = engine::Color::Clear();
    engine::Color zephalColor = engine::Color::Clear();
    engine::Color sylvarColor = engine::Color::Clear();
    float initialFontSize = 0;
    engine::Vec3 initialScale{1, 1, 1};

    static constexpr float kPopScale = 1.5f;
    static constexpr float kPopStepSeconds = 0.1f;
    static constexpr float kCriticalFontScale = 1.5f;

    void Awake() override;
    void OnObjectSpawn() override;

    // The damage the enemy lost, in its element's colour; a critical one reads "57!" in a larger font.
    void SetDamage(float damage, ElementType elementType, bool isCritical);
    void SetImmune();
    void SetDamageText(const std::string& text, engine::Color color);
    engine::Color GetColorByElementType(ElementType elementType) const;
    void SetCriticalHit();
    // Back to the authored size, then back to the pool.
    void ResetPopUp();

private:
    // The running show, ended when a new one starts (the label may sit on a child, so killing the
    // object's tweens would miss its fade).
    engine::SequenceHandle pop_;
    engine::TweenHandle fade_;
    engine::RuntimeOnly<float> worldUnitsPerCanvasUnit_ = 0.01f;  // of its canvas, taken when created
    engine::RuntimeOnly<FloatingTextSpacing*> spacing_{nullptr};   // its world's, taken when created
};

}  // namespace game
