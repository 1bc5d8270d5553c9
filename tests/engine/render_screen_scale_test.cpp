// The screen-scaled copies: sprites drawn from a copy of their strip made at their on-screen size
// (as textures, or as runs drawn straight into the headless frame) must show what scaling them shows,
// follow a zoom, never pile up copies for a size that changes every frame, and stay within the budget.
#include <array>
#include <vector>

#include "engine/render/sprite_runs.hpp"
#include "harness/allocation_count.hpp"
#include "render_test_scene.hpp"

namespace {

using engine::Color;
using engine::RenderSystem;
using engine::SpriteVariant;
using rendertest::Near;
using rendertest::RenderScene;
using rendertest::Str;

const Color kRed = Color::Hex(0xff0000), kBlue = Color::Hex(0x0000ff);

std::vector<Color> Pixels(RenderScene& s) {
    std::vector<Color> px;
    px.reserve(160 * 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) px.push_back(s.rs->ReadPixel(x, y));
    return px;
}

// A crowd in every kind of unrotated placement and look, with parts hanging off every edge.
void Crowd(RenderScene& s) {
    engine::PixelImage art(9, 7, Color::Clear());
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            if ((x + 2 * y) % 5 != 0)
                art.Set(x, y, Color{x / 8.f, y / 6.f, (x * y % 4) / 3.f, x < 2 ? 0.4f : (y == 6 ? 0.75f : 1.f)});
    auto frames = engine::MakeSpriteFrames("scaled/strip", {art, engine::FlipHorizontal(art), engine::PixelImage(5, 3, kBlue)},
                                           10.f, {0.3f, 0.2f});
    auto ground = engine::MakeSprite("scaled/ground", engine::PixelImage(8, 8, Color::Hex(0x336633)), 10.f);
    int n = 0;
    for (float y = -7.f; y <= 7.f; y += 1.7f)
        for (float x = -9.f; x <= 9.f; x += 1.9f, ++n) {
            auto* r = s.Add("S" + std::to_string(n), n % 7 == 0 ? ground : frames[size_t(n % 3)], {x, y, 0});
            r->sortingOrder = n % 7 == 0 ? -1 : 0;
            r->flipX = n % 2 == 1;
            r->transform().SetRotation({0.f, n % 3 == 1});
            if (n % 4 == 3) r->transform().SetLocalScale({2.f, 1.5f, 1});
            if (n % 5 == 1) r->color = {1.f, 0.6f, 0.3f, 1.f};
            if (n % 5 == 2) r->color.a = 0.45f;
            if (n % 6 == 3) r->material = {Color::White(), false, SpriteVariant::WhiteSilhouette};
            if (n % 6 == 4) r->material = {Color{0.5f, 1.f, 1.f, 1.f}, true, SpriteVariant::Normal};
            if (n % 9 == 5) r->material.variant = SpriteVariant::Greyscale;
        }
}

struct Way {
    const char* name;
    bool copies, direct;
};
const Way kWays[] = {{"scaled by the renderer", false, false}, {"copied from textures", true, false}, {"drawn as runs", true, true}};

// At each zoom, whole or not, the three ways show the same frame once the copies are made: the copies
// are cut to the renderer's whole-pixel sizes and pick its pixels.
TEST(ScreenScaledCopies, ShowWhatScalingShowsAtEveryZoom) {
    for (float orthographicSize : {6.f, 3.f, 2.f, 6.f / 1.3f}) {  // scales 1, 2, 3 and 1.3
        SCOPED_TRACE("orthographic size " + std::to_string(orthographicSize));
        RenderScene s;
        ASSERT_TRUE(s.rs->screenScaledCopies) << "on by default for the software renderer";
        s.rs->camera().orthographicSize = orthographicSize;
        Crowd(s);
        std::vector<Color> frames[3];
        for (int w = 0; w < 3; ++w) {
            s.rs->screenScaledCopies = kWays[w].copies;
            s.rs->directFrameCopies = kWays[w].direct;
            for (int i = 0; i < engine::kScreenScaleStreak + 1; ++i) s.Frame();
            frames[w] = Pixels(s);
        }
        EXPECT_GT(engine::ScreenScaledSpriteStats().copies, 4u);
        for (int w = 1; w < 3; ++w) {
            SCOPED_TRACE(kWays[w].name);
            int differing = 0, firstX = -1, firstY = -1;
            for (size_t i = 0; i < frames[0].size(); ++i)
                // Blending rounds differently from the renderer's, a step or two per channel.
                if (!Near(frames[0][i], frames[w][i], 2.5f / 255.f) && differing++ == 0)
                    firstX = int(i % 160), firstY = int(i / 160);
            EXPECT_EQ(differing, 0)
                << "first at (" << firstX << ", " << firstY << ")" << (firstX >= 0 ? Str(frames[0][size_t(firstY * 160 + firstX)]) + " vs " + Str(frames[w][size_t(firstY * 160 + firstX)]) : "");
        }
    }
}

// The size on screen: where the right edge of a 2-unit square lands.
bool CoversRightEdge(RenderScene& s, float halfWidth) {
    // Within a pixel or two: a copy's corner is cut to whole pixels.
    return Near(s.At({halfWidth - 0.15f, 0}), kRed) && Near(s.At({halfWidth + 0.15f, 0}), Color::Black());
}

TEST(ScreenScaledCopies, AZoomMakesNewCopiesAndTheOldOnesAreLetGo) {
    RenderScene s;
    s.Add("Square", RenderScene::Solid("scaled/zoom", kRed), {0, 0, 0});
    s.rs->camera().orthographicSize = 3.f;  // scale 2
    for (int i = 0; i < 5; ++i) s.Frame();
    ASSERT_EQ(engine::ScreenScaledSpriteStats().copies, 1u);
    EXPECT_TRUE(CoversRightEdge(s, 1.f));

    s.rs->camera().orthographicSize = 2.f;  // scale 3: drawn right at once, from the new copy soon after
    s.Frame();
    EXPECT_TRUE(CoversRightEdge(s, 1.f));
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_TRUE(CoversRightEdge(s, 1.f));
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 2u);
    for (uint64_t i = 0; i < engine::kScreenScaleIdleFrames + 100; ++i) s.Frame();
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 1u) << "the copy at scale 2 is let go";
    EXPECT_TRUE(CoversRightEdge(s, 1.f));
}

