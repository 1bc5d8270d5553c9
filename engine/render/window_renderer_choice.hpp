#pragma once
// Which renderer a window draws with. SDL's accelerated renderer is the right one on a GPU, but on a
// machine without one (a virtual display such as Xvfb, a remote desktop, a driver-less VM) OpenGL is
// rasterised on the CPU by Mesa (llvmpipe, softpipe, swrast): a few dozen threads spending more than a
// core on the lobby alone. The engine's own software path draws the same frame straight into the
// window's pixels for a fraction of that, so a software rasteriser is replaced by it.
#include <string>
#include <string_view>

namespace engine {

struct WindowRendererChoice {
    bool software = false;  // true: draw through the engine's software path
    std::string reason;     // for the log: what was found
};

// `rendererName` is the SDL renderer's name ("opengl", "opengles2", "direct3d", "software", ...);
// `glRenderer` is OpenGL's GL_RENDERER string when the renderer is OpenGL-based, else empty.
WindowRendererChoice ChooseWindowRenderer(std::string_view rendererName, std::string_view glRenderer);

}  // namespace engine
