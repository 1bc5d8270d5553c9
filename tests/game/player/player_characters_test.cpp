// The five character templates: the tree the other systems fill in, the animator they drive, and a
// look of their own; and each one walking on the stage with the stage's own sticks.
#include <set>
#include <string>

#include "content/templates/characters.hpp"
#include "engine/anim/animator.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/player/player_take_damage.hpp"
#include "game/services.hpp"
#include "player_fixture.hpp"

namespace player_test {
namespace {

// Builds the templates straight from the content code without loading a scene, so what is checked
// is the authored tree before any stage has touched it.
TEST(Characters, EveryTemplateCarriesTheTreeAndAnimatorTheGameExpects) {
    test::Harness h({.setup = content::InstallGame});
    std::vector<engine::GameObject*> roster = content::BuildCharacterTemplates(h.world());
    const char* names[] = {"Isvel", "Kasrin", "Dorran", "Mirel", "Tavia"};
    // Fatal, because `names` is indexed by the roster's length in the loop.
    ASSERT_EQ(roster.size(), std::size(names));
    // Collects sprite addresses; a set drops duplicates, so two characters sharing one idle sprite
    // would leave it smaller than the roster.
    std::set<const engine::Sprite*> idleSprites;
    for (size_t i = 0; i < roster.size(); ++i) {
        engine::GameObject* root = roster[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(root->name(), names[i]);
        EXPECT_EQ(root->tag(), "Player");
        EXPECT_EQ(root->layer(), h.world().NameToLayer("Player"));
        auto* rb = root->GetComponent<engine::Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->bodyType(), engine::RigidbodyType2D::Dynamic);
        EXPECT_GT(rb->mass(), 0.f);
        auto* feet = root->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(feet, nullptr);
        // The root's circle is the solid body. The contact and magnet circles further down must be
        // triggers instead, or they would block movement.
        EXPECT_FALSE(feet->isTrigger());

        auto* pmc = root->GetComponent<game::PlayerMovementController>();
        ASSERT_NE(pmc, nullptr);
        engine::GameObject* sprite = root->FindChild("Sprite");
        ASSERT_NE(sprite, nullptr);
        // The controller's own references must lead to the same child objects found by name here,
        // since a reference to another character's sprite would be non-null too.
        EXPECT_EQ(pmc->playerSpriteObject.Get(), sprite);
        auto* sr = sprite->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sr && sr->sprite);
        EXPECT_EQ(pmc->playerSpriteRenderer.Get(), sr);
        EXPECT_LT(sr->sprite->pivot.y, 0.1f) << "the pivot is at the feet";
        idleSprites.insert(sr->sprite.get());

        auto* anim = sprite->GetComponent<engine::Animator>();
        ASSERT_TRUE(anim && anim->controller());
        EXPECT_EQ(pmc->anim.Get(), anim);
        // States and parameters are looked up by these exact strings, so a renamed one fails here
        // with its name in the message.
        for (const char* state : {"Player_Idle", "Player_Walk", "Player_Dash", "Player_GetHit", "Player_Dead"})
            EXPECT_GE(anim->controller()->FindState(state), 0) << state;
        for (const char* param : {"isMoving", "animMoveSpeedMultiplier"})
            EXPECT_GE(anim->controller()->FindParameter(param), 0) << param;

        // The contact trigger: PlayerTakeDamage with the animator and the root as its second object.
        auto* ptd = root->GetComponentInChildren<game::PlayerTakeDamage>(true);
        ASSERT_NE(ptd, nullptr);
        EXPECT_EQ(ptd->anim.Get(), anim);
        EXPECT_EQ(ptd->playerObject.Get(), root);
        // Taken from the object that holds the damage component, not from the root, whose circle
        // is the solid one.
        auto* contact = ptd->gameObject()->GetComponent<engine::CircleCollider2D>();
        ASSERT_NE(contact, nullptr);
        EXPECT_TRUE(contact->isTrigger());

        engine::GameObject* magnet = root->FindChild("MagnetArea");
        ASSERT_NE(magnet, nullptr);
        EXPECT_EQ(magnet->tag(), "ExpMagnet");
        ASSERT_NE(magnet->GetComponent<engine::CircleCollider2D>(), nullptr);
        EXPECT_TRUE(magnet->GetComponent<engine::CircleCollider2D>()->isTrigger());
        // Only the presence of these two children is required here; the attack inside is not
        // looked at.
        EXPECT_NE(root->FindChild("NormalAttack"), nullptr);
        EXPECT_NE(root->FindChild("Skills"), nullptr);
    }
    EXPECT_EQ(idleSprites.size(), roster.size()) << "each character has its own art";
}

TEST(Characters, EachWalksOnTheStageWithTheStagesStick) {
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        // A fresh game for each slot, so no character, stick position or scene carries over from
        // the previous one.
        test::Harness h({.setup = content::InstallGame});
        h.LoadScene(0);
        h.Step();
        // The choice is made after the first scene is up and before the second is loaded, so that
        // the stage starts with this slot's character.
        game::SharedStats().selectedCharacterIndex = slot;
        h.LoadScene(1);
        h.Step(2);
        auto* pmc = game::GameManager::instance->playerMovementController.Get();
        ASSERT_NE(pmc, nullptr);
        auto* stick = h.Find("MovementJoystick")->GetComponent<game::VirtualMovementJoystick>();
        ASSERT_EQ(pmc->virtualMovementJoystick.Get(), stick) << "the stage's stick, not the lobby's";
        engine::UIRect r = stick->backgroundRect->PixelRect();
        Vec2 c = r.min() + r.size() * 0.5f;
        h.Pointer({engine::kMousePointer, engine::PointerPhase::Down, c});
        h.Step();
        // Window y grows downward, so -20 drags the stick up, and the character should walk
        // towards positive world y.
        h.Pointer({engine::kMousePointer, engine::PointerPhase::Move, c + Vec2{0, -20}});
        h.StepSeconds(0.5f);
        // The pointer is never released, so the stick stays held for the whole half second, and
        // the walk must carry the character past y = 1.
        EXPECT_GT(pmc->transform().position().y, 1.f);
    }
}

}  // namespace
}  // namespace player_test
