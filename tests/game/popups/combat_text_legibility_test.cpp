// Floating combat texts as the player sees them: each drawn headless over the meadow, the sand path and
// a white burst, its glyphs' edges measured against the ground (WCAG relative luminance); and a reaction
// label with its damage number, or a burst of numbers, born at one place in one frame, measured as drawn
// so that none covers another.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/setup.hpp"
#include "content/templates/pop_up_templates.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/label.hpp"
#include "game/localization/localization_manager.hpp"
#include "game/pooling/pool_manager.hpp"
#include "game/popups/damage_pop_up.hpp"
#include "game/popups/element_interaction_pop_up.hpp"
#include "game/progress/player_base_stats.hpp"
#include "harness/harness.hpp"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec3;
using game::DamagePopUp;
using game::ElementInteractionPopUp;
using game::ElementType;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
bool Same(Color a, Color b) {
    return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive pixels; empty when x1 < x0
    bool Empty() const { return x1 < x0; }
    bool Overlaps(const Box& o) const { return !Empty() && !o.Empty() && x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

class CombatTexts : public ::testing::Test {
protected:
    CombatTexts() : h({.setup = [](engine::World& w) { content::InstallModules(w, true); }}) {
        engine::platform::OverrideDeviceLocale("en_US");
        GameObject* loc = h.world().CreateObject("Localization");
        loc->SetActive(false);
        loc->AddComponent<game::LocalizationManager>()->PBS = &stats;
        loc->SetActive(true);
        GameObject* poolObject = h.world().CreateObject("Pools");
        poolObject->SetActive(false);
        pool = poolObject->AddComponent<game::PoolManager>();
        pool->pools = {{"DamageText", content::BuildDamagePopUpTemplate(h.world()), 4},
                       {"EInteractionText", content::BuildElementInteractionPopUpTemplate(h.world()), 2}};
        poolObject->SetActive(true);
        rs = engine::RenderSystem::Get();
        rs->camera().position = {0, 0, -10};
        rs->camera().orthographicSize = 5.625f;  // the stage's framing: 64 pixels a unit at 720 lines
    }
    ~CombatTexts() override {
        engine::Time::SetTimeScale(1.f);
        engine::platform::OverrideDeviceLocale(std::nullopt);
    }
    DamagePopUp* Number(Vec3 at) { return pool->SpawnFromPool("DamageText", at)->GetComponent<DamagePopUp>(); }
    ElementInteractionPopUp* Reaction(Vec3 at) {
        return pool->SpawnFromPool("EInteractionText", at)->GetComponent<ElementInteractionPopUp>();
    }
    // Draws one frame without moving game time.
    void Draw() {
        const float scale = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.f);
        h.Step();
        engine::Time::SetTimeScale(scale);
    }
    // The pixels that differ from the ground.
    Box Ink(Color ground) {
        Box b;
        const engine::Vec2 size = rs->ScreenSize();
        for (int y = 0; y < int(size.y); ++y)
            for (int x = 0; x < int(size.x); ++x)
                if (!Same(rs->ReadPixel(x, y), ground)) {
                    b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    // How the text drawn at the centre stands against the ground: each row is scanned, and at every
    // place where it passes from the ground into the text the strongest of the next four pixels (the ring's width) is that
    // edge's contrast. Returns the edge contrast that 95 % of the edges reach (0 when no edge is seen),
    // and the contrast of the text's brightest pixels against its darkest (the glyphs against the ring).
    struct Measure {
        float edges = 0, inner = 0;
        int edgeCount = 0;
    };
    Measure Legibility(Color ground) {
        Measure m;
        const Box box = Ink(ground);
        if (box.Empty()) return m;
        std::vector<float> edges;
        float brightest = 0, darkest = 1;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = std::max(box.x0, 1); x <= box.x1; ++x) {
                const Color c = rs->ReadPixel(x, y);
                if (Same(c, ground)) continue;
                brightest = std::max(brightest, Luminance(c));
                darkest = std::min(darkest, Luminance(c));
                if (!Same(rs->ReadPixel(x - 1, y), ground)) continue;
                float best = 0;
                for (int k = 0; k < 4; ++k) best = std::max(best, Contrast(rs->ReadPixel(x + k, y), ground));
                edges.push_back(best);
            }
        m.edgeCount = int(edges.size());
        std::sort(edges.begin(), edges.end());
        m.edges = edges[edges.size() / 20];
        m.inner = (brightest + 0.05f) / (darkest + 0.05f);
        return m;
    }

    test::Harness h;
    game::PlayerBaseStats stats;
    game::PoolManager* pool = nullptr;
    engine::RenderSystem* rs = nullptr;
};

TEST_F(CombatTexts, EveryNumberAndLabelStandsAtFourAndAHalfToOneOnTheMeadowTheSandAndAWhiteBurst) {
    struct Ground {
        const char* name;
        Color color;
    };
    const Ground grounds[] = {{"meadow", Color::Hex(0x3E8948)}, {"sand path", Color::Hex(0xc9a36b)},
                              {"white burst", Color::White()}};
    struct Text {
        std::string name;
        std::function<GameObject*()> show;
    };
    std::vector<Text> texts;
    const std::pair<const char*, ElementType> elements[] = {
        {"Physical", ElementType::Physical}, {"Undril", ElementType::Undril}, {"Fyrel", ElementType::Fyrel},
        {"Glacil", ElementType::Glacil},     {"Voltic", ElementType::Voltic}, {"Terral", ElementType::Terral},
        {"Zephal", ElementType::Zephal},     {"Sylvar", ElementType::Sylvar}};
    for (const auto& [name, element] : elements)
        texts.push_back({std::string("number ") + name, [this, element] {
            DamagePopUp* n = Number({0, 0, 0});
            n->SetDamage(57, element, false);
            return n->gameObject();
        }});
    texts.push_back({"critical number", [this] {
        DamagePopUp* n = Number({0, 0, 0});
        n->SetDamage(388, ElementType::Physical, true);
        return n->gameObject();
    }});
    texts.push_back({"immune", [this] {
        DamagePopUp* n = Number({0, 0, 0});
        n->SetImmune();
        return n->gameObject();
    }});
    const std::pair<const char*, void (ElementInteractionPopUp::*)()> reactions[] = {
        {"Frozen", &ElementInteractionPopUp::FrozenInteraction},
        {"Melt", &ElementInteractionPopUp::MeltInteraction},
        {"Vaporize", &ElementInteractionPopUp::VaporizeInteraction},
        {"VolticCharged", &ElementInteractionPopUp::VolticChargedInteraction},
        {"Overload", &ElementInteractionPopUp::OverloadInteraction},
        {"Superconduct", &ElementInteractionPopUp::SuperconductInteraction},
        {"Swirl", &ElementInteractionPopUp::SwirlInteraction}};
    for (const auto& [name, setter] : reactions)
        texts.push_back({std::string("label ") + name, [this, setter] {
            ElementInteractionPopUp* l = Reaction({0, 0, 0});
            (l->*setter)();
            return l->gameObject();
        }});

    engine::Time::SetTimeScale(0.f);  // each text at its first moment: whole, before the fade
    for (const Ground& g : grounds) {
        rs->camera().background = g.color;
        for (const Text& t : texts) {
            GameObject* shown = t.show();
            Draw();
            const Measure m = Legibility(g.color);
            EXPECT_GT(m.edgeCount, 20) << t.name << " is not seen on the " << g.name;
            EXPECT_GE(m.edges, 4.5f) << t.name << " on the " << g.name;
            EXPECT_GE(m.inner, 4.5f) << t.name << "'s glyphs against their outline, on the " << g.name;
            pool->ReturnToPool(shown);
        }
    }
}

TEST_F(CombatTexts, TextsBornAtOnePlaceInOneFrameNeverCoverOneAnotherAndALabelNeverItsNumber) {
    const Color ground = Color::Hex(0x808080);  // the black ring and every fill show on it
    rs->camera().background = ground;
    struct Case {
        const char* name;
        int numbers;
        bool critical;
        int reactions;
    };
    const Case cases[] = {
        {"a reaction and its number", 1, false, 1},
        {"a reaction and its critical number", 1, true, 1},
        {"three numbers", 3, false, 0},
        {"a reaction and two numbers", 2, true, 1},
        // A chain through a crowd: labels of two heights and a column of numbers, each lifting the
        // labels it meets.
        {"two reactions and six numbers", 6, true, 2},
    };
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            engine::Random::Seed(seed);
            std::vector<engine::Label*> labels;
            std::vector<GameObject*> shown;
            const Vec3 enemy{0.3f, -0.5f, 0};
            // As an enemy shows them: the reaction is worked out before the hit's damage.
            for (int r = 0; r < c.reactions; ++r) {
                ElementInteractionPopUp* l = Reaction(enemy);
                if (r % 2 == 0) l->SuperconductInteraction();
                else l->OverloadInteraction();
                labels.push_back(l->interactionText.Get());
                shown.push_back(l->gameObject());
            }
            for (int i = 0; i < c.numbers; ++i) {
                DamagePopUp* n = Number(enemy);
                n->SetDamage(1234.f + float(i), ElementType::Voltic, c.critical && i == 0);
                labels.push_back(n->damageText.Get());
                shown.push_back(n->gameObject());
            }
            // Through the whole show: the pop's peak, the rise, the fade's last visible frames.
            for (float at : {0.f, 0.1f, 0.2f, 0.35f, 0.5f}) {
                // Each text's ink, drawn alone.
                std::vector<Box> boxes;
                for (engine::Label* alone : labels) {
                    for (engine::Label* l : labels) l->SetEnabled(l == alone);
                    Draw();
                    boxes.push_back(Ink(ground));
                }
                for (engine::Label* l : labels) l->SetEnabled(true);
                for (size_t a = 0; a < boxes.size(); ++a)
                    for (size_t b = a + 1; b < boxes.size(); ++b)
                        EXPECT_FALSE(boxes[a].Overlaps(boxes[b]))
                            << c.name << ", seed " << seed << ", at " << at << " s: texts " << a << " and " << b;
                h.StepSeconds(at == 0.f ? 0.1f : at == 0.1f ? 0.1f : 0.15f, 0.05f);
            }
            for (GameObject* go : shown)
                if (go->activeSelf()) pool->ReturnToPool(go);
            h.Step();  // a new frame: the next case's texts are not this one's neighbours
        }
}

}  // namespace

