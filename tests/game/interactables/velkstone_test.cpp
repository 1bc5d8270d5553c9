// The shrines on the stage: the heal and the pool's bar, the hints by range, pool and character, the
// resonance toggle shared by every shrine, and the guards (a dead player, a pool of no size, an element
// without an icon, no button manager).
#include "engine/core/log.hpp"
#include "game/interactables/resonate_hint_behaviour.hpp"
#include "game/interactables/velkstone_behaviour.hpp"
#include "game/player/input/mobile_button_manager.hpp"
#include "lobby_fixture.hpp"

namespace lobby_test {
namespace {
using game::ElementType;
using game::VelkstoneBehaviour;

// Drives the shrines in a running stage and reads the results back from the scene. A test opens
// the stage with a chosen character, moves the player beside a shrine, then sends F or Q by key or
// through the on-screen button manager. Healing moves points from that shrine's own pool into the
// run's current HP, while resonance is a flag in the player stats that both shrines read and flip.
// The stage has to be open before a shrine, the hint or the player is looked up.
class Shrine : public Lobby {
protected:
    // The character index goes in before scene 1 loads, so whatever the scene reads while starting
    // up already sees the chosen character. Tests that loop call this again for each case and get
    // full pools back.
    void OpenStage(int character = 0) {
        Open();
        stats().selectedCharacterIndex = character;
        h->LoadScene(1);
        h->Step(2);
    }
    // Looked up by name on each call, so the reference belongs to the scene loaded at that moment.
    // Don't keep one across another OpenStage.
    VelkstoneBehaviour& fyrel() { return *h->Find("VelkstoneFyrel")->GetComponent<VelkstoneBehaviour>(); }
    VelkstoneBehaviour& glacil() { return *h->Find("VelkstoneGlacil")->GetComponent<VelkstoneBehaviour>(); }
    // 1.2 units to the side is inside the shrine's range. Tests read isPlayerInRange straight
    // after this call without stepping, so PlacePlayer has to leave the range state up to date.
    void StandAt(VelkstoneBehaviour& s) { PlacePlayer(s.transform().position() + engine::Vec3{1.2f, 0, 0}); }
    float MaxHP() { return stats().maxHealth + gm().extraHP; }
    game::ResonateHintBehaviour& hint() {
        return *player().GetComponentInChildren<game::ResonateHintBehaviour>(true);
    }
};

TEST_F(Shrine, FHealsWhatIsMissingFromThePoolAndTheBarFollows) {
    struct Case {
        const char* what;
        float missing;
        float healed, left, fill;
        bool standOff;
    };
    // The bar runs from 0.07 when empty to 0.93 when full, that is 0.07 + 0.86 * left / size.
    // Healing 30 from a pool of 100 leaves 70, so the fill is 0.07 + 0.602 = 0.672. The second
    // case misses 150 but gets just the 100 that the pool holds.
    const Case cases[] = {
        {"missing 30 of a full pool", 30, 30, 70, 0.07f + 0.86f * 0.7f, false},
        {"missing more than the pool", 150, 100, 0, 0.07f, true},
        {"nothing missing", 0, 0, 100, 0.93f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenStage();
        // With a base maximum of 200, the case that misses 150 still starts with a living player.
        stats().maxHealth = 200;
        gm().currentHP = MaxHP() - c.missing;
        StandAt(fyrel());
        ASSERT_TRUE(fyrel().isPlayerInRange);
        EXPECT_NEAR(fyrel().energyFill->fillAmount(), 0.93f, 1e-5f);
        float before = gm().currentHP;
        int sounds = Plays("activeSound");
        h->TapKey(engine::Key::F);
        EXPECT_FLOAT_EQ(gm().currentHP - before, c.healed);
        EXPECT_FLOAT_EQ(fyrel().currentHealPointLeft, c.left);
        EXPECT_NEAR(fyrel().energyFill->fillAmount(), c.fill, 1e-5f);
        EXPECT_EQ(fyrel().bottomStandImage->sprite == fyrel().offStandImage, c.standOff);
        // When nothing is missing the pool stays at 100, so the heal hint stays up although F had
        // no effect. The resonance hint doesn't depend on the pool and is expected in each case.
        EXPECT_EQ(fyrel().interactHint->activeSelf(), c.left > 0) << "the heal hint goes with the pool";
        EXPECT_TRUE(fyrel().resonateHint->activeSelf());
        EXPECT_EQ(Plays("activeSound") - sounds, c.healed > 0 ? 1 : 0) << "no heal, no sound";
        EXPECT_FLOAT_EQ(glacil().currentHealPointLeft, 100) << "each shrine has its own pool";
    }
}

TEST_F(Shrine, HoldingFHealsOnceAndTheOnScreenButtonHealsToo) {
    OpenStage();
    stats().maxHealth = 300;
    // The gap to the maximum is larger than the pool, so one press takes all 100 points and HP
    // goes from 100 to 200.
    gm().currentHP = 100;
    StandAt(fyrel());
    h->KeyDown(engine::Key::F);
    h->Step(10);
    EXPECT_FLOAT_EQ(gm().currentHP, 200);
    h->KeyUp(engine::Key::F);
    h->Step(10);
    game::MobileButtonManager::instance->TriggerInteractF();
    EXPECT_FLOAT_EQ(gm().currentHP, 200) << "the pool is empty";
    EXPECT_FLOAT_EQ(fyrel().currentHealPointLeft, 0);
}

TEST_F(Shrine, QTogglesTheTravellersElementAndTheHintWhateverShrineIsUsed) {
    OpenStage(0);
    StandAt(fyrel());
    h->TapKey(engine::Key::Q);
    EXPECT_EQ(stats().travellerCurrentElement, ElementType::Fyrel);
    EXPECT_EQ(stats().travellerCurrentAttElementColor, fyrel().fyrelColor);
    EXPECT_TRUE(stats().hasResonated);
    EXPECT_TRUE(hint().resonateOn->activeSelf());
    EXPECT_FALSE(hint().resonateOff->activeSelf());
    // The icon list is tied to positions: index 2 goes with Fyrel, and index 3 is what the off
    // image shows once the element is Physical again. Reordering the sprites breaks these checks.
    EXPECT_EQ(hint().elementTypeImageOn->sprite, hint().elementSprites[2]);
    // At the other shrine the same flag switches back to Physical, not to its element.
    StandAt(glacil());
    h->Step(10);
    game::MobileButtonManager::instance->TriggerInteractQ();
    EXPECT_EQ(stats().travellerCurrentElement, ElementType::Physical);
    EXPECT_EQ(stats().travellerCurrentAttElementColor, engine::Color::White());
    EXPECT_FALSE(stats().hasResonated);
    EXPECT_TRUE(hint().resonateOff->activeSelf());
    EXPECT_EQ(hint().elementTypeImageOff->sprite, hint().elementSprites[3]);
    // A run reset clears the resonance.
    h->TapKey(engine::Key::Q);
    // Without this the checks after the reset could pass simply because the key press had set
    // nothing.
    ASSERT_TRUE(stats().hasResonated);
    gm().ResetGameState();
    EXPECT_EQ(stats().travellerCurrentElement, ElementType::Physical);
    EXPECT_FALSE(stats().hasResonated);
}

TEST_F(Shrine, OnlyTheTwoTravellersResonate) {
    for (int character : {1, 2, 3, 4}) {
        SCOPED_TRACE(character);
        OpenStage(character);
        StandAt(fyrel());
        EXPECT_EQ(fyrel().resonateHint->activeSelf(), character <= 1);
        int sounds = Plays("activeSound");
        h->TapKey(engine::Key::Q);
        EXPECT_EQ(stats().hasResonated, character <= 1);
        EXPECT_EQ(Plays("activeSound") - sounds, character <= 1 ? 1 : 0);
        // Clears the resonance that character 1 has just gained, so the next character is judged
        // from an unset flag.
        if (stats().hasResonated) gm().ResetGameState();
    }
    // An upper bound alone would let -1 through as a traveller. The index changes under a live
    // shrine with the player still in range, so UpdateHint is called by hand to make it look
    // again.
    stats().selectedCharacterIndex = -1;
    fyrel().UpdateHint();
    EXPECT_FALSE(fyrel().resonateHint->activeSelf()) << "a negative index is another character";
}

TEST_F(Shrine, LeavingHidesTheHintsAndKeysDoNothingAway) {
    OpenStage();
    // Low HP leaves room for a heal, so an unchanged 10 at the end shows that F was ignored and
    // not that there was nothing to restore.
    gm().currentHP = 10;
    StandAt(fyrel());
    EXPECT_TRUE(fyrel().interactHint->activeSelf());
    PlacePlayer(fyrel().transform().position() + engine::Vec3{6, 0, 0});
    EXPECT_FALSE(fyrel().isPlayerInRange);
    EXPECT_FALSE(fyrel().interactHint->activeSelf());
    EXPECT_FALSE(fyrel().resonateHint->activeSelf());
    h->TapKey(engine::Key::F);
    h->TapKey(engine::Key::Q);
    EXPECT_FLOAT_EQ(gm().currentHP, 10);
    EXPECT_FALSE(stats().hasResonated);
}

TEST_F(Shrine, GuardsForADeadPlayerAnEmptyPoolAnUnknownIconAndNoButtons) {
    OpenStage();
    StandAt(fyrel());
    // The player stays in range of a full pool, which leaves death as the reason for refusing. Key
    // and button are both tried because they are separate ways in.
    gm().currentHP = 0;
    gm().isPlayerDead = true;
    h->TapKey(engine::Key::F);
    h->TapKey(engine::Key::Q);
    game::MobileButtonManager::instance->TriggerInteractF();
    game::MobileButtonManager::instance->TriggerInteractQ();
    EXPECT_FLOAT_EQ(gm().currentHP, 0) << "a dead player is not healed";
    EXPECT_FALSE(stats().hasResonated);
    gm().isPlayerDead = false;

    // Zero would divide by zero in the fill formula, and -5 / -5 would give 1 and draw a full bar
    // at 0.93. Both sizes must show the empty 0.07 instead.
    for (float size : {0.f, -5.f}) {
        fyrel().maxHealPoint = size;
        fyrel().currentHealPointLeft = size;
        fyrel().UpdateEnergyFill();
        EXPECT_FLOAT_EQ(fyrel().energyFill->fillAmount(), 0.07f) << size;
        fyrel().UpdateHint();
        EXPECT_FALSE(fyrel().interactHint->activeSelf());
    }

    hint().SetResonateState(true, ElementType::Fyrel);
    // Remembers a valid icon first, so the two calls with an element that has no icon have
    // something to leave in place.
    engine::SpriteRef shown = hint().elementTypeImageOn->sprite;
    hint().SetResonateState(true, ElementType::Null);
    hint().SetResonateState(true, static_cast<ElementType>(42));
    EXPECT_EQ(hint().elementTypeImageOn->sprite, shown) << "no icon for it: the current one stays";

    // A shrine that finds no button manager says so and still works by key.
    game::MobileButtonManager::instance->gameObject()->SetActive(false);
    game::MobileButtonManager* manager = game::MobileButtonManager::instance.Get();
    // The instance is cleared before the copy is made, because the copy looks for the manager
    // during its first frames. The raw pointer taken above is what allows it to be put back at the
    // end.
    game::MobileButtonManager::instance = nullptr;
    engine::log::Capture logs;
    engine::GameObject* copy = h->world().Instantiate(h->Find("VelkstoneGlacil"), glacil().transform().position(), {});
    h->Step(2);
    EXPECT_TRUE(logs.Has(engine::LogLevel::Warning, "no on-screen buttons"));
    EXPECT_NE(copy, nullptr);
    game::MobileButtonManager::instance = manager;
}

TEST_F(Shrine, TheKeyPlatesNeverCoverTheCharactersResonanceIndicator) {
    OpenStage();
    const engine::Vec3 at = fyrel().transform().position();
    auto rectOf = [](engine::GameObject* go) { return go->GetComponent<engine::RectTransform>()->PixelRect(); };
    // Strict comparisons mean that plates which merely touch don't overlap: spans 0 to 10 and 10
    // to 20 fail the test 10 < 10.
    auto overlap = [](const engine::UIRect& a, const engine::UIRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Counts the usable spots among the 23 by 9 positions swept below. The loop limits of 2.21 and
    // 2.41 leave slack for float rounding, so that the last column and row are still visited.
    int inRange = 0;
    // Every place round the shrine from which it can be used, on both sides.
    for (float dx = -2.2f; dx <= 2.21f; dx += 0.2f)
        for (float dy = -0.8f; dy <= 2.41f; dy += 0.4f) {
            PlacePlayer(at + engine::Vec3{dx, dy, 0});
            h->Step(2);
            if (!fyrel().isPlayerInRange) continue;
            ++inRange;
            const engine::UIRect indicator = rectOf(hint().gameObject());
            for (engine::GameObject* plate : {fyrel().interactHint.Get(), fyrel().resonateHint.Get()}) {
                if (plate->activeInHierarchy()) {
                    EXPECT_FALSE(overlap(rectOf(plate), indicator))
                        << plate->name() << " covers the indicator with the character at (" << dx << ", " << dy << ")";
                }
            }
        }
    // Spots out of range are skipped, so without this the test would pass with no rectangle
    // compared if the range shrank to nothing.
    EXPECT_GT(inRange, 10);
}

}  // namespace
}  // namespace lobby_test