// A copy let go keeps the room of its runs: zoomed back to a scale whose copy went idle, the sprite's
// copy is made again in that room, drawn right, without allocating.
TEST(ScreenScaledCopies, ACopyLetGoIsMadeAgainInItsRoomWithoutAllocating) {
    RenderScene s;
    s.Add("Square", RenderScene::Solid("scaled/room", kRed), {0, 0, 0});
    s.rs->camera().orthographicSize = 3.f;  // scale 2
    for (int i = 0; i < 5; ++i) s.Frame();
    s.rs->camera().orthographicSize = 2.f;  // scale 3
    for (uint64_t i = 0; i < engine::kScreenScaleIdleFrames + 100; ++i) s.Frame();
    ASSERT_EQ(engine::ScreenScaledSpriteStats().copies, 1u) << "the copy at scale 2 is let go";
    s.rs->camera().orthographicSize = 3.f;
    const long long before = test::AllocationCount();
    for (int i = 0; i < 5; ++i) s.Frame();
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 2u) << "made again";
    EXPECT_TRUE(CoversRightEdge(s, 1.f));
}

// 8 x 8 art of `colour` with every third pixel clear (so its runs break up), opaque where `solid`
// says and half-transparent elsewhere.
template <class Solid>
engine::PixelImage SievedArt(Color colour, Solid solid) {
    engine::PixelImage art(8, 8, Color::Clear());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 3 != 0) art.Set(x, y, Color{colour.r, colour.g, colour.b, solid(x, y) ? 1.f : 0.5f});
    return art;
}

