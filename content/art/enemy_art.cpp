/*
 * Paints every enemy look as one small pixel image and derives all its animation from that single
 * picture. EnemyLookFrames finds the look's painter in Table; MakeFrames runs it, shifts and
 * squashes the result with Pose, recolours it with Tint, thins it with Fade and registers the
 * walk, hit and death frames as sprites. Shield and arrow go straight from paint to sprite. The
 * finished sprites stay in function-local statics, filled on first request without a lock, so
 * calls must not overlap across threads. A new look needs a painter, a row in Table and its name
 * in EnemyLooks.
 */
#include "content/art/enemy_art.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/render/sprite_art.hpp"

namespace content {
namespace {
using engine::Color;
using engine::PixelImage;

// The 16 pixel wide slime is thus one unit wide, or 1.125 units with the two spare columns Pose
// adds.
constexpr float kPixelsPerUnit = 16.f;
// Has to be at least the largest dy given to Pose. A hovering look rises by 3, which puts its top
// row exactly on row 0; a higher lift would cut it off.
constexpr int kMargin = 3;  // free rows above a look, room for the walk's hop

const Color kOutline = Color::Hex(0x1a1c2c);

// ---- hand-drawn grids (facing left)

PixelImage Slime() {
    // 16 columns by 13 rows, one letter per pixel. MagmaSlime looks these colours up by value, so
    // a colour changed here must change there too.
    return engine::PixelArt(
        {".......oo.......", "......obbo......", ".....obhbbo.....", "....obhlbbbo....", "...obhlbbbbbo...",
         "..obblbbbbbbbo..", "..obwebbbwebbo..", ".obbeebbbeebbbo.", ".obbbbbbbbbbbbo.", "obbbbbmmmbbbbbbo",
         "obbbbbbbbbbbbbbo", ".obddbbbbbbddbo.", "..oooooooooooo.."},
        {{'o', kOutline}, {'b', Color::Hex(0x3b8fe0)}, {'l', Color::Hex(0x8fd3ff)}, {'h', Color::Hex(0xe8f8ff)},
         {'w', Color::Hex(0xf4f4f4)}, {'e', Color::Hex(0x1a1c2c)}, {'m', Color::Hex(0x1f3f7a)},
         {'d', Color::Hex(0x2a5fb0)}});
}

// The large fire slime: the slime's shape in molten colours.
PixelImage MagmaSlime() {
    // Starting from the slime's own picture keeps both shapes in step, and the size stays 16 x 13.
    PixelImage img = Slime();
    for (Color& p : img.pixels) {
        if (p.a <= 0) continue;
        // The match is exact. Outline and eyes have no branch and keep their colours, while the
        // two dark body blues both end up as the same dark red.
        if (p == Color::Hex(0x3b8fe0)) p = Color::Hex(0xd8482c);
        else if (p == Color::Hex(0x8fd3ff)) p = Color::Hex(0xffa040);
        else if (p == Color::Hex(0xe8f8ff)) p = Color::Hex(0xffe890);
        else if (p == Color::Hex(0x2a5fb0) || p == Color::Hex(0x1f3f7a)) p = Color::Hex(0x7a1e1a);
    }
    return img;
}

PixelImage Imp() {
    return engine::PixelArt(
        {"......y.........", ".....yr...y.....", "....yrro.yr.....", "....orrrorro....", "...orrffrrrro...",
         "...orfyyffrro...", "..orfyyyyffro...", "..orwkyywkfro...", "..orfyyyyyfro...", "...orfymmyfo....",
         "....orffffro....", "...oddoooddo....", "..oddo...oddo...", "..oo......oo...."},
        {{'o', Color::Hex(0x3b1218)}, {'r', Color::Hex(0xb13e53)}, {'f', Color::Hex(0xef7d57)},
         {'y', Color::Hex(0xffcd75)}, {'w', Color::Hex(0xfff4e0)}, {'k', kOutline}, {'m', Color::Hex(0x5d1a1a)},
         {'d', Color::Hex(0x5d275d)}});
}

// There is a single wing pose; the bat's movement comes from the bobbing that MakeFrames adds.
PixelImage Bat() {
    return engine::PixelArt(
        {"oo..............oo", "obo....o..o....obo", "obbo...oooo...obbo", "obcbo.occcco.obcbo",
         "obccbocwkwkcocbcbo", "obcccbocccccocccbo", ".obccccocmmcoccbo.", "..obbccoccccoccbo.",
         "...oobboccccobbo..", ".....oo.occo.oo...", "........oo........"},
        {{'o', kOutline}, {'b', Color::Hex(0x3b5dc9)}, {'c', Color::Hex(0xa6e8ff)}, {'w', Color::Hex(0xffffff)},
         {'k', Color::Hex(0x29366f)}, {'m', Color::Hex(0xf4f4f4)}});
}

PixelImage Beetle() {
    return engine::PixelArt(
        {"......ooooooo.....", "....oogsgsgsgoo...", "...ogsgggggggsgo..", ".o.ogghggggggggo..",
         "oyoohhgggggggggo..", "oyyoddddddddddddo.", ".oykdkddddddddddo.", "..odddddddddddddo.",
         "...olo.olo.olo.o..", "..ol..ol..ol..ol.."},
        {{'o', kOutline}, {'g', Color::Hex(0x6b4f2f)}, {'s', Color::Hex(0xd8c8a0)}, {'h', Color::Hex(0xa88a5a)},
         {'y', Color::Hex(0xe8d8a8)}, {'d', Color::Hex(0x3e2c20)}, {'k', Color::Hex(0xff5a4a)},
         {'l', Color::Hex(0x2a1a12)}});
}

// A hooded goblin with a drawn bow held forward.
PixelImage Archer() {
    // Letters 's' and 'g' hold the same green, and 'o' and 'w' the same dark tone, so each part
    // can be recoloured on its own.
    return engine::PixelArt(
        {"......oooo......", ".....ohhhho.....", "....ohhhhhho....", "...oy.ohhhhho...", "..oy..ossshho...",
         "..oy.osewsseo...", ".oy..osssssso...", ".oy.ooottttoo...", "oy.ossottttgo...", "oyaassottttgo...",
         ".oy.ooottttoo...", ".oy..oottttoo...", "..oy..ottttto...", "..oy..odo.odo...", "...oy.odo.odo...",
         "....o.oo...oo..."},
        {{'o', kOutline}, {'h', Color::Hex(0x38704a)}, {'s', Color::Hex(0x8fcf5a)}, {'e', Color::Hex(0xffe060)},
         {'w', Color::Hex(0x1a1c2c)}, {'t', Color::Hex(0x5a3a22)}, {'g', Color::Hex(0x8fcf5a)},
         {'d', Color::Hex(0x2a1a12)}, {'y', Color::Hex(0xc89048)}, {'a', Color::Hex(0xe8e0d0)}});
}

// ---- painted looks

// A violet orb with a crackling crown of sparks.
PixelImage Wisp() {
    PixelImage img(16, 16);
    // The glow goes down first so the orb covers its middle. Its half-transparent rim survives
    // Pose, which copies any pixel with alpha above zero.
    engine::PaintSoftGlow(img, {8, 8}, 8, Color::Hex(0xc58cff, 0.5f));
    engine::PaintCircle(img, {8, 8.5f}, 5.2f, kOutline);
    engine::PaintCircle(img, {8, 8.5f}, 4.4f, Color::Hex(0x7b3fd0));
    engine::PaintCircle(img, {7, 7.5f}, 2.6f, Color::Hex(0xb98cff));
    engine::PaintCircle(img, {6.2f, 6.6f}, 1.f, Color::Hex(0xf4e8ff));
    const int sparks[][2] = {{8, 1}, {2, 4}, {14, 4}, {1, 11}, {15, 11}, {12, 1}, {4, 1}};
    // Each spark is one solid pixel with a fainter one blended in just below it. The lowest sparks
    // sit on row 11, so their tails stay inside the 16 rows.
    for (auto& s : sparks) {
        img.Set(s[0], s[1], Color::Hex(0xffee60));
        img.Blend(s[0], s[1] + 1, Color::Hex(0xffcd75, 0.7f));
    }
    img.Set(5, 9, kOutline);
    img.Set(9, 9, kOutline);
    img.Set(5, 8, Color::Hex(0xffee60));
    img.Set(9, 8, Color::Hex(0xffee60));
    return img;
}

// A hunched brute of stacked boulders with glowing eyes and one heavy fist forward.
PixelImage Brute() {
    PixelImage img(24, 24);
    const Color stone = Color::Hex(0x8b8f9c), dark = Color::Hex(0x565a6a), light = Color::Hex(0xc2c6d0);
    // Paints an outline one pixel larger on every side, then the fill. Blocks therefore overlap in
    // call order, back to front, and a block needs a free pixel around it: the fist at x = 1 has
    // its outline at x = 0.
    auto block = [&](float x, float y, float w, float h, float r, Color c) {
        engine::PaintRoundedRect(img, x - 1, y - 1, w + 2, h + 2, r + 1, kOutline);
        engine::PaintRoundedRect(img, x, y, w, h, r, c);
    };
    // A leg's outline ends at 16 + 7 + 1 = 24, the image height, so the feet reach the bottom row
    // that Pose anchors to the ground.
    block(14, 16, 5, 7, 1.5f, dark);   // back leg
    block(5, 16, 5, 7, 1.5f, dark);    // front leg
    block(6, 6, 15, 13, 4, stone);     // body
    block(8, 1, 9, 8, 3, stone);       // head
    block(1, 10, 6, 8, 2.5f, stone);   // fist
    engine::PaintRoundedRect(img, 9, 8, 9, 3, 1.5f, light);
    engine::PaintRoundedRect(img, 8, 2, 5, 2, 1, light);
    img.Set(10, 5, Color::Hex(0xffb040));
    img.Set(11, 5, Color::Hex(0xffe070));
    img.Set(14, 5, Color::Hex(0xffb040));
    for (int x : {9, 13, 17}) img.Set(x, 14, dark);
    return img;
}

// A broad horned ogre in a dark hide with a spiked club.
PixelImage Ogre() {
    PixelImage img(28, 28);
    const Color hide = Color::Hex(0x6a4a8c), shade = Color::Hex(0x45305e), belly = Color::Hex(0x9a7ab8);
    const Color horn = Color::Hex(0xe8dcc0), club = Color::Hex(0x7a5030);
    // Same scheme as the brute's blocks: outline first, fill second, with later blobs covering
    // earlier ones.
    auto blob = [&](engine::Vec2 c, engine::Vec2 r, Color col) {
        engine::PaintEllipse(img, c, {r.x + 1, r.y + 1}, kOutline);
        engine::PaintEllipse(img, c, r, col);
    };
    // Club first, held forward (to the left), so the arm covers its grip.
    engine::PaintRoundedRect(img, 1, 5, 5, 14, 2, kOutline);
    engine::PaintRoundedRect(img, 2, 6, 3, 12, 1.5f, club);
    // Spikes come in pairs, the right one a row lower than the left: (0, 7) goes with (6, 8).
    for (int y : {7, 10, 13}) {
        img.Set(0, y, horn);
        img.Set(6, y + 1, horn);
    }
    blob({10, 25}, {3, 2.5f}, shade);  // feet
    blob({19, 25}, {3, 2.5f}, shade);
    blob({15, 17}, {9, 8}, hide);      // body
    blob({15, 19}, {5, 4.5f}, belly);
    blob({15, 7}, {5.5f, 5}, hide);    // head
    blob({6, 15}, {3, 3.5f}, hide);    // arm on the club
    // Integer division bends the horns outward halfway up: the left one runs (10, 3), (10, 2), (9,
    // 1), (9, 0). Row 0 is the image's edge, so four steps are the limit.
    for (int i = 0; i < 4; ++i) {      // horns curling up
        img.Set(10 - i / 2, 3 - i, horn);
        img.Set(20 + i / 2, 3 - i, horn);
    }
    // The eyes sit at 12 and 16 while the head is centred on 15; this shift to the left makes the
    // ogre face left.
    img.Set(12, 7, Color::Hex(0xff4040));
    img.Set(16, 7, Color::Hex(0xff4040));
    for (int x = 12; x <= 17; ++x) img.Set(x, 10, kOutline);
    img.Set(13, 9, horn);
    img.Set(16, 9, horn);
    return img;
}

// ---- frame making

// The look on a canvas with room above it, its lowest pixel on the bottom row, moved by (dx, dy)
// and squashed to `squash` of its height (widened by half as much), anchored at the feet.
PixelImage Pose(const PixelImage& look, int dy, float squash = 1.f) {
    // One spare column on each side takes up the widening of a light squash: at 0.88 a 16 pixel
    // look grows to 16.96 columns and fits into 18.
    PixelImage out(look.width + 2, look.height + kMargin);
    // A squash of 0.88 gives sx = 1.06. It must stay above zero, as the row below is divided by
    // it.
    const float sy = squash, sx = 1.f + (1.f - squash) * 0.5f;
    const float cx = look.width / 2.f;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Source pixel for this output pixel (nearest neighbour, bottom-anchored).
            const float fromBottom = (out.height - 1 - y - dy) / sy;
            // Rows are counted up from the feet, then turned back into image rows. For the 13 row
            // slime at 0.88, output row 4 is 11 above the bottom, 11 / 0.88 = 12.5, so it reads
            // row 0. Row 3 gives -1, above the picture, so At has to answer coordinates outside
            // the image with a transparent colour.
            const int srcY = look.height - 1 - static_cast<int>(std::floor(fromBottom));
            // The -1 skips the spare column and the 0.5 samples at the pixel's middle. Without a
            // squash this comes down to x - 1.
            const int srcX = static_cast<int>(std::floor((x - 1 - cx + 0.5f) / sx + cx));
            // These are the rows under a lifted look; with dy = 1 the bottom row gives -1 and
            // stays empty.
            if (fromBottom < 0) continue;
            const Color c = look.At(srcX, srcY);
            if (c.a > 0) out.Set(x, y, c);
        }
    }
    return out;
}

