/*
 * Resolves layer names through the current World and combines them into a bit mask.
 */
#include "engine/physics/layer_mask.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return World::Exists() ? World::Current().NameToLayer(name) : -1;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    uint32_t mask = 0;
    for (std::string_view n : layerNames) {
        int layer = NameToLayer(n);
        // Also catches the -1 returned without a World; shifting by a negative count or by 32
        // would be undefined. Layers 0 and 3 give 1 | 8 = 9.
        if (layer < 0 || layer >= 32) {
            log::Warning("LayerMask::GetMask: unknown layer '" + std::string(n) + "' left out.");
            continue;
        }
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace engine
