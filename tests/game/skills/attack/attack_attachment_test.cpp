// Attack attachments: when they fire in the run of normal attacks, what an upgrade does to the count,
// which attack a copied character's attachment listens to, and the projectile launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/player/attack/general_attack_from_player.hpp"
#include "game/player/attack/general_attack_projectile_from_player.hpp"
#include "game/player/attack/player_base_att.hpp"
#include "game/skills/attack/general_attach_attachment_projectile_skill.hpp"
#include "game/skills/attack/general_attack_attachment_skill.hpp"
#include "../skill_world.hpp"

namespace {

using game::AttackAttachmentLevelData;
using game::GeneralAttackAttachmentSkill;

// A normal attack that attacks when told to, so the test decides when attacks happen.
class TestAttack : public engine::ComponentT<TestAttack, game::PlayerBaseAtt> {
public:
    // The bool is ignored and every click counts as one attack. The tests below skip even this and
    // call OnPlayerAttack directly, so no input stands between a test and the attack count.
    void ClickToAttack(bool) override { OnPlayerAttack(); }
};

// The count comes first because each record needs one; the other arguments default to neutral
// values. Level(3, 1.5f, 2.5f) is a strike at every third attack, one and a half times as large
// and dealing 2.5 times the damage. Only the projectile tests have a use for speed, so it defaults
// to 0.
AttackAttachmentLevelData Level(int n, float size = 1, float multiplier = 1, float speed = 0) {
    AttackAttachmentLevelData r;
    r.requiredCountForActivation = n;
    r.skillSize = size;
    r.damageMultiplier = multiplier;
    r.projectileSpeed = speed;
    return r;
}

class AttackAttachment : public skill_test::SkillWorld {
protected:
    // A character with a normal attack and one attachment strike under "Skills".
    void Build(std::vector<AttackAttachmentLevelData> levels, engine::GameObject* root) {
        // Each call overwrites attack, skill and hitbox, so the helpers and checks act on the
        // character built last. Nothing is activated here: a test calls ActivateSkill itself,
        // after any change it wants to make to the wiring.
        attack = Make("NormalAttack", root)->AddComponent<TestAttack>();
        engine::GameObject* skills = Make("Skills", root);
        engine::GameObject* o = Make("Strike", skills);
        skill = o->AddComponent<GeneralAttackAttachmentSkill>();
        skill->skillNameKey = "skill_Test";
        skill->skillLevels = std::move(levels);
        // Both this reference and the hitbox below point inside the same root. The copy test
        // depends on that, since it expects a copied character to refer to its own objects.
        skill->playerAtt = attack;
        hitbox = Make("Slash", o);
        hitbox->AddComponent<game::GeneralAttackFromPlayer>();
        // It has to start switched off, because AttackFires takes a hitbox that is on as proof of
        // a firing.
        hitbox->SetActive(false);
        skill->attackAttachmentObjectAsChild = hitbox;
    }
    // Attacks once; true when the attachment fired (its hitbox came on), which is then switched off
    // again as its animation would.
    bool AttackFires() {
        attack->OnPlayerAttack();
        // Read before the hitbox is switched off. Without the switch-off, one firing would make
        // every later attack look like a firing too.
        const bool fired = hitbox->activeSelf();
        hitbox->SetActive(false);
        return fired;
    }
    TestAttack* attack = nullptr;
    GeneralAttackAttachmentSkill* skill = nullptr;
    engine::GameObject* hitbox = nullptr;
};

TEST_F(AttackAttachment, FiresOnTheNextAttackAfterActivationThenOnEveryNth) {
    struct Case {
        int n;
        std::vector<bool> fires;
    };
    // With N = 3 the first attack fires, the second and third only count, and the fourth fires
    // again, then the seventh. The rows for 0 and -2 pin down that a count below 1 behaves like 1.
    const std::vector<Case> cases{
        {1, {true, true, true, true}},
        {3, {true, false, false, true, false, false, true}},
        {0, {true, true, true}},    // a count of 0 is reached on every attack
        {-2, {true, true, true}},
    };
    for (const Case& c : cases) {
        // Every case gets a new character, so no attack count carries over from the case before.
        Build({Level(c.n, 1.5f, 2.5f)}, Make("Character"));
        skill->ActivateSkill();
        std::vector<bool> got;
        for (size_t i = 0; i < c.fires.size(); ++i) got.push_back(AttackFires());
        EXPECT_EQ(got, c.fires) << "N = " << c.n;
        // The multiplier and size are checked after the run, so they also have to survive repeated
        // firings.
        EXPECT_EQ(hitbox->GetComponent<game::GeneralAttackFromPlayer>()->damageMultiplier, 2.5f);
        EXPECT_EQ(hitbox->transform().localScale(), (engine::Vec3{1.5f, 1.5f, 1.5f}));
    }
}

TEST_F(AttackAttachment, AnUpgradeBetweenFiringsReArmsTheCountAndResizesTheHitbox) {
    Build({Level(3, 1.f, 1.f), Level(3, 2.f, 3.f)}, Make("Character"));
    skill->ActivateSkill();
    EXPECT_TRUE(AttackFires());
    EXPECT_FALSE(AttackFires());
    // One attack has been counted since the last firing, so the old count of 3 would next fire two
    // attacks later. The upgrade drops that progress: the next attack fires, two do not, and the
    // one after those does.
    skill->UpgradeSkill();
    EXPECT_EQ(skill->SkillLevel(), 2);
    // Checked before any further attack, so the upgrade itself has to resize the hitbox. The
    // multiplier is checked only after the new level has fired.
    EXPECT_EQ(hitbox->transform().localScale().x, 2.f);
    EXPECT_TRUE(AttackFires());  // at once, not on the count the last level had reached
    EXPECT_FALSE(AttackFires());
    EXPECT_FALSE(AttackFires());
    EXPECT_TRUE(AttackFires());
    EXPECT_EQ(hitbox->GetComponent<game::GeneralAttackFromPlayer>()->damageMultiplier, 3.f);
    skill->UpgradeSkill();  // at the last record: nothing changes
    EXPECT_EQ(skill->SkillLevel(), 2);
}

TEST_F(AttackAttachment, AFiringWhileTheHitboxIsStillOutLeavesItOnAndSetsTheMultiplierAgain) {
    Build({Level(1, 1.f, 4.f)}, Make("Character"));
    skill->ActivateSkill();
    // Called directly instead of through AttackFires, which would switch the hitbox off and lose
    // the overlap this test is about.
    attack->OnPlayerAttack();
    auto* hit = hitbox->GetComponent<game::GeneralAttackFromPlayer>();
    // Zeroed by hand so that the 4 expected below can only come from the second firing, not be
    // left over from the first.
    hit->damageMultiplier = 0;
    attack->OnPlayerAttack();
    EXPECT_TRUE(hitbox->activeSelf());
    EXPECT_EQ(hit->damageMultiplier, 4.f);
}

TEST_F(AttackAttachment, ACopiedCharacterFiresThroughItsOwnAttackNeverTheTemplates) {
    engine::GameObject* templ = w().CreateTemplate("Character");
    Build({Level(1)}, templ);
    // Build left the fixture members on the template's objects. They are kept under their own
    // names to be checked against the copy's.
    TestAttack* templateAttack = attack;
    engine::GameObject* templateHitbox = hitbox;

    engine::GameObject* copy = w().Instantiate(templ);
    auto* copySkill = copy->GetComponentInChildren<GeneralAttackAttachmentSkill>(true);
    auto* copyAttack = copy->GetComponentInChildren<TestAttack>(true);
    ASSERT_NE(copySkill, nullptr);
    // This is an ASSERT because the rest means nothing if the copied skill still refers to the
    // template's attack.
    ASSERT_EQ(copySkill->playerAtt.Get(), copyAttack);
    copySkill->ActivateSkill();
    copySkill->ActivateSkill();  // a second activation does not register twice
    ASSERT_EQ(copyAttack->activeAttackAttachments.size(), 1u);
    // Activation registers the skill with the attack it refers to, so a reference left on the
    // template would show up in this list.
    EXPECT_TRUE(templateAttack->activeAttackAttachments.empty());

    copyAttack->OnPlayerAttack();
    EXPECT_TRUE(copySkill->attackAttachmentObjectAsChild->activeSelf());
    EXPECT_NE(copySkill->attackAttachmentObjectAsChild.Get(), templateHitbox);
    EXPECT_FALSE(templateHitbox->activeSelf());
}

TEST_F(AttackAttachment, WithoutItsAttackTheSkillLevelsUpButNeverFires) {
    Build({Level(1), Level(1)}, Make("Character"));
    // Cleared before ActivateSkill, because activation is when the skill registers with its
    // attack. Levels are still counted, but the attack has no attachment to call.
    skill->playerAtt = nullptr;
    skill->ActivateSkill();
    skill->UpgradeSkill();
    EXPECT_EQ(skill->SkillLevel(), 2);
    attack->OnPlayerAttack();
    EXPECT_FALSE(hitbox->activeSelf());
}

class AttachmentShot : public skill_test::SkillWorld {};

TEST_F(AttachmentShot, LaunchesACopyAlongTheSkillObjectWithTheLevelsSpeedMultiplierAndSize) {
    engine::GameObject* character = Make("Character");
    auto* att = Make("NormalAttack", character)->AddComponent<TestAttack>();
    engine::GameObject* o = Make("Shot", character);
    // The position and the 30 degree turn differ from the defaults, so a shot launched with a
    // default pose would fail the checks below.
    o->transform().SetPosition({2, 1, 0});
    o->transform().SetRotation({30, false});
    auto* skill = o->AddComponent<game::GeneralAttachAttachmentProjectileSkill>();
    skill->skillLevels = {Level(2, 0.7f, 1.8f, 9.f)};
    skill->playerAtt = att;
    engine::GameObject* bolt = w().CreateTemplate("Bolt");
    bolt->AddComponent<game::GeneralAttackProjectileFromPlayer>();
    skill->projectilePrefab = bolt;
    skill->ActivateSkill();

    att->OnPlayerAttack();
    // The Bolt template carries the same component but is not found by this search, so a count of
    // 1 means exactly one launched copy.
    auto shots = w().FindObjectsOfType<game::GeneralAttackProjectileFromPlayer>();
    ASSERT_EQ(shots.size(), 1u);
    const engine::Transform& t = shots[0]->transform();
    EXPECT_EQ(shots[0]->gameObject()->name(), "Bolt(Clone)");
    // Without a parent, the shot does not move or turn with the character after launch.
    EXPECT_EQ(t.parent(), nullptr);
    EXPECT_NEAR(t.position().x, 2.f, 1e-5f);
    EXPECT_NEAR(t.position().y, 1.f, 1e-5f);
    EXPECT_NEAR(t.rotation().z, 30.f, 1e-4f);
    EXPECT_EQ(shots[0]->projectileSpeed, 9.f);
    EXPECT_EQ(shots[0]->damageMultiplier, 1.8f);
    EXPECT_NEAR(t.localScale().x, 0.7f, 1e-6f);
    att->OnPlayerAttack();  // N = 2: the second attack does not fire
    EXPECT_EQ(w().FindObjectsOfType<game::GeneralAttackProjectileFromPlayer>().size(), 1u);
}

TEST_F(AttachmentShot, ATemplateWithoutTheProjectileIsStillCopiedWithAWarning) {
    engine::GameObject* character = Make("Character");
    auto* att = Make("NormalAttack", character)->AddComponent<TestAttack>();
    auto* skill = Make("Shot", character)->AddComponent<game::GeneralAttachAttachmentProjectileSkill>();
    skill->skillLevels = {Level(1)};
    skill->playerAtt = att;
    skill->projectilePrefab = w().CreateTemplate("Rock");
    skill->ActivateSkill();
    // Capturing starts after activation, so the warning has to come from the attack itself.
    engine::log::Capture log;
    att->OnPlayerAttack();
    EXPECT_NE(w().Find("Rock(Clone)"), nullptr);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "Projectile prefab does not have a GeneralAttackProjectileFromPlayer component."));

    skill->projectilePrefab = nullptr;  // no template: nothing happens
    // There is no expectation after this call; the test only needs the attack to return normally.
    att->OnPlayerAttack();
}

}  // namespace