// The alpha of `over` is the strength of the tint, not an opacity. A channel of 0.2 under white at
// 0.7 becomes 0.2 + 0.8 * 0.7 = 0.76, and the pixel's own alpha is kept.
PixelImage Tint(PixelImage img, Color over) {
    for (Color& p : img.pixels) {
        if (p.a <= 0) continue;
        p = Color{p.r + (over.r - p.r) * over.a, p.g + (over.g - p.g) * over.a, p.b + (over.b - p.b) * over.a, p.a};
    }
    return img;
}

// Scaling the alpha rather than setting it keeps soft edges in proportion: the wisp's 0.5 glow at
// 0.8 becomes 0.4.
PixelImage Fade(PixelImage img, float alpha) {
    for (Color& p : img.pixels) p.a *= alpha;
    return img;
}

using Painter = PixelImage (*)();

struct LookEntry {
    Painter paint;
    bool hovers;  // bats and wisps bob in the air instead of squashing on the ground
};

// The keys must match the names in EnemyLooks, and "Slime" has to stay because unknown names fall
// back to it.
const std::unordered_map<std::string, LookEntry>& Table() {
    static const std::unordered_map<std::string, LookEntry> table = {
        {"Slime", {Slime, false}}, {"Imp", {Imp, false}},   {"Bat", {Bat, true}},   {"Beetle", {Beetle, false}},
        {"Wisp", {Wisp, true}},    {"Brute", {Brute, false}}, {"Ogre", {Ogre, false}},
        {"Archer", {Archer, false}},  {"MagmaSlime", {MagmaSlime, false}},
    };
    return table;
}

