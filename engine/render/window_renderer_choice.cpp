/*
 * Picks between the engine's software path and SDL's renderer by matching the two driver names
 * against known words, ignoring case. The first match decides, and the reason is built along with
 * the verdict.
 */
#include "engine/render/window_renderer_choice.hpp"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto lower = [](unsigned char c) { return char(std::tolower(c)); };
    // An empty text matches no word, because the search then returns its end; so an empty
    // `glRenderer` passes the rasteriser loop.
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

// Mesa's CPU rasterisers as they name themselves in GL_RENDERER; the classic swrast driver reports
// "Software Rasterizer".
constexpr std::string_view kSoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};

}  // namespace

WindowRendererChoice ChooseWindowRenderer(std::string_view rendererName, std::string_view glRenderer) {
    const std::string name(rendererName.empty() ? std::string_view("unknown") : rendererName);
    if (ContainsNoCase(rendererName, "software"))
        return {true, "SDL offers no accelerated renderer here"};
    for (std::string_view rasteriser : kSoftwareRasterisers)
        if (ContainsNoCase(glRenderer, rasteriser))
            return {true, "OpenGL is rasterised on the CPU here (\"" + std::string(glRenderer) + "\")"};
    // Without a GL string the SDL name alone decides: "direct3d" stays accelerated.
    if (glRenderer.empty()) return {false, "SDL's accelerated \"" + name + "\" renderer"};
    return {false, "SDL's accelerated \"" + name + "\" renderer on \"" + std::string(glRenderer) + "\""};
}

}  // namespace engine