// A strip every kind of enemy wears (a shield) is drawn at each kind's size, facing either way, in its
// own look and in the hit flash's: twenty copies of one strip, all in use at once on a crowded field.
// Each is made once; going round them all again makes none and allocates nothing.
TEST(ScreenScaledCopies, EveryScaleFacingAndLookOfACrowdsStripIsKeptAtOnce) {
    RenderScene s;
    const engine::PixelImage art = SievedArt(Color{1.f, 0.f, 0.f}, [](int x, int) { return x < 4; });
    auto* r = s.Add("Shield", engine::MakeSprite("scaled/shield", art, 10.f), {0, 0, 0});
    auto goRound = [&] {
        for (const float scale : {0.8f, 1.f, 1.5f, 1.6f, 2.f})  // the enemies' sizes
            for (const bool flip : {false, true})
                for (const SpriteVariant look : {SpriteVariant::Normal, SpriteVariant::WhiteSilhouette}) {
                    r->transform().SetLocalScale({scale, scale, 1});
                    r->flipX = flip;
                    r->material.variant = look;
                    for (int i = 0; i < engine::kScreenScaleStreak + 1; ++i) s.Frame();
                }
    };
    goRound();
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 20u);
    const long long before = test::AllocationCount();
    goRound();
    EXPECT_EQ(test::AllocationCount() - before, 0);
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 20u);
    // The last is the flash at twice the size: each opaque pixel of the art four white ones.
    int opaque = 0, white = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) opaque += art.At(x, y).a == 1.f;
    for (const Color& c : Pixels(s)) white += Near(c, Color::White(), 0.01f);
    EXPECT_EQ(white, 4 * opaque);
}

// A fight meets a strip's sizes and facings one by one over its first half minute (a kind's hit flash
// facing left, first seen long after the fight began). Each new copy costs only its own lists: the
// strip's first copy took the room for all its places, so no later one grows them.
TEST(ScreenScaledCopies, CopiesMetOneByOneEachCostOnlyTheirOwnRoom) {
    RenderScene s;
    const engine::PixelImage art = SievedArt(Color{0.f, 0.f, 1.f}, [](int, int y) { return y < 4; });
    auto* r = s.Add("Kind", engine::MakeSprite("scaled/one_by_one", art, 10.f), {0, 0, 0});
    std::vector<long long> costs;
    // Largest first, so drawing a size before its copy is made never needs more scratch than before.
    for (int k = 0; k < 12; ++k)
        for (const bool flip : {false, true}) {
            const float scale = 2.f - 0.1f * float(k);
            r->transform().SetLocalScale({scale, scale, 1});
            r->flipX = flip;
            const size_t copies = engine::ScreenScaledSpriteStats().copies;
            const long long before = test::AllocationCount();
            for (int i = 0; i < engine::kScreenScaleStreak + 1; ++i) s.Frame();
            costs.push_back(test::AllocationCount() - before);
            ASSERT_EQ(engine::ScreenScaledSpriteStats().copies, copies + 1) << "scale " << scale << (flip ? ", mirrored" : "");
        }
    // The first of each facing costs more: the strip's first copy takes the room for its places, and
    // its first mirrored draw makes the mirrored strip.
    for (size_t i = 3; i < costs.size(); ++i) EXPECT_EQ(costs[i], costs[2]) << "copy " << i;
}

// A sprite whose scale tweens every frame is drawn at its size each frame, from no copy; once it rests
// a copy is made.
TEST(ScreenScaledCopies, ASizeThatChangesEveryFrameMakesNoCopies) {
    RenderScene s;
    auto* r = s.Add("Growing", RenderScene::Solid("scaled/tween", kRed), {0, 0, 0});
    for (int i = 0; i < 40; ++i) {
        const float k = 1.f + 0.05f * float(i);
        r->transform().SetLocalScale({k, k, 1});
        s.Frame();
        EXPECT_TRUE(CoversRightEdge(s, k)) << "frame " << i;
    }
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 0u);
    for (int i = 0; i < engine::kScreenScaleStreak; ++i) s.Frame();
    EXPECT_EQ(engine::ScreenScaledSpriteStats().copies, 1u);
    EXPECT_TRUE(CoversRightEdge(s, 2.95f));
}

