/*
 * Computes each curve as a polynomial in t, holding no state and leaving t unclamped.
 */
#include "engine/tween/ease.hpp"

namespace engine {

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1.f;
            // Starts at 0 (u = -1 gives 1 - 1), peaks near 1.1 around t = 0.58 and settles at 1.
            return 1.f + u * u * ((s + 1.f) * u + s);
        }
    }
    return t;
}

}  // namespace engine
