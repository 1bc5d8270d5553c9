// The normal attack core and automatic targeting: the nearest-target rule (strictly nearer only; a dead
// target kept), attacks on the interval by stick or automatically (also paused or dead, where a held stick
// falls through), the interval read at each wait, the attachment list, and the aiming stick found even
// when it comes up after the character.
#include "attack_fixture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"

namespace attack_test {
namespace {

class AttackCore : public Stage {
protected:
    game::PlayerBaseAtt& attack() { return *player().gameObject()->GetComponentInChildren<game::PlayerBaseAtt>(); }
    game::VirtualNormalAttackJoystick& stick() {
        return *h->Find("AttackJoystick")->GetComponent<game::VirtualNormalAttackJoystick>();
    }
    engine::Vec2 StickCentre() {
        engine::UIRect r = stick().backgroundRect->PixelRect();
        return r.min() + r.size() * 0.5f;
    }
    // Presses the aiming stick and drags it by `offset` window pixels (y down); held until Release.
    void Aim(engine::Vec2 offset) {
        engine::Vec2 c = StickCentre();
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Down, c});
        h->Step();
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Move, c + offset});
        h->Step();
    }
    void Release() {
        h->Pointer({engine::kMousePointer, engine::PointerPhase::Up, StickCentre()});
        h->Step();
    }
    float AttackAngle() { return attack().transform().rotation().z; }
};

TEST_F(AttackCore, TheTargetChangesOnlyForAStrictlyNearerEnemyAndADeadOneIsKept) {
    targeting().isAutoAttackEnabled = true;
    RecordingEnemy* first = SpawnEnemy(playerPos() + engine::Vec2{5, 0}, 1, "First");
    h->Step(2);
    ASSERT_EQ(targeting().GetCurrentTarget(), first->gameObject());
    EXPECT_NEAR(targeting().GetAttackDirection().x, 1.f, 1e-4f);

    RecordingEnemy* second = SpawnEnemy(playerPos() + engine::Vec2{0, 5}, 1, "Second");
    h->Step(2);
    EXPECT_EQ(targeting().GetCurrentTarget(), first->gameObject()) << "as near is not nearer";
    second->transform().SetPosition({playerPos().x, playerPos().y + 4.9f, 0});
    h->Step(2);
    EXPECT_EQ(targeting().GetCurrentTarget(), second->gameObject());

    // The target dies and the other has walked out of range: the dead one stays the aim.
    first->transform().SetPosition({playerPos().x + 30, playerPos().y, 0});
    second->gameObject()->SetActive(false);
    h->Step(2);
    EXPECT_EQ(targeting().GetCurrentTarget(), second->gameObject());
    EXPECT_NEAR(targeting().GetAttackDirection().y, 1.f, 1e-4f) << "it still points where the target was";

    // Switched off, the targeting keeps what it had even when someone comes closer.
    targeting().isAutoAttackEnabled = false;
    SpawnEnemy(playerPos() + engine::Vec2{-2, 0}, 1, "Third");
    h->Step(2);
    EXPECT_EQ(targeting().GetCurrentTarget(), second->gameObject());
}

TEST_F(AttackCore, AutomaticAttacksWithoutATargetGoRightOnEveryInterval) {
    gm().SetAutoAttack(true);
    const int before = attack().attackCount();
    h->StepSeconds(2.f);  // attacks at 0, 0.75 and 1.5 s
    EXPECT_EQ(attack().attackCount() - before, 3);
    EXPECT_NEAR(AttackAngle(), 0.f, 1e-3f);
}

