#include "content/templates/characters.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/character_attacks.hpp"
#include "content/templates/interactables.hpp"
#include "content/templates/strengthen_skills.hpp"
#include "content/templates/skill_kits.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/names.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/player/player_movement_controller.hpp"
#include "game/player/player_take_damage.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;
using engine::PixelImage;

// Every frame is drawn on one square canvas so that the standing and the lying poses share a strip.
constexpr int kFrame = 24;
constexpr int kBodyLeft = 2;    // where the grid sits on the canvas
constexpr int kBodyRows = 16;   // rows of an upper-body grid
constexpr int kGroundRow = 22;  // the soles' outline: the row just above the feet pivot
constexpr float kPixelsPerUnit = 16.f;
constexpr engine::Vec2 kFeetPivot{0.5f, 1.f / kFrame};

// What makes one character: its upper body (head, torso, arms, weapon; 16 rows of 20, facing right),
// its colours and where its legs stand.
struct CharacterLook {
    const char* name;
    std::vector<std::string_view> body;
    engine::Palette palette;
    int legLeft, legRight;  // canvas columns of the two legs
    int legLength;          // rows of leg below the body (a robe hides most of them)
    Color trail;            // the speed lines of the dash frames
};

const Color kOutline = Color::Hex(0x1a1c2c);
const Color kSkin = Color::Hex(0xf4c29a);
const Color kEye = Color::Hex(0x29366f);

