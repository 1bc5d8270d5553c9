#pragma once
// Bit masks of the World's named layers, for physics queries.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr uint32_t kAll = 0xFFFFFFFFu;
    // Unknown names are logged and left out.
    static uint32_t GetMask(std::initializer_list<std::string_view> layerNames);
    static int NameToLayer(std::string_view name);
};

}  // namespace engine
