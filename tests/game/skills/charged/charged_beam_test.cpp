// The charged beam as the characters carry it (content's builder): its states through charge, firing
// and fade in both modes, the drain when the stick is let go, and the shorter-way turn.
#include <gtest/gtest.h>

#include <vector>

#include "content/templates/skills_attack.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/time.hpp"
#include "game/player/attack/auto_targeting_system.hpp"
#include "game/player/input/virtual_normal_attack_joystick.hpp"
#include "game/skills/charged/corvane_special_charged_att_skill.hpp"
#include "../skill_world.hpp"

namespace {

using game::CorvaneSpecialChargedAttSkill;
using State = CorvaneSpecialChargedAttSkill::SkillState;

game::CorvChargedAttLevelData Level(float recharge, float emitSeconds, float size = 1) {
    game::CorvChargedAttLevelData r;
    r.rechargeAmountPerUnitTime = recharge;
    r.emittingTimeLimit = emitSeconds;
    r.size = size;
    r.damageMultiplier = 1;
    return r;
}

class ChargedBeam : public skill_test::SkillWorld {
protected:
    ChargedBeam() {
        stick = Make("AttackJoystick")->AddComponent<game::VirtualNormalAttackJoystick>();
        character = Make("Character");
        targeting = character->AddComponent<game::AutoTargetingSystem>();
        engine::GameObject* skills = Make("Skills", character);
        engine::GameObject* o = content::BuildChargedBeam(w(), skills, {"skill_SunfireBeam", game::ElementType::Fyrel, true}, targeting);
        beam = o->GetComponent<CorvaneSpecialChargedAttSkill>();
        beam->skillLevels = {Level(0.05f, 1.f), Level(0.05f, 1.f, 1.4f)};
        h->Step();  // first frames: the beam finds the stick
    }
    void Hold(engine::Vec2 v) {
        stick->isAttacking = true;
        stick->inputVector = v;
    }
    void Release() {
        stick->isAttacking = false;
        stick->inputVector = {};
    }
    // Steps frames of 1/100 s until the state differs from `from` (or the limit runs out); the seconds it took.
    float Until(State from, float limit = 10.f) {
        float t = 0;
        while (beam->currentState.value == from && t < limit) {
            h->Step(1, 0.01f);
            t += 0.01f;
        }
        return t;
    }
    bool Shown(const engine::Ref<engine::GameObject>& o) const { return o && o->activeInHierarchy(); }