// Over the budget the least recently drawn copies go first; what is drawn stays right.
TEST(ScreenScaledCopies, TheBudgetLetsTheOldestCopiesGo) {
    RenderScene s;
    s.rs->camera().orthographicSize = 2.f;  // scale 3: a 20-pixel square is 60 x 60, about 15 kB
    engine::SetScreenScaleBudget(64 * 1024);  // four of them
    const Color colours[] = {kRed, kBlue, Color::Hex(0x00ff00), Color::Hex(0xffff00), Color::Hex(0x00ffff)};
    std::vector<engine::SpriteRenderer*> squares;
    for (int i = 0; i < 5; ++i) {
        squares.push_back(s.Add("Square", RenderScene::Solid("scaled/budget" + std::to_string(i), colours[i]), {0, 0, 0}));
        squares.back()->SetEnabled(false);
    }
    for (int i = 0; i < 5; ++i) {
        squares[size_t(i)]->SetEnabled(true);
        for (int f = 0; f < 4; ++f) s.Frame();
        EXPECT_TRUE(Near(s.At({0, 0}), colours[i])) << i;
        squares[size_t(i)]->SetEnabled(false);
    }
    const engine::ScreenScaleStats full = engine::ScreenScaledSpriteStats();
    squares[0]->SetEnabled(true);
    s.Frame();
    EXPECT_TRUE(Near(s.At({0, 0}), kRed)) << "the first copy went; the square is scaled until it is made again";
    engine::SetScreenScaleBudget(size_t(96) << 20);
    EXPECT_EQ(full.copies, 4u);
    EXPECT_LE(full.bytes, 64u * 1024u);
}

// Turned sprites (arrows, slashes, the beam), the upside-down ones and those whose scale has no copy
// yet are drawn straight into a headless frame too: the same pixels as the renderer's turned copy, at
// every angle, pivot, mirror, scale and look, hanging off every edge. Where a pixel centre lies almost
// exactly on the turned rect's edge the two may round to neighbouring pixels; nothing else differs.
TEST(ScreenScaledCopies, TurnedSpritesDrawnStraightShowTheTurnedCopy) {
    RenderScene s;
    const Color background = Color::Hex(0x404060);  // blended over, and even, so a pixel's neighbours compare
    s.rs->camera().background = background;
    s.rs->camera().orthographicSize = 3.f;  // twice the size: the sprites' insides outweigh their edges
    engine::PixelImage art(11, 5, Color::Clear());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 11; ++x)
            if ((x * 3 + y) % 7 != 0)
                art.Set(x, y, Color{x / 10.f, y / 4.f, (x + y) % 2 * 1.f, x < 3 ? 0.5f : (y == 4 ? 0.8f : 1.f)});
    auto frames = engine::MakeSpriteFrames("turned/strip", {art, engine::PixelImage(6, 9, kBlue)}, 10.f, {0.2f, 0.6f});
    auto solid = engine::MakeSprite("turned/solid", engine::PixelImage(7, 4, Color::Hex(0x80c040)), 10.f);
    int n = 0;
    for (float y = -3.2f; y <= 3.2f; y += 1.3f)
        for (float x = -4.2f; x <= 4.2f; x += 1.4f, ++n) {
            auto* r = s.Add("T" + std::to_string(n), n % 5 == 0 ? solid : frames[size_t(n % 2)], {x, y, 0});
            // Now and then none, or an exact quarter, half or three-quarter turn (a plain turn of the pixels).
            const float angle = n % 8 == 0 ? 0.f : (n % 8 == 4 ? 90.f * float(n / 8 % 3 + 1) : -170.f + 37.3f * float(n));
            r->transform().SetRotation(engine::Rotation{angle, false});
            r->transform().SetLocalScale({0.6f + 0.31f * float(n % 5), 0.8f + 0.27f * float(n % 4), 1});
            r->flipX = n % 3 == 1;
            r->flipY = n % 4 == 2;
            if (n % 5 == 1) r->color = {1.f, 0.6f, 0.3f, 1.f};
            if (n % 5 == 2) r->color.a = 0.45f;
            if (n % 6 == 3) r->material = {Color::White(), false, SpriteVariant::WhiteSilhouette};
            if (n % 6 == 4) r->material = {Color{0.5f, 1.f, 1.f, 1.f}, true, SpriteVariant::Normal};
            if (n % 7 == 5) r->material.variant = SpriteVariant::Greyscale;
        }
    std::vector<Color> frame[2];
    for (int direct = 0; direct < 2; ++direct) {
        s.rs->directFrameCopies = direct == 1;
        s.Frame();
        frame[direct] = Pixels(s);
    }
    // Few pixels differ, and only next to the background: on an edge of a sprite or of a hole in it.
    auto same = [](Color a, Color b) { return Near(a, b, 2.5f / 255.f); };
    int covered = 0, differing = 0, unexplained = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const size_t i = size_t(y * 160 + x);
            covered += !Near(frame[0][i], background, 0.f);
            if (same(frame[0][i], frame[1][i])) continue;
            ++differing;
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (x + dx >= 0 && x + dx < 160 && y + dy >= 0 && y + dy < 120)
                        for (const auto& f : frame) edge = edge || Near(f[size_t((y + dy) * 160 + x + dx)], background, 0.f);
            if (!edge && unexplained++ == 0)
                ADD_FAILURE() << "at (" << x << ", " << y << ") " << Str(frame[1][i]) << " where the turned copy shows "
                              << Str(frame[0][i]);
        }
    EXPECT_GT(covered, 160 * 120 / 4);
    EXPECT_EQ(unexplained, 0);
    EXPECT_LE(differing, covered / 40) << differing << " of " << covered << " differ";
}