std::vector<CharacterLook> Looks() {
    return {
        {"Isvel",
         {".................o..", "........oooo....owo.", ".......ohhhhoo..owo.", "......ohhhhhhho.owo.",
          "......ohhhsssso.owo.", "......ohhsssesooowo.", ".....oohhsssssooowo.", "....occoossssoo.owo.",
          "...occcaaaaaaooogggo", "...occaaddaaaasssso.", "..occcaaddaaaaoooto.", "..occcaaaaaaaoo..o..",
          "..occcdaaaaaado.....", "..occcddddddddo.....", "...occcdddddddo.....", "....ooooooooooo....."},
         {{'o', kOutline}, {'s', kSkin}, {'e', kEye}, {'h', Color::Hex(0xffcd75)}, {'c', Color::Hex(0x3b5dc9)},
          {'a', Color::Hex(0xc8d4e8)}, {'d', Color::Hex(0x41a6f6)}, {'w', Color::Hex(0xf0f4ff)},
          {'g', Color::Hex(0xe09a2c)}, {'t', Color::Hex(0x5a3a22)}, {'l', Color::Hex(0x29366f)},
          {'b', Color::Hex(0x333c57)}},
         8, 12, 6, Color::Hex(0x73eff7, 0.8f)},
        {"Kasrin",
         {"....................", ".........oooo.......", "..oo....ohhhho...o..", "..oqo..ohhhhhho.owo.",
          "...oqo.ohhsssso.o.w.", "...oqo.ohsssseoo..w.", "....oqooohssssoo..w.", "....ooccccoosoocc.w.",
          "....occaccccccssow..", "....occaccccccooow..", "....occcaccccco.ow..", "....occccaaaaco.w...",
          "....occcccccccowo...", "....odddddddddoo....", ".....odddddddo......", ".....ooooooooo......"},
         {{'o', kOutline}, {'s', kSkin}, {'e', kEye}, {'h', Color::Hex(0xb13e53)}, {'c', Color::Hex(0xef7d57)},
          {'a', Color::Hex(0xffcd75)}, {'d', Color::Hex(0xa05b2c)}, {'w', Color::Hex(0xd8b07a)},
          {'q', Color::Hex(0x8b5a2b)}, {'l', Color::Hex(0x5d275d)}, {'b', Color::Hex(0x4a2a1a)}},
         9, 12, 6, Color::Hex(0xffcd75, 0.8f)},
        {"Dorran",
         {"...............ooo..", "........oooo..owwwo.", ".......ohhhhooowwwo.", "......ohhhhhhowwwo..",
          "......ohhsssseoto...", "......ohssssssoto...", ".....oobbbbbbboto...", "...ooobbbbbbbboto...",
          "..occccbbbbbbcctoo..", ".occccccbbbbccssso..", ".occaccccccccccsso..", ".occaaaaaaaaaaacto..",
          ".occccccccccccco.t..", ".odddddddddddddo....", "..oddddddddddddo....", "..oooooooooooooo...."},
         {{'o', kOutline}, {'s', Color::Hex(0xe0a67a)}, {'e', kEye}, {'h', Color::Hex(0x5a3a22)},
          {'b', Color::Hex(0xb86f32)}, {'c', Color::Hex(0x8b5a2b)}, {'a', Color::Hex(0xd8b07a)},
          {'d', Color::Hex(0x5a3a22)}, {'w', Color::Hex(0xa7b0c0)}, {'t', Color::Hex(0x6b4226)},
          {'l', Color::Hex(0x3a2a1e)}},
         6, 12, 5, Color::Hex(0xd8b07a, 0.8f)},
        {"Mirel",
         {".........o......ooo.", "........oco....oggo.", ".......occo....oggo.", "......occcco....oo..",
          ".....occcccco...ot..", "...ooaaaaaaaaoo.ot..", ".....ohhssssoo..ot..", ".....ohhssesoo..ot..",
          "......ohssssooooot..", ".....occcccccsssot..", "....occcaccccooot...", "....occccacccco.t...",
          "...occccccaccco.t...", "...odccccccccdo.t...", "..oddddddddddddot...", "..oooooooooooooo...."},
         {{'o', kOutline}, {'s', kSkin}, {'e', kEye}, {'h', Color::Hex(0xe8e0f8)}, {'c', Color::Hex(0x8f4fd6)},
          {'a', Color::Hex(0xffcd75)}, {'d', Color::Hex(0x5d275d)}, {'g', Color::Hex(0x73eff7)},
          {'t', Color::Hex(0x8b5a2b)}, {'l', Color::Hex(0x3b1f4a)}, {'b', Color::Hex(0x3b1f4a)}},
         8, 12, 3, Color::Hex(0xc58cff, 0.8f)},
        {"Tavia",
         {"..................o.", ".........oo......ow.", "........occo....oww.", ".......occcco....w..",
          "......occccccoo..t..", "......occsssseco.t..", "......ocssssssoo.t..", ".....occossssoo..t..",
          "....ocddcooooaaoot..", "....ocdddaaaaassst..", "...occdddaaaaaooot..", "...occddaaaaaao..t..",
          "...ocdddaaaaaao..t..", "....oooaaaaaaao..t..", "......oaaaaaao...t..", "......ooooooooo....."},
         {{'o', kOutline}, {'s', kSkin}, {'e', kEye}, {'c', Color::Hex(0x257179)}, {'d', Color::Hex(0x1f4d2f)},
          {'a', Color::Hex(0x38b764)}, {'w', Color::Hex(0xc8d4e8)}, {'t', Color::Hex(0x8b5a2b)},
          {'l', Color::Hex(0x29366f)}, {'b', Color::Hex(0x4a2a1a)}},
         9, 12, 6, Color::Hex(0xa7f070, 0.8f)},
    };
}

// One leg: trousers with an outline and a boot at the bottom, from the body down `length` rows,
// its foot `lift` rows up (a step) and its column moved by `shift` (a stride).
void PaintLeg(PixelImage& img, const CharacterLook& look, int x, int top, int length, int shift, int lift) {
    Color trousers = look.palette.at('l');
    Color boot = look.palette.at('b');
    int bottom = top + length - 1 - lift;
    for (int y = top; y <= bottom; ++y) {
        bool isBoot = y >= bottom - 1;
        int cx = x + (y > top + 1 ? shift : 0);
        img.Set(cx - 1, y, kOutline);
        img.Set(cx, y, isBoot ? boot : trousers);
        img.Set(cx + 1, y, isBoot ? boot : trousers);
        img.Set(cx + 2, y, kOutline);
    }
    int cx = x + (length > 2 ? shift : 0);
    for (int dx = -1; dx <= 2; ++dx) img.Set(cx + dx, bottom + 1, kOutline);
}

