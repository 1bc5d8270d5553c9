#include "content/templates/characters.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/templates/character_attacks.hpp"
#include "content/templates/character_roster.hpp"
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
constexpr int kBodyRows = CharacterLook::kBodyRows;  // rows of an upper-body grid
constexpr int kGroundRow = 22;  // the soles' outline: the row just above the feet pivot
constexpr float kPixelsPerUnit = 16.f;
// Rows count downward but the pivot is measured from the bottom edge, so 1/24 is the line between
// rows 22 and 23, directly under the soles. At 16 pixels per unit the canvas is 1.5 units square.
constexpr engine::Vec2 kFeetPivot{0.5f, 1.f / kFrame};

// One leg: trousers with an outline and a boot at the bottom, from the body down `length` rows,
// its foot `lift` rows up (a step) and its column moved by `shift` (a stride).
void PaintLeg(PixelImage& img, const CharacterLook& look, int x, int top, int length, int shift, int lift) {
    // The roster's reader makes sure the palette holds these three.
    Color outline = look.palette.at('o');
    Color trousers = look.palette.at('l');
    Color boot = look.palette.at('b');
    int bottom = top + length - 1 - lift;
    for (int y = top; y <= bottom; ++y) {
        bool isBoot = y >= bottom - 1;
        int cx = x + (y > top + 1 ? shift : 0);
        img.Set(cx - 1, y, outline);
        img.Set(cx, y, isBoot ? boot : trousers);
        img.Set(cx + 1, y, isBoot ? boot : trousers);
        img.Set(cx + 2, y, outline);
    }
    int cx = x + (length > 2 ? shift : 0);
    for (int dx = -1; dx <= 2; ++dx) img.Set(cx + dx, bottom + 1, outline);
}

// Offsets are canvas pixels, positive to the right and downward, except the lifts, which count
// upward. The brace lists in MakeFrames rely on this field order: body, left leg, right leg.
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
    // Drawn after the legs, so a body that sinks in a breath or a crouch covers the leg tops.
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
    // Column x becomes row x, and row y becomes column 23 - y, so the head, in the small rows,
    // ends up at the right.
    for (int y = 0; y < kFrame; ++y)
        for (int x = 0; x < kFrame; ++x) out.Set(kFrame - 1 - y, x, standing.At(x, y));
    // Move it down until it touches the ground.
    int lowest = 0;
    // Rows are scanned downward, so the last match is the lowest visible row. Isvel's art reaches
    // column 21, which turns into row 21, and the draw below moves the figure down by two.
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
    // The lines are 4, 3 and 4 pixels long and grow stronger toward the runner: a trail alpha of
    // 0.8 gives 0.2, 0.4, 0.6 and 0.8 from the canvas edge inward.
    for (int i = 0; i < 3; ++i)
        for (int x = 0; x < 4 - (i % 2); ++x) img.Blend(x, rows[i], Color{trail.r, trail.g, trail.b, trail.a * (x + 1) / 4.f});
    return img;
}

struct Frames {
    std::vector<engine::SpriteRef> idle, walk, dash, hit, dead;
};

Frames MakeFrames(const std::string& name, const CharacterLook& look) {
    PixelImage body = engine::PixelArt(std::vector<std::string_view>(look.body.begin(), look.body.end()), look.palette);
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

    std::string base = "character/" + name;
    return {engine::MakeSpriteFrames(base + "/idle", idle, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/walk", walk, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/dash", dash, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/hit", hit, kPixelsPerUnit, kFeetPivot),
            engine::MakeSpriteFrames(base + "/dead", dead, kPixelsPerUnit, kFeetPivot)};
}

std::shared_ptr<engine::AnimatorController> MakeController(const std::string& name, const Frames& f) {
    auto clip = [&](const char* state, const std::vector<engine::SpriteRef>& frames, float seconds, bool loop) {
        auto c = std::make_shared<engine::AnimationClip>(name + "_" + state,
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

engine::GameObject* BuildCharacter(engine::World& w, const CharacterRecord& character) {
    const int playerLayer = w.NameToLayer(game::names::kPlayerLayer);
    Frames frames = MakeFrames(character.name, character.look);

    engine::GameObject* root = w.CreateTemplate(character.name);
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
    anim->SetController(MakeController(character.name, frames));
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
    for (const CharacterRecord& character : LoadedCharacterRoster().characters) {
        out.push_back(BuildCharacter(w, character));
        BuildCharacterCombat(w, out.back(), character.attack);
        AddStrengthenSkill(w, out.back());
        AddSkillKit(w, out.back(), character.kit);  // after the attack: the skills keep handles to it
        AddResonateHint(w, out.back());
    }
    return out;
}

}  // namespace content