    game::VirtualNormalAttackJoystick* stick = nullptr;
    engine::GameObject* character = nullptr;
    game::AutoTargetingSystem* targeting = nullptr;
    CorvaneSpecialChargedAttSkill* beam = nullptr;
};

TEST_F(ChargedBeam, AutomaticModeCyclesChargeFireAndFadeAgainAndAgain) {
    targeting->isAutoAttackEnabled = true;
    beam->ActivateSkill();
    std::vector<State> trace{beam->currentState.value};
    std::vector<float> emitting, resting;
    while (trace.size() < 12) {
        const State s = beam->currentState.value;
        const float took = Until(s);
        ASSERT_LT(took, 10.f) << "stuck in state " << static_cast<int>(s);
        if (s == State::Emitting) emitting.push_back(took);
        if (s == State::Charging) { EXPECT_GE(took, 0.8f - 1e-3f); }  // 20 ticks of at least 0.04 s
        if (s == State::Idle) resting.push_back(took);
        trace.push_back(beam->currentState.value);
    }
    // Not held, a fade ends at rest; automatic mode charges again on the next frame. The second and
    // third fades end too: their animation is restarted each time.
    const std::vector<State> expected{State::Idle,     State::Charging, State::Emitting, State::Fading,
                                      State::Idle,     State::Charging, State::Emitting, State::Fading,
                                      State::Idle,     State::Charging, State::Emitting, State::Fading};
    EXPECT_EQ(trace, expected);
    for (float t : emitting) EXPECT_NEAR(t, 1.f, 0.02f);
    ASSERT_EQ(resting.size(), 3u);
    EXPECT_NEAR(resting[0], 0.08f, 0.015f);  // only the first rest waits for the delay
    EXPECT_NEAR(resting[1], 0.01f, 1e-3f);
    EXPECT_NEAR(resting[2], 0.01f, 1e-3f);
    Until(State::Fading);
    EXPECT_FALSE(Shown(beam->attMainObject));
}

TEST_F(ChargedBeam, HeldChargeFillsFiresAlongTheStickFadesAndChargesAgain) {
    targeting->isAutoAttackEnabled = false;
    beam->ActivateSkill();
    EXPECT_FALSE(Shown(beam->rechargeCircleGroup));
    Hold({0, 1});
    h->Step(1, 0.01f);
    ASSERT_EQ(beam->currentState.value, State::Charging);
    EXPECT_TRUE(Shown(beam->rechargeCircleGroup));
    EXPECT_FALSE(Shown(beam->attMainObject));
    const float charge = Until(State::Charging);
    EXPECT_GE(charge, 0.8f - 1e-3f);
    EXPECT_LT(charge, 0.9f);
    ASSERT_EQ(beam->currentState.value, State::Emitting);
    EXPECT_TRUE(Shown(beam->attMainObject));
    EXPECT_TRUE(Shown(beam->emittingMarkGroup));
    EXPECT_NEAR(Wrapped(beam->transform().localRotation().z), 90.f, 1e-3f);
    h->StepSeconds(0.5f, 0.01f);
    EXPECT_NEAR(beam->rechargeCircleImage->fillAmount(), 0.5f, 0.03f);  // the ring counts the time down
    Hold({-1, 0});
    h->Step(1, 0.01f);
    EXPECT_NEAR(Wrapped(beam->transform().localRotation().z), 180.f, 1e-3f);

    Release();  // letting go while firing changes nothing
    Until(State::Emitting);
    ASSERT_EQ(beam->currentState.value, State::Fading);
    EXPECT_FALSE(Shown(beam->emittingMarkGroup));
    Hold({1, 0});
    Until(State::Fading);
    EXPECT_EQ(beam->currentState.value, State::Charging);  // held at the fade's end: straight into a new charge
    EXPECT_NEAR(beam->currentRechargeEnergy.value, 0.f, 1e-6f);
    EXPECT_FALSE(beam->isEmitting.value);
}

TEST_F(ChargedBeam, LettingGoDrainsTheRingBackToRestAndPressingAgainContinues) {
    targeting->isAutoAttackEnabled = false;
    beam->ActivateSkill();
    Hold({1, 0});
    while (beam->currentRechargeEnergy.value < 0.5f - 1e-4f) h->Step(1, 0.01f);
    Release();
    float t = 0;
    int ticks = 0;
    bool pressedAgain = false;
    float last = beam->currentRechargeEnergy.value;
    while (beam->currentState.value == State::Charging && t < 3.f) {
        h->Step(1, 0.01f);
        t += 0.01f;
        if (beam->currentRechargeEnergy.value < last - 1e-6f) ++ticks;
        last = beam->currentRechargeEnergy.value;
        if (ticks == 10 && !pressedAgain) {  // pressing again mid-drain goes on from the energy left
            pressedAgain = true;
            Hold({1, 0});
            h->Step(1, 0.05f);
            EXPECT_GT(beam->currentRechargeEnergy.value, last);
            EXPECT_EQ(beam->currentState.value, State::Charging);
            Release();
            last = beam->currentRechargeEnergy.value;
        }
    }
    EXPECT_EQ(beam->currentState.value, State::Idle);
    EXPECT_GE(ticks, 25);
    EXPECT_FALSE(Shown(beam->rechargeCircleGroup));
    EXPECT_FALSE(Shown(beam->chargedAttParentObject));
}

TEST_F(ChargedBeam, TheTurnTowardATargetAlwaysGoesTheShorterWay) {
    struct Case {
        float from, to, step;
    };
    for (const Case& c : std::vector<Case>{{350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                                           {90, 90, 0}, {720, 10, 10}, {-90, 180, -90}})
        EXPECT_NEAR(CorvaneSpecialChargedAttSkill::ShortestTurn(c.from, c.to), c.step, 1e-3f) << c.from << " -> " << c.to;

    // Live: a beam pointing at 350 degrees (after a whole extra turn) turns to a target at 10 degrees.
    targeting->isAutoAttackEnabled = true;
    beam->ActivateSkill();
    beam->transform().SetLocalRotation({710.f, false});
    engine::GameObject* target = Make("Target");
    const float a = 10.f * engine::mathf::kDeg2Rad;
    target->transform().SetPosition({5 * std::cos(a), 5 * std::sin(a), 0});
    targeting->currentTarget = target;
    while (beam->currentState.value == State::Idle) h->Step(1, 0.01f);
    float worst = 0;
    for (int i = 0; i < 60; ++i) {
        h->Step(1, 0.01f);
        const float angle = beam->transform().localRotation().z;
        worst = std::max(worst, AngleGap(angle, 0.f));  // never farther from the path 350 -> 10 than its ends
    }
    EXPECT_LE(worst, 10.f + 1e-3f);
    EXPECT_NEAR(AngleGap(beam->transform().localRotation().z, 10.f), 0.f, 0.5f);
}

TEST_F(ChargedBeam, AnUpgradeWhileFiringRescalesTheBeamAtOnce) {
    targeting->isAutoAttackEnabled = true;
    beam->ActivateSkill();
    Until(State::Idle);
    Until(State::Charging);
    ASSERT_EQ(beam->currentState.value, State::Emitting);
    EXPECT_EQ(beam->attMainObject->transform().localScale().x, 1.f);
    beam->UpgradeSkill();
    EXPECT_EQ(beam->attMainObject->transform().localScale().x, 1.4f);
    EXPECT_TRUE(beam->IsMaxLevel());
}

TEST_F(ChargedBeam, WithoutTargetingItStaysAtRest) {
    beam->autoTargetingSystem = nullptr;
    beam->ActivateSkill();
    Hold({1, 0});
    h->StepSeconds(2.f, 0.02f);
    EXPECT_EQ(beam->currentState.value, State::Idle);
}

}  // namespace