// The painter runs once and all ten frames are posed from its picture, so they share one canvas
// size and do not jump when the animation changes.
EnemyFrames MakeFrames(const std::string& name, const LookEntry& entry) {
    const PixelImage look = entry.paint();
    std::vector<PixelImage> walk;
    // Hovering looks swing between 1 and 3 pixels above the ground and never touch it. The others
    // stand, hop one pixel, land and squash to 0.88.
    if (entry.hovers) walk = {Pose(look, 2), Pose(look, 3), Pose(look, 2), Pose(look, 1)};
    else walk = {Pose(look, 0), Pose(look, 1), Pose(look, 0), Pose(look, 0, 0.88f)};
    // First a strong white flash with a slight flinch, then a weaker red one at full height.
    std::vector<PixelImage> hit{Tint(Pose(look, 0, 0.92f), Color{1, 1, 1, 0.7f}), Tint(Pose(look, 0), Color{1, 0.3f, 0.3f, 0.35f})};
    const Color ash{0.35f, 0.3f, 0.4f, 0.5f};
    // Each frame is lower than the last, and from the second on fainter too. With dy = 0 a
    // hovering look drops to the ground here. The last frame still has 0.3 of its opacity, so the
    // sprite does not vanish by itself.
    std::vector<PixelImage> death{Tint(Pose(look, 0, 0.9f), Color{1, 0.35f, 0.35f, 0.5f}),
                                  Fade(Tint(Pose(look, 0, 0.7f), ash), 0.8f),
                                  Fade(Tint(Pose(look, 0, 0.45f), ash), 0.55f),
                                  Fade(Tint(Pose(look, 0, 0.2f), ash), 0.3f)};
    const std::string base = "enemy/" + name;
    // Bottom middle, matching Pose, which keeps the feet on the lowest row at any squash.
    const engine::Vec2 feet{0.5f, 0.f};
    return {engine::MakeSpriteFrames(base + "/walk", walk, kPixelsPerUnit, feet),
            engine::MakeSpriteFrames(base + "/hit", hit, kPixelsPerUnit, feet),
            engine::MakeSpriteFrames(base + "/death", death, kPixelsPerUnit, feet)};
}