namespace {

TEST_F(CombatTexts, TextsBornAMomentApartAtOnePlaceNeverCoverOneAnother) {
    const Color ground = Color::Hex(0x808080);
    rs->camera().background = ground;
    enum Kind { Label, Plain, Critical };
    struct Birth {
        float after;  // seconds after the text before it
        Kind kind;
    };
    struct Case {
        const char* name;
        std::vector<Birth> births;
    };
    const Case cases[] = {
        {"a critical number just after a reaction and its number", {{0, Label}, {0, Plain}, {0.1f, Critical}}},
        {"a reaction just after a number", {{0, Plain}, {0.1f, Label}, {0, Plain}}},
        {"numbers a beat apart", {{0, Plain}, {0.05f, Plain}, {0.1f, Critical}}},
        {"a reaction over an earlier reaction's rise", {{0, Label}, {0.15f, Label}, {0, Plain}}},
    };
    const Vec3 enemy{0.3f, -0.5f, 0};
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            engine::Random::Seed(seed);
            std::vector<engine::Label*> labels;
            std::vector<GameObject*> shown;
            // Each text's ink, drawn alone, against every other's still showing.
            auto expectApart = [&](const char* when) {
                std::vector<Box> boxes;
                for (engine::Label* alone : labels) {
                    for (engine::Label* l : labels) l->SetEnabled(l == alone);
                    Draw();
                    boxes.push_back(alone->alpha() > 0.2f ? Ink(ground) : Box{});
                }
                for (engine::Label* l : labels) l->SetEnabled(true);
                for (size_t a = 0; a < boxes.size(); ++a)
                    for (size_t b = a + 1; b < boxes.size(); ++b)
                        EXPECT_FALSE(boxes[a].Overlaps(boxes[b]))
                            << c.name << ", seed " << seed << ", " << when << ": texts " << a << " and " << b;
            };
            for (const Birth& birth : c.births) {
                if (birth.after > 0) h.StepSeconds(birth.after, 0.05f);
                if (birth.kind == Label) {
                    ElementInteractionPopUp* l = Reaction(enemy);
                    l->OverloadInteraction();
                    labels.push_back(l->interactionText.Get());
                    shown.push_back(l->gameObject());
                } else {
                    DamagePopUp* n = Number(enemy);
                    n->SetDamage(98.f, ElementType::Voltic, birth.kind == Critical);
                    labels.push_back(n->damageText.Get());
                    shown.push_back(n->gameObject());
                }
            }
            expectApart("as the last is born");
            h.StepSeconds(0.1f, 0.05f);
            expectApart("at the last one's peak");
            h.StepSeconds(0.15f, 0.05f);
            expectApart("as they rise and fade");
            for (GameObject* go : shown)
                if (go->activeSelf()) pool->ReturnToPool(go);
            h.Step();
        }
}

}  // namespace
