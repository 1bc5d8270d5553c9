#pragma once
// A sprite frame's pixels kept for drawing straight into a software frame (ARGB8888): its rows as
// runs of opaque and of translucent pixels, fully transparent ones left out. Opaque runs are copied,
// translucent ones blended four pixels at a time; the software renderer's own copy blends every pixel
// one by one, several times slower.
#include <cstdint>
#include <vector>

#include <SDL.h>

namespace engine {

struct SpriteRuns {
    struct Run {
        uint16_t x, length;
        bool opaque;
        // Translucent pixels all alike (a shadow's inside): blended as one colour, which needs half the work.
        bool uniform = false;
    };
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // ARGB, straight alpha, row-major
    std::vector<Run> runs;          // row by row, left to right
    std::vector<uint32_t> rowRuns;  // height + 1 entries: row y's runs are [rowRuns[y], rowRuns[y + 1])

    // Finds the runs of the pixels (width * height of them). When the lists must grow, they grow for
    // `slackRows` rows more (at the densest row's count of runs), for a look that is remade a row
    // taller now and then (a bar in motion, cut a pixel taller as its corner crosses a pixel edge).
    void Build(int w, int h, std::vector<uint32_t> argb, int slackRows = 0);
    size_t Bytes() const { return pixels.size() * 4 + runs.size() * sizeof(Run) + rowRuns.size() * 4; }
};

enum class RunBlend : uint8_t { None, Blend, Add };

// Draws the runs with their top-left at (x, y) of the target (ARGB8888, clipped to its clip rect).
// `mod` multiplies red, green, blue and alpha (255 each: unchanged). None copies every pixel as it
// is; Blend draws over what is there by alpha; Add adds colour times alpha.
void BlitSpriteRuns(SDL_Surface* target, const SpriteRuns& runs, int x, int y, const uint8_t mod[4], RunBlend blend);

// Blends one colour (ARGB, straight alpha) over the rect of the target (clipped to its clip rect), as
// BlitSpriteRuns blends a pixel of that colour.
void BlendFillRect(SDL_Surface* target, const SDL_Rect& rect, uint32_t argb);

// Draws the part `src` of an image (ARGB words, straight alpha, `stride` per row) into the target
// as the software renderer draws a turned copy: scaled to `dst` cut to whole pixels (nearest
// neighbour), mirrored within it by `flip` (SDL_RendererFlip), then turned `angle` degrees clockwise
// about `centre` (from the rect's top-left). Each target pixel whose centre falls inside the turned
// rect takes the pixel under it and is blended as BlitSpriteRuns blends. False (nothing drawn) when
// the size is out of reach; the caller then draws it the usual way. `mirrorSource` mirrors `src`
// left to right before scaling instead, as an unturned copy from a mirrored strip shows it.
bool BlitSpriteTurned(SDL_Surface* target, const uint32_t* pixels, int stride, const SDL_Rect& src, const SDL_FRect& dst,
                      double angle, SDL_FPoint centre, uint8_t flip, const uint8_t mod[4], RunBlend blend,
                      bool mirrorSource = false);

}  // namespace engine