// A round shield with a steel rim; each step down adds cracks.
PixelImage Shield(int cracks) {
    // The damage step `cracks` counts groups of four pixels, not single cracks: 1 draws the first
    // four of the list, 3 draws the whole list.
    PixelImage img(12, 14);
    engine::PaintEllipse(img, {6, 7}, {5.6f, 6.6f}, kOutline);
    engine::PaintEllipse(img, {6, 7}, {4.8f, 5.8f}, Color::Hex(0xa0a8b8));
    engine::PaintEllipse(img, {6, 7}, {3.6f, 4.6f}, Color::Hex(0x3b5dc9));
    engine::PaintCircle(img, {6, 7}, 1.4f, Color::Hex(0xffcd75));
    img.Set(4, 4, Color::Hex(0x8fb0ff));
    img.Set(4, 5, Color::Hex(0x8fb0ff));
    const int crack[][2] = {{8, 2}, {8, 3}, {7, 4}, {8, 5}, {3, 9}, {4, 10}, {3, 11}, {9, 9}, {10, 10}, {8, 11}};
    // The limit of 10 is the length of the list and must change with it; three steps would
    // otherwise ask for 12 entries.
    for (int i = 0; i < cracks * 4 && i < 10; ++i) img.Set(crack[i][0], crack[i][1], kOutline);
    return img;
}

}  // namespace