struct Pose {
    int bodyDx = 0, bodyDy = 0;           // the upper body's offset (a breath, a lean)
    int leftShift = 0, leftLift = 0;      // the legs' stride
    int rightShift = 0, rightLift = 0;
};

PixelImage Standing(const CharacterLook& look, const PixelImage& body, const Pose& pose) {
    PixelImage img(kFrame, kFrame);
    // Shorter legs (a robe) put the whole figure lower, so every character stands on the same row.
    int top = kGroundRow - look.legLength;
    int bodyTop = top - kBodyRows;
    PaintLeg(img, look, look.legLeft, top, look.legLength, pose.leftShift, pose.leftLift);
    PaintLeg(img, look, look.legRight, top, look.legLength, pose.rightShift, pose.rightLift);
    img.Draw(body, kBodyLeft + pose.bodyDx, bodyTop + pose.bodyDy);
    return img;
}

PixelImage Tinted(PixelImage img, Color over) {
    for (Color& c : img.pixels)
        if (c.a > 0) c = {c.r + (over.r - c.r) * over.a, c.g + (over.g - c.g) * over.a, c.b + (over.b - c.b) * over.a, c.a};
    return img;
}

// A quarter turn clockwise (the body falls forward, head to the right), resting on the bottom row.
PixelImage Lying(const PixelImage& standing) {
    PixelImage out(kFrame, kFrame);
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) out.Set(kFrame - 1 - y, x, standing.At(x, y));
    // Move it down until it touches the ground.
    int lowest = 0;
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x)
            if (out.At(x, y).a > 0) lowest = y;
    PixelImage grounded(kFrame, kFrame);
    grounded.Draw(out, 0, kFrame - 1 - lowest);
    return grounded;
}

// Speed lines behind the runner (to the left, as the art faces right).
PixelImage WithTrail(PixelImage img, Color trail) {
    const int rows[] = {7, 11, 15};
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x < 4 - (i % 2); ++x) img.Blend(x, rows[i], Color{trail.r, trail.g, trail.b, trail.a * (x + 1) / 4.f});
    return img;
}

struct Frames {
    std::vector<engine::SpriteRef> idle, walk, dash, hit, dead;
};

Frames MakeFrames(const CharacterLook& look) {
    PixelImage body = engine::PixelArt(look.body, look.palette);
    std::vector<PixelImage> idle{Standing(look, body, {}), Standing(look, body, {0, 1})};
    std::vector<PixelImage> walk{
        Standing(look, body, {0, 0, 1, 0, -1, 1}), Standing(look, body, {0, 1, 0, 0, 0, 0}),
        Standing(look, body, {0, 0, -1, 1, 1, 0}), Standing(look, body, {0, 1, 0, 0, 0, 0})};
    PixelImage lean = Standing(look, body, {1, 1, -2, 0, 2, 1});
    std::vector<PixelImage> dash{WithTrail(lean, look.trail), lean};
    std::vector<PixelImage> hit{Tinted(idle[0], Color{1, 0.3f, 0.3f, 0.55f})};
    PixelImage kneel = Standing(look, body, {0, 2, 0, 2, 0, 2});
    Color grey{0.45f, 0.45f, 0.55f, 0.45f};
    std::vector<PixelImage> dead{Tinted(kneel, Color{grey.r, grey.g, grey.b, 0.2f}), Tinted(Lying(idle[0]), grey)};

    std::string base = std::string("character/") + look.name;
    return {engine::MakeSpriteFrames(base + "/idle", idle, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/walk", walk, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/dash", dash, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/hit", hit, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/dead", dead, kPixelsPerUnit, kFeetPivot)};
}

