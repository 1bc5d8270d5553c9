#pragma once
// The names that code on both sides of a template must spell alike: engine tags, physics layers and
// pool keys. The templates (content/) set them and the components (game/) look for them, so a typo on
// either side would fail silently (a tag that never matches, a layer lookup of -1, a pool that is
// never found); spelling each once here makes it a compile error instead.
namespace game::names {

// Tags.
inline constexpr const char* kPlayerTag = "Player";
inline constexpr const char* kEnemyTag = "Enemy";
inline constexpr const char* kExpMagnetTag = "ExpMagnet";  // the character's magnet area

// Layers (content/layers.cpp registers the first five in this order, physics_layers.cpp the last two).
inline constexpr const char* kPlayerLayer = "Player";
inline constexpr const char* kInvinciblePlayerLayer = "InvinciblePlayer";
inline constexpr const char* kEnemyLayer = "Enemy";
inline constexpr const char* kAttFromPlayerLayer = "AttFromPlayer";
inline constexpr const char* kUILayer = "UI";
inline constexpr const char* kMagnetLayer = "Magnet";
inline constexpr const char* kPickupLayer = "Pickup";

// Pool keys (each pooled template's tag equals its key).
inline constexpr const char* kDamageTextPool = "DamageText";
inline constexpr const char* kInteractionTextPool = "EInteractionText";
inline constexpr const char* kSwirlPool = "SwirlAtt";
inline constexpr const char* kOverloadPool = "OverloadedEffect";
inline constexpr const char* kSuperconductPool = "SuperconductEffect";
inline constexpr const char* kChainVfxPool = "VCChainVFX";
inline constexpr const char* kHitFlashPool = "VCHitEffect";
inline constexpr const char* kExpGemPool = "ExpGem";
inline constexpr const char* kOrvelPool = "OrvelCollectable";
inline constexpr const char* kSuperMagnetPool = "SMagnetCollectable";

}  // namespace game::names