// Built on the first call in the order whole, cracked, nearly broken, so the index is the damage
// step. Callers get a copy and cannot alter the stored list.
std::vector<engine::SpriteRef> EnemyShieldSprites() {
    static std::vector<engine::SpriteRef> sprites;
    if (sprites.empty())
        sprites = {engine::MakeSprite("enemy/shield/max", Shield(0), kPixelsPerUnit),
                   engine::MakeSprite("enemy/shield/mid", Shield(1), kPixelsPerUnit),
                   engine::MakeSprite("enemy/shield/min", Shield(3), kPixelsPerUnit)};
    return sprites;
}

std::vector<engine::SpriteRef> EnemyArrowFrames() {
    // Points along -x: the head on the left.
    PixelImage arrow = engine::PixelArt({"..o.......oo", ".owooooooyyo", "owwwttttttyy", ".owooooooyyo", "..o.......oo"},
                                        {{'o', kOutline}, {'w', Color::Hex(0xe8e8f0)}, {'t', Color::Hex(0x8a5a32)},
                                         {'y', Color::Hex(0xd84a4a)}});
    // Kept for the whole run, so later calls hand out the same three sprites.
    static std::vector<engine::SpriteRef> frames;
    if (frames.empty())
        frames = engine::MakeSpriteFrames("enemy/arrow", {arrow, Fade(arrow, 0.6f), Fade(arrow, 0.25f)}, kPixelsPerUnit);
    return frames;
}

// Written by hand beside Table because an unordered_map has no dependable order; a look added to
// one has to be added to the other.
const std::vector<std::string>& EnemyLooks() {
    static const std::vector<std::string> names = {"Slime", "Imp", "Bat", "Beetle", "Wisp", "Brute", "Ogre", "Archer", "MagmaSlime"};
    return names;
}

// Frames are made when a look is first asked for and then kept under its name.
EnemyFrames EnemyLookFrames(const std::string& look) {
    static std::unordered_map<std::string, EnemyFrames> made;
    auto it = Table().find(look);
    if (it == Table().end()) {
        engine::log::Warning("Unknown enemy look \"" + look + "\"; drawn as a slime");
        // This ends after one step only because Table has "Slime"; without that row it would call
        // itself forever. The unknown name is not stored, so each request for it warns again.
        return EnemyLookFrames("Slime");
    }
    auto done = made.find(look);
    if (done != made.end()) return done->second;
    return made[look] = MakeFrames(look, it->second);
}

}  // namespace content
