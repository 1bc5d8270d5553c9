#pragma once
// Easing curves shared by tweens, feedback effects and anything else that eases a value over time.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutBack };

// The easing a tween gets when nobody chooses one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Maps progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1; OutBack overshoots in between).
float Evaluate(Ease ease, float t);

}  // namespace engine