TEST_F(AttackCore, TheHeldStickAimsEveryAttackAndReleasedWithAutoOffNothingFires) {
    const int start = attack().attackCount();
    h->StepSeconds(2.f);
    EXPECT_EQ(attack().attackCount(), start) << "automatic attack is off and the stick is at rest";

    Aim({0, 40});  // straight down on screen
    EXPECT_EQ(attack().attackCount(), start + 1);
    EXPECT_NEAR(AttackAngle(), -90.f, 1e-3f);
    // Automatic attack on with an enemy to the right: the held stick still decides.
    gm().SetAutoAttack(true);
    SpawnEnemy(playerPos() + engine::Vec2{6, 0});
    const int held = attack().attackCount();
    h->StepSeconds(1.6f);
    EXPECT_EQ(attack().attackCount() - held, 2) << "one per interval, aimed by the stick";
    EXPECT_NEAR(AttackAngle(), -90.f, 1e-3f);
    EXPECT_NEAR(attack().lastAttackDirection.y, -1.f, 1e-4f);
    Release();
    gm().SetAutoAttack(false);
    h->StepSeconds(0.8f);
    const int released = attack().attackCount();
    h->StepSeconds(2.f);
    EXPECT_EQ(attack().attackCount(), released);
}

TEST_F(AttackCore, ANewIntervalCountsFromTheNextWait) {
    gm().SetAutoAttack(true);
    h->Step();
    const int first = attack().attackCount();
    attack().normalAttackInterval = 0.25f;  // during the 0.75 s wait
    h->StepSeconds(0.7f);
    EXPECT_EQ(attack().attackCount(), first);
    h->StepSeconds(0.1f);
    EXPECT_EQ(attack().attackCount(), first + 1);
    h->StepSeconds(0.26f);
    EXPECT_EQ(attack().attackCount(), first + 2);
}

TEST_F(AttackCore, AnAttachmentRegisteredTwiceHearsEachAttackOnceAndTurnsWithIt) {
    engine::GameObject* go = h->world().CreateObject("Attachment", player().gameObject());
    auto* skill = go->AddComponent<game::GeneralAttackAttachmentSkill>();
    attack().ActivateAttackAttachmentSkill(skill);
    attack().ActivateAttackAttachmentSkill(skill);
    Aim({-40, 0});
    h->StepSeconds(0.8f);
    Release();
    EXPECT_EQ(skill->attackCount, 2);
    EXPECT_NEAR(std::fabs(go->transform().rotation().z), 180.f, 1e-3f);
}

TEST_F(AttackCore, AnAimingStickThatComesUpLateIsFound) {
    engine::GameObject* stickObject = stick().gameObject();
    stickObject->SetActive(false);
    attack().attackJoystick = nullptr;
    h->Step(3);
    EXPECT_FALSE(attack().attackJoystick);
    stickObject->SetActive(true);
    h->Step();
    EXPECT_TRUE(attack().attackJoystick);
    const int before = attack().attackCount();
    Aim({40, 0});
    EXPECT_EQ(attack().attackCount(), before + 1);
    Release();
}

TEST_F(AttackCore, WhileAttackingIsNotAllowedAHeldStickFallsThroughToTheAutomaticAttack) {
    // Automatic attacks do not ask whether attacking is allowed: paused, one fires and the interval then
    // waits on stopped time; dead, they go on. Only a living, running game lets the stick aim.
    const struct {
        const char* name;
        bool paused, dead;
        int attacks;
        float angle;
    } cases[] = {{"paused", true, false, 1, 0.f}, {"dead", false, true, 3, 0.f}, {"playing", false, false, 3, -90.f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        gm().isPaused = c.paused;
        gm().isPlayerDead = c.dead;
        if (c.paused) engine::Time::SetTimeScale(0);
        const int before = attack().attackCount();
        Aim({0, 40});  // held straight down on screen
        gm().SetAutoAttack(true);
        h->StepSeconds(2.f);
        EXPECT_EQ(attack().attackCount() - before, c.attacks);
        EXPECT_NEAR(AttackAngle(), c.angle, 1e-3f);
        Release();
        gm().SetAutoAttack(false);
        gm().isPaused = gm().isPlayerDead = false;
        engine::Time::SetTimeScale(1);
        h->StepSeconds(1.f);  // the last interval runs out
    }
}

}  // namespace
}  // namespace attack_test