// Runs drawn straight into a frame: clipped at every edge, opaque pixels copied, translucent ones
// blended (the four-at-a-time path and the single-pixel tail agree), colour modulated and added.
TEST(SpriteRuns, BlendClipAndModulateLikeTheFormulas) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(target, nullptr);
    auto fill = [&](uint32_t c) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) static_cast<uint32_t*>(target->pixels)[y * (target->pitch / 4) + x] = c;
    };
    auto at = [&](int x, int y) { return static_cast<uint32_t*>(target->pixels)[y * (target->pitch / 4) + x]; };
    // One row: a hole, three opaque, seven translucent (alpha 128), a hole, one opaque.
    std::vector<uint32_t> px{0x00ffffff, 0xff102030, 0xff102030, 0xff102030};
    for (int i = 0; i < 7; ++i) px.push_back(0x80ff8000);
    px.push_back(0x00000000);
    px.push_back(0xff0000ff);
    engine::SpriteRuns runs;
    runs.Build(13, 1, px);
    ASSERT_EQ(runs.runs.size(), 3u);
    EXPECT_TRUE(runs.runs[0].opaque);
    EXPECT_FALSE(runs.runs[1].opaque);
    EXPECT_EQ(runs.runs[1].length, 7);

    const uint8_t plain[4] = {255, 255, 255, 255};
    fill(0xff404040);
    engine::BlitSpriteRuns(target, runs, 1, 1, plain, engine::RunBlend::Blend);
    EXPECT_EQ(at(1, 1), 0xff404040u) << "holes leave the frame alone";
    EXPECT_EQ(at(2, 1), 0xff102030u);
    // 255 * 128 / 255 + 64 * 127 / 255, rounded: (255 * 128 + 64 * 127) / 255 = 159.9 -> 160; 0 -> 32.
    for (int x = 5; x < 12; ++x) EXPECT_EQ(at(x, 1), 0xffa06020u) << "pixel " << x;
    EXPECT_EQ(at(12, 1), 0xff404040u);
    EXPECT_EQ(at(13, 1), 0xff0000ffu);
    EXPECT_EQ(at(2, 0), 0xff404040u) << "other rows untouched";

    const uint8_t halfRed[4] = {255, 0, 0, 128};
    fill(0xff000000);
    engine::BlitSpriteRuns(target, runs, 0, 0, halfRed, engine::RunBlend::Add);
    EXPECT_EQ(at(1, 0), 0xff080000u) << "0x10 * 128 / 255 added";
    EXPECT_EQ(at(4, 0), 0xff400000u) << "0xff * (128 * 128 / 255) / 255 added";

    struct Clip {
        int x, y;
        int firstX;  // the first target column the opaque run covers, -1: nothing drawn
    };
    for (const Clip& c : {Clip{-2, 0, 0}, Clip{-14, 0, -1}, Clip{10, 3, 11}, Clip{16, 0, -1}, Clip{0, 4, -1}, Clip{0, -1, -1}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        fill(0xff404040);
        engine::BlitSpriteRuns(target, runs, c.x, c.y, plain, engine::RunBlend::Blend);
        int changed = 0, first = -1;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x)
                if (at(x, y) != 0xff404040u && changed++ == 0) first = x;
        EXPECT_EQ(first, c.firstX);
        if (c.firstX >= 0) {
            EXPECT_EQ(at(c.firstX, std::max(c.y, 0)), 0xff102030u);
        }
    }
    SDL_FreeSurface(target);
}