std::shared_ptr<engine::AnimatorController> MakeController(const CharacterLook& look, const Frames& f) {
    auto clip = [&](const char* state, const std::vector<engine::SpriteRef>& frames, float seconds, bool loop) {
        auto c = std::make_shared<engine::AnimationClip>(std::string(look.name) + "_" + state,
                                                        seconds * static_cast<float>(frames.size()), loop);
        c->SpriteFrames("", frames, seconds);
        return c;
    };
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddBool("isMoving");
    c->AddFloat("animMoveSpeedMultiplier", 1.f);
    int idle = c->AddState("Player_Idle", clip("Idle", f.idle, 0.45f, true));
    int walk = c->AddState("Player_Walk", clip("Walk", f.walk, 0.12f, true));
    int dash = c->AddState("Player_Dash", clip("Dash", f.dash, 0.1f, false));
    int hit = c->AddState("Player_GetHit", clip("GetHit", f.hit, 0.2f, false));
    c->AddState("Player_Dead", clip("Dead", f.dead, 0.3f, false));
    c->SetDefaultState(idle);
    // Faster characters walk with quicker steps.
    c->SetSpeedParameter(walk, "animMoveSpeedMultiplier");
    c->AddTransition(idle, walk).When("isMoving");
    c->AddTransition(walk, idle).WhenNot("isMoving");
    for (int from : {dash, hit}) {
        c->AddTransition(from, walk).ExitTime(1.f).When("isMoving");
        c->AddTransition(from, idle).ExitTime(1.f).WhenNot("isMoving");
    }
    return c;
}

engine::GameObject* BuildCharacter(engine::World& w, const CharacterLook& look) {
    const int playerLayer = w.NameToLayer(game::names::kPlayerLayer);
    Frames frames = MakeFrames(look);

    engine::GameObject* root = w.CreateTemplate(look.name);
    root->SetTag(game::names::kPlayerTag);
    root->SetLayer(playerLayer);
    auto* body = root->AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    body->SetMass(4.f);  // heavy enough that a crowd of enemies does not shove the player around
    body->SetFixedRotation(true);
    auto* feet = root->AddComponent<engine::CircleCollider2D>();
    feet->SetRadius(0.3f);
    feet->SetOffset({0, 0.3f});

    engine::GameObject* sprite = w.CreateObject("Sprite", root);
    sprite->SetLayer(playerLayer);
    auto* sr = sprite->AddComponent<engine::SpriteRenderer>();
    sr->sprite = frames.idle.front();
    sr->sortingLayer = engine::RenderSystem::SortingLayer("Default");
    auto* anim = sprite->AddComponent<engine::Animator>();
    anim->SetController(MakeController(look, frames));
    auto* contact = sprite->AddComponent<engine::CircleCollider2D>();
    contact->SetIsTrigger(true);
    contact->SetRadius(0.45f);
    contact->SetOffset({0, 0.6f});
    auto* takeDamage = sprite->AddComponent<game::PlayerTakeDamage>();
    takeDamage->anim = anim;
    takeDamage->playerObject = root;

    engine::GameObject* magnet = w.CreateObject("MagnetArea", root);
    magnet->SetTag(game::names::kExpMagnetTag);
    auto* magnetCircle = magnet->AddComponent<engine::CircleCollider2D>();
    magnetCircle->SetIsTrigger(true);
    magnetCircle->SetRadius(1.5f);

    w.CreateObject("NormalAttack", root);
    w.CreateObject("Skills", root);

    auto* pmc = root->AddComponent<game::PlayerMovementController>();
    pmc->PBS = &game::SharedStats();
    pmc->playerSpriteObject = sprite;
    pmc->playerSpriteRenderer = sr;
    pmc->anim = anim;
    pmc->currentMoveSpeed = 5.f;  // the dash runs at dashSpeedMultiplier times this
    pmc->dashSound = engine::AudioBank::Default().Get("dashSound");
    return root;
}

}  // namespace

std::vector<engine::GameObject*> BuildCharacterTemplates(engine::World& w) {
    std::vector<engine::GameObject*> out;
    for (const CharacterLook& look : Looks()) {
        out.push_back(BuildCharacter(w, look));
        BuildCharacterCombat(w, out.back(), static_cast<int>(out.size()) - 1);
        AddStrengthenSkill(w, out.back());
        AddSkillKit(w, out.back());  // after the attack: the skills keep handles to it
        AddResonateHint(w, out.back());
    }
    return out;
}

}  // namespace content
