// The heads-up display at 1280 x 720 as drawn: every text at least 14 pixels high, no two elements of
// the display on top of one another, and an automatic-attack dot that can be seen at a glance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/setup.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/run/game_manager.hpp"
#include "harness/harness.hpp"

namespace {
using engine::GameObject;
using engine::UIRect;

bool Overlap(const UIRect& a, const UIRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayout : public ::testing::Test {
protected:
    HudLayout() {
        h = std::make_unique<test::Harness>(test::HarnessOptions{.setup = content::InstallGame});
        h->LoadScene(0);
        h->Step();
        h->LoadScene(1);
        h->Step(3);
    }
    ~HudLayout() override {
        h.reset();
    }
    game::GameManager& gm() { return *game::GameManager::instance.Get(); }

    // The drawn pixel height of every shown label with text under a root, with its path.
    std::vector<std::pair<std::string, float>> TextSizes(GameObject* root) {
        std::vector<std::pair<std::string, float>> out;
        auto* ui = engine::UISystem::Get();
        for (engine::Label* l : root->GetComponentsInChildren<engine::Label>()) {
            if (l->text().empty() || !l->isActiveAndEnabled()) continue;
            auto* rt = l->gameObject()->GetComponent<engine::RectTransform>();
            engine::Canvas* canvas = rt ? rt->rootCanvas() : nullptr;
            if (!canvas) continue;
            const float px = l->fontSize() * ui->MappingOf(*canvas).scale * rt->Frame().scale.y;
            out.emplace_back(l->gameObject()->name() + " \"" + l->text() + "\"", px);
        }
        return out;
    }
    void ExpectReadable(GameObject* root, const char* where) {
        for (const auto& [name, px] : TextSizes(root)) EXPECT_GE(px, 14.f) << where << ": " << name;
    }

    std::unique_ptr<test::Harness> h;
};

TEST_F(HudLayout, NoTwoHeadsUpElementsOverlapAndEveryTextIsFourteenPixelsOrMore) {
    GameObject* hud = gm().HUDGameObject.Get();
    ASSERT_NE(hud, nullptr);
    // The display's elements: a plate and the texts standing on it count as one (the texts lie within it).
    std::vector<std::pair<std::string, UIRect>> elements;
    std::vector<UIRect> plates;
    for (GameObject* e : hud->transform().children()) {
        if (!e->activeInHierarchy()) continue;
        auto* rt = e->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const std::string name = e->name();
        if (name.find("Plate") != std::string::npos) plates.push_back(rt->PixelRect());
        elements.emplace_back(name, rt->PixelRect());
    }
    for (size_t a = 0; a < elements.size(); ++a)
        for (size_t b = a + 1; b < elements.size(); ++b) {
            const auto& [na, ra] = elements[a];
            const auto& [nb, rb] = elements[b];
            if (!Overlap(ra, rb)) continue;
            // A plate holds the texts and icons that stand on it (their centres lie within it).
            bool onOnePlate = false;
            for (const UIRect& p : plates)
                if ((p == ra || p.Contains(ra.center())) && (p == rb || p.Contains(rb.center()))) onOnePlate = true;
            EXPECT_TRUE(onOnePlate) << na << " overlaps " << nb;
        }
    ExpectReadable(hud, "HUD");
    // The automatic-attack switch's dot can be seen at a glance.
    const UIRect dot = gm().autoAttackMark->gameObject()->GetComponent<engine::RectTransform>()->PixelRect();
    EXPECT_GE(dot.width, 30.f);
}

TEST_F(HudLayout, ThePauseMenusPagesShowTextsOfFourteenPixelsOrMore) {
    gm().TriggerPausePanel();
    h->Step(2);
    GameObject* pause = gm().pausePanel.Get();
    ASSERT_TRUE(pause->activeSelf());
    // The run page and the fitted skills page, each in turn.
    for (const char* name : {"RunPage", "SkillsPage"}) {
        for (const char* other : {"RunPage", "SkillsPage", "SettingsTabPage"})
            if (GameObject* p = h->Find(other, true)) p->SetActive(std::string(other) == name);
        h->Step(2);
        ExpectReadable(pause, name);
    }
}

}  // namespace