// The runs of a copy made at a size never made before (a new place's first copy) take their room at
// once, not in doublings as they are found, and are the runs found into room that was already there.
TEST(SpriteRuns, AFirstBuildGrowsEachListOnceToWhatItNeeds) {
    std::vector<uint32_t> px(64 * 48);
    for (size_t i = 0; i < px.size(); ++i) {
        const int kind = int(i * 7 % 11);  // holes, opaque and translucent pixels, some stretches alike
        px[i] = kind < 3 ? 0u : kind < 6 ? 0xff336699u : kind < 9 ? 0x80ff8000u + uint32_t(i % 5) : 0x59000000u;
    }
    engine::SpriteRuns roomy;
    roomy.runs.reserve(px.size());
    roomy.rowRuns.reserve(49);
    roomy.Build(64, 48, px);
    ASSERT_GT(roomy.runs.size(), 500u);
    engine::SpriteRuns fresh;
    std::vector<uint32_t> pixels = px;
    const long long before = test::AllocationCount();
    fresh.Build(64, 48, std::move(pixels));
    EXPECT_EQ(test::AllocationCount() - before, 2) << "the runs and the rows' starts, once each";
    ASSERT_EQ(fresh.runs.size(), roomy.runs.size());
    for (size_t i = 0; i < fresh.runs.size(); ++i) {
        const auto &a = fresh.runs[i], &b = roomy.runs[i];
        EXPECT_TRUE(a.x == b.x && a.length == b.length && a.opaque == b.opaque && a.uniform == b.uniform) << "run " << i;
    }
    EXPECT_EQ(fresh.rowRuns, roomy.rowRuns);
}

// A stretch of one translucent colour (a shadow's inside) is a run of its own, blended as one colour:
// over a varied frame, with and without modulation, it shows what the software renderer's own blend of
// the same pixels shows, as do the mixed runs around it.
TEST(SpriteRuns, UniformStretchesBlendLikeTheRenderer) {
    std::vector<uint32_t> px;
    for (int i = 0; i < 5; ++i) px.push_back(0x60102030u + uint32_t(i) * 0x01040404u);  // mixed
    px.insert(px.end(), 21, 0x59000000u);                                                // a shadow's inside
    px.push_back(0xff2080c0u);
    px.insert(px.end(), 9, 0xa0ff8040u);
    px.insert(px.end(), 3, 0x30ffffffu);  // too short to be its own
    const int w = int(px.size());
    engine::SpriteRuns runs;
    runs.Build(w, 1, px);
    int uniform = 0;
    for (const auto& r : runs.runs) uniform += r.uniform;
    EXPECT_EQ(uniform, 2);

    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, w, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(source && ours && theirs);
    std::copy(px.begin(), px.end(), static_cast<uint32_t*>(source->pixels));
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    for (const auto& mod : {std::array<uint8_t, 4>{255, 255, 255, 255}, std::array<uint8_t, 4>{200, 120, 255, 170}}) {
        SCOPED_TRACE("alpha " + std::to_string(mod[3]));
        for (int x = 0; x < w; ++x)
            static_cast<uint32_t*>(ours->pixels)[x] = static_cast<uint32_t*>(theirs->pixels)[x] =
                0xff000000u | uint32_t(x * 7 % 256) << 16 | uint32_t(255 - x * 5 % 256) << 8 | uint32_t(x * 13 % 256);
        engine::BlitSpriteRuns(ours, runs, 0, 0, mod.data(), engine::RunBlend::Blend);
        SDL_SetSurfaceColorMod(source, mod[0], mod[1], mod[2]);
        SDL_SetSurfaceAlphaMod(source, mod[3]);
        SDL_BlitSurface(source, nullptr, theirs, nullptr);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = static_cast<uint32_t*>(ours->pixels)[x], b = static_cast<uint32_t*>(theirs->pixels)[x];
            // The renderer's blend rounds differently: up to three steps apart over bright pixels.
            for (int shift : {0, 8, 16})
                EXPECT_NEAR(int((a >> shift) & 255), int((b >> shift) & 255), 3) << "pixel " << x << " shift " << shift;
        }
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

}  // namespace
