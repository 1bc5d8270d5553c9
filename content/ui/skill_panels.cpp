/*
 * Builds the skill card interface: the level-up and chest choice panels, and the pause menu's page
 * of equipped skills. Each public function takes its card template from the world's game data,
 * building it on first use, and hands it to the component that will show cards. The builders
 * create the visual tree and store its labels, buttons and frames in game components, which then
 * drive them. Sprites are painted once and shared. The resonance block depends on several lists
 * that follow the order of kSkillElements.
 */
#include "content/ui/skill_panels.hpp"

#include <array>
#include <memory>
#include <string>

#include "content/art/element_art.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/anim/animation_clip.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/ui/scroll_view.hpp"
#include "game/names.hpp"
#include "game/skills/equipped_skill_card.hpp"
#include "game/skills/flip_show_behavior.hpp"
#include "game/skills/skill_card.hpp"
#include "game/skills/skill_selection_panel.hpp"
#include "game/skills/skills_inventory_manager.hpp"
#include "game/skills/skills_resonance_info_switch.hpp"
#include "game/data/game_data.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::TextAlignment;
using engine::Vec2;
namespace pal = ui::palette;

// Sort orders: the heads-up display is 10, the pause panel 20, the settlement 30.
constexpr int kChoiceSortOrder = 15;

// The resonance block's elements by position (Undril to Sylvar), by name.
const std::array<std::string, game::kSkillElements.size()> kElementNames = [] {
    std::array<std::string, game::kSkillElements.size()> names;
    // Index i is a position in kSkillElements, not an ElementType value. The names also become
    // parts of object names and localization keys, such as "Element-" plus the name.
    for (size_t i = 0; i < names.size(); ++i) names[i] = std::string(game::ElementName(game::kSkillElements[i]));
    return names;
}();

// The manager's field `field` of the element at position e of the resonance block.
template <class T>
struct ElementFieldOf {
    using Fields = game::SkillsInventoryManager::ElementFields;
    game::SkillsInventoryManager* inv;
    // A pointer to a member of ElementFields which is itself a pointer to a member of the manager.
    // The first step picks the kind of field (count, icon, colour), the second the manager's field
    // for one element.
    T game::SkillsInventoryManager::*Fields::*field;
    T* operator[](int e) const {
        // kElementFields is looked up by ElementIndex while e counts positions in the block, so e
        // goes through kSkillElements first. There is no range check: e must be below
        // kSkillElements.size().
        const Fields& f = game::SkillsInventoryManager::kElementFields[game::ElementIndex(game::kSkillElements[e])];
        // Returns the address of the field, so that `*counts[e] = label` writes straight into the
        // manager.
        return &(inv->*(f.*field));
    }
};

// A rounded card face shading from the element's colour at the top to a deep version of it.
const std::vector<engine::SpriteRef>& ElementBackgrounds() {
    static std::vector<engine::SpriteRef> sprites = [] {
        std::vector<engine::SpriteRef> out;
        // One sprite for each enum value below Null, so the list is indexed by ElementType value
        // and not by position in the resonance block. Null itself has no background.
        for (size_t e = 0; e < game::ElementIndex(game::ElementType::Null); ++e) {
            Color c = element_art::ElementColor(static_cast<game::ElementType>(e));
            engine::PixelImage face(64, 64);
            engine::PixelImage shade(64, 64);
            // The channels are scaled, not replaced: a channel of 0.8 becomes 0.44 at the top and
            // 0.128 at the bottom, or 0.16 for blue, which keeps a little more.
            engine::PaintVerticalGradient(shade, Color{c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1},
                                          Color{c.r * 0.16f, c.g * 0.16f, c.b * 0.2f, 1});
            // This white shape serves only as a mask; its alpha is kept below and its colour is
            // thrown away.
            engine::PaintRoundedRect(face, 0, 0, 64, 64, 26.f, Color::White());
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    Color m = face.At(x, y), s = shade.At(x, y);
                    // Colour comes from the gradient and alpha from the mask, so the corners
                    // outside the rounded shape stay transparent.
                    face.Set(x, y, Color{s.r, s.g, s.b, m.a});
                }
            out.push_back(engine::MakeSprite("ui/element_card_" + std::to_string(e), face, 1.f));
        }
        return out;
    }();
    return sprites;
}

engine::SpriteRef FrameSprite() {
    static engine::SpriteRef s = [] {
        engine::PixelImage img(64, 64);
        engine::PaintRoundedRect(img, 0, 0, 64, 64, 26.f, Color::White());
        engine::PixelImage inner(64, 64);
        // The inner shape is inset by 5 on each side (5 + 54 + 5 = 64). Its radius of 21 is the
        // outer 26 less the same 5, which keeps the ring equally wide around the corners.
        engine::PaintRoundedRect(inner, 5, 5, 54, 54, 21.f, Color::White());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Color c = img.At(x, y);
                // Cuts the inner shape out of the outer one. In the middle both alphas are 1,
                // giving 1 * (1 - 1) = 0; on the border the inner alpha is 0 and the outer one
                // stays. The ring is white, so each frame gets its colour from its tint.
                c.a *= 1.f - inner.At(x, y).a;
                img.Set(x, y, c);
            }
        return engine::MakeSprite("ui/card_frame", img, 1.f);
    }();
    return s;
}

engine::Image* Frame(GameObject* parent, const std::string& name, Color color) {
    engine::Image* img = ui::Panel(parent, name, ui::kCenter, {0, 0}, {0, 0}, color, FrameSprite());
    // Replaces the zero size given above: the frame follows its parent and stands out 6 units on
    // every side, so a 104 x 144 card gets a 116 x 156 frame.
    img->gameObject()->GetComponent<engine::RectTransform>()->Stretch({-6, -6}, {6, 6});
    // The border must cover the corner radius of 26, or the corners would be stretched with the
    // card. Two borders of 28 leave 8 of the 64 pixels as the stretchable middle.
    img->sliceBorder = 28;
    // The frame lies over the card's button and must not take its clicks.
    img->raycastTarget = false;
    // Frames start hidden; the card component receives the object and can switch it on.
    img->gameObject()->SetActive(false);
    return img;
}

// The card flips in: its width opens from nothing while it swings upright.
std::shared_ptr<engine::AnimatorController> FlipController() {
    auto flip = std::make_shared<engine::AnimationClip>("FlipShow", 0.32f, false);
    // The width overshoots to 1.06 at 0.2 s and settles at 1 when the clip ends at 0.32 s, the
    // moment the 8 degree tilt reaches 0.
    flip->ScaleKeys("", {{0.f, {0.f, 1, 1}}, {0.2f, {1.06f, 1, 1}}, {0.32f, {1, 1, 1}}})
        .RotationKeys("", {{0.f, 8.f}, {0.32f, 0.f}});
    // This clip has no keys. It gives the controller a state to rest in after the flip, so the
    // flip doesn't repeat.
    auto idle = std::make_shared<engine::AnimationClip>("Shown", 1.f, true);
    auto c = std::make_shared<engine::AnimatorController>();
    int show = c->AddState("FlipShow", flip);
    int shown = c->AddState("Shown", idle);
    c->AddBehaviour(show, std::make_shared<game::FlipShowBehavior>());
    // Exit time 1 is the end of the clip, so the flip plays through before the card rests.
    c->AddTransition(show, shown).ExitTime(1.f);
    c->SetDefaultState(show);
    return c;
}

GameObject* BuildCardTemplate(engine::World& w) {
    GameObject* card = w.CreateTemplate("SkillCard");
    card->SetLayer(w.NameToLayer(game::names::kUILayer));
    // The card has no size of its own: it fills whichever slot it is put in.
    card->AddComponent<engine::RectTransform>()->Stretch();
    auto* bg = card->AddComponent<engine::Image>();
    // Only a starting sprite. The whole list goes to the SkillCard below, as the element is not
    // known when the template is built.
    bg->sprite = ElementBackgrounds()[0];
    bg->sliceBorder = 28;
    auto* button = card->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    // The channels lie above 1, which makes a highlighted card brighter than its normal white
    // tint.
    button->highlightedColor = {1.12f, 1.12f, 1.12f, 1};
    auto* sc = card->AddComponent<game::SkillCard>();
    sc->background = bg;
    sc->elementalBackgrounds = ElementBackgrounds();
    sc->selectButton = button;
    sc->highlightFrame = Frame(card, "HighlightFrame", Color{1, 1, 1, 0.55f})->gameObject();
    sc->selectedFrame = Frame(card, "SelectedFrame", pal::kGold)->gameObject();

    engine::Image* iconBack = ui::Panel(card, "IconBack", ui::kTop, {0, -40}, {150, 150}, Color{0, 0, 0, 0.35f},
                                        ui::CircleSprite());
    // The decorations on the card let the pointer through to the background image, which is the
    // button's target.
    iconBack->raycastTarget = false;
    engine::Image* icon = ui::Panel(iconBack->gameObject(), "Icon", ui::kCenter, {0, 0}, {112, 112}, Color::White());
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    sc->skillIcon = icon;
    // The texts are stacked from the top: name at -200, type at -256, description from -300 to
    // -480. In a 600-high slot the level plate begins at -522, so a longer description has about
    // 40 units before it meets the plate.
    sc->skillNameText = ui::Text(card, "Name", ui::kTop, {0, -200}, {370, 60}, "", 40, TextAlignment::Center);
    sc->skillTypeText = ui::Text(card, "Type", ui::kTop, {0, -256}, {370, 36}, "", 24, TextAlignment::Center, pal::kSubtle);
    sc->skillDescriptionText = ui::Text(card, "Description", ui::kTop, {0, -300}, {350, 180}, "", 27, TextAlignment::Top);
    engine::Image* levelPlate = ui::Panel(card, "LevelPlate", ui::kBottom, {0, 22}, {180, 56}, Color{0, 0, 0, 0.45f},
                                          ui::RoundedSprite());
    levelPlate->raycastTarget = false;
    sc->nextSkillLevelText = ui::Text(levelPlate->gameObject(), "NextLevel", ui::kCenter, {0, 0}, {180, 56}, "", 34,
                                      TextAlignment::Center, pal::kGold);
    engine::AudioBank& sounds = engine::AudioBank::Default();
    sc->onSelectSound = sounds.Get("selectSound");
    sc->onHoverSound = sounds.Get("hoverSound");
    // The handler is given as a string, so renaming the method on the card also means changing it
    // here; the compiler won't notice a mismatch.
    ui::OnClick(button, card, "OnCardClicked");
    // Choice panels open at time scale 0: the flip runs on unscaled time.
    auto* anim = card->AddComponent<engine::Animator>();
    anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    anim->SetController(FlipController());
    return card;
}

game::SkillSelectionPanel* BuildChoicePanel(engine::World& w, GameObject* root, const std::string& name,
                                            const std::string& titleKey, const engine::Ref<GameObject>& cardTemplate) {
    GameObject* canvas = ui::Canvas(w, name, kChoiceSortOrder, root);
    // Takes every click, so nothing under the panel (the heads-up display's pause button) can be reached.
    ui::Fill(canvas, "Dim")->AddComponent<engine::Image>()->SetColor(Color{0.02f, 0.02f, 0.06f, 0.78f});
    auto* panel = canvas->AddComponent<game::SkillSelectionPanel>();
    // Both choice panels receive the same template object, so a change to it shows in both.
    panel->skillCardPrefab = cardTemplate;
    engine::AudioBank& sounds = engine::AudioBank::Default();
    panel->buttonClickSound = sounds.Get("confirmButtonSound");

    engine::Image* titlePlate = ui::Panel(canvas, "TitlePlate", ui::kTop, {0, -70}, {900, 100}, pal::kPanel,
                                          ui::RoundedSprite());
    titlePlate->raycastTarget = false;
    Localize(ui::Text(titlePlate->gameObject(), "Title", ui::kCenter, {0, 0}, {880, 96}, "", 54, TextAlignment::Center,
                      pal::kGold),
             titleKey);
    for (int i = 0; i < 3; ++i) {
        // Slot centres fall at -450, 0 and 450. With a width of 400 that leaves 50 units between
        // cards.
        GameObject* slot = ui::Node(canvas, "CardSlot" + std::to_string(i), ui::kCenter, {-450.f + 450.f * i, 40},
                                    {400, 600});
        panel->skillCardContainers.emplace_back(slot);
    }

    // The two buttons are centred at -240 and 240 and are 400 wide, so a gap of 80 units separates
    // them.
    engine::Button* refresh = ui::TextButton(canvas, "RefreshButton", ui::kBottom, {-240, 70}, {400, 110}, "", 38);
    // Relies on ui::TextButton naming its text child "Label"; the result is used at once, so that
    // name has to stay in step. The caption is then narrowed to the left part to make room for the
    // coin and the cost.
    engine::Label* refreshCaption = refresh->gameObject()->FindChild("Label")->GetComponent<engine::Label>();
    refreshCaption->gameObject()->GetComponent<engine::RectTransform>()->Place(ui::kLeft, {30, 0}, {190, 100});
    refreshCaption->alignment = TextAlignment::Left;
    Localize(refreshCaption, "Choice-Refresh");
    engine::Image* coin = ui::Panel(refresh->gameObject(), "Coin", ui::kRight, {-150, 0}, {40, 40}, Color::White(),
                                    engine::FindSprite("ui/coin"));
    coin->raycastTarget = false;
    panel->refreshCostText = ui::Text(refresh->gameObject(), "Cost", ui::kRight, {-20, 0}, {120, 100}, "50", 38,
                                      TextAlignment::Left);
    panel->refreshButton = refresh;

    engine::Button* confirm = ui::TextButton(canvas, "ConfirmButton", ui::kBottom, {240, 70}, {400, 110}, "", 40);
    confirm->targetGraphic->SetColor(Color::Hex(0x2f8f5b));
    Localize(confirm->gameObject()->FindChild("Label")->GetComponent<engine::Label>(), "Choice-Confirm");
    panel->confirmButton = confirm;
    // Hidden last, once everything is wired. The panel stays off until something activates its
    // canvas.
    canvas->SetActive(false);
    return panel;
}

// One equipped card: icon on its element's background with the level below.
GameObject* BuildEquippedCardTemplate(engine::World& w) {
    GameObject* card = w.CreateTemplate("EquippedSkillCard");
    card->SetLayer(w.NameToLayer(game::names::kUILayer));
    auto* rect = card->AddComponent<engine::RectTransform>();
    rect->Place(ui::kTopLeft, {0, 0}, {104, 144});
    // The centred pivot makes scaling or turning the card work around its middle. It is set after
    // Place, which positions the card by its top-left corner.
    rect->pivot = {0.5f, 0.5f};
    auto* bg = card->AddComponent<engine::Image>();
    // A starting sprite as on the choice card; here the inventory manager holds the full list of
    // backgrounds.
    bg->sprite = ElementBackgrounds()[0];
    bg->sliceBorder = 28;
    auto* button = card->AddComponent<engine::Button>();
    button->targetGraphic = bg;
    auto* ec = card->AddComponent<game::EquippedSkillCard>();
    ec->cardBackground = bg;
    ec->selectedFrame = Frame(card, "SelectedFrame", pal::kGold)->gameObject();
    engine::Image* icon = ui::Panel(card, "Icon", ui::kTop, {0, -12}, {80, 80}, Color::White());
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    ec->skillIcon = icon;
    // The icon ends 92 units below the top and this label begins at 96 on the 144-high card, so
    // the two don't touch.
    ec->levelText = ui::Text(card, "Level", ui::kBottom, {0, 8}, {104, 40}, "Lv. 1", 26, TextAlignment::Center, pal::kGold);
    ec->selectSound = engine::AudioBank::Default().Get("selectSound");
    return card;
}

}  // namespace

void BuildSkillChoicePanels(game::GameManager& gm, GameObject* root) {
    engine::World& w = engine::world();
    // One card template a world, kept by its game data.
    struct ChoiceCardTemplate {
        // The struct's type is the key under which the game data keeps the template. The equipped
        // page uses a different struct, so the two templates never share a slot.
        engine::Ref<GameObject> card;
    };
    // This must stay a reference: the assignment below then stores the new template in the game
    // data, and the next call in this world finds it and skips the build.
    engine::Ref<GameObject>& cardTemplate = game::GameData::Of(w).Keep<ChoiceCardTemplate>().card;
    if (!cardTemplate) cardTemplate = BuildCardTemplate(w);
    gm.skillSelectionPanel = BuildChoicePanel(w, root, "SkillSelectionPanel", "Choice-LevelUpTitle", cardTemplate);
    gm.chestExquisiteSelectionPanel = BuildChoicePanel(w, root, "ChestSelectionPanel", "Choice-ChestTitle", cardTemplate);
}

// Takes two parents on purpose: the visible page goes under pauseCanvas and the inventory manager
// under root. The return value is the page object, not the manager.
GameObject* BuildEquippedSkillsPage(GameObject* pauseCanvas, GameObject* root) {
    engine::World& w = engine::world();
    struct EquippedCardTemplate {
        engine::Ref<GameObject> card;
    };
    engine::Ref<GameObject>& cardTemplate = game::GameData::Of(w).Keep<EquippedCardTemplate>().card;
    if (!cardTemplate) cardTemplate = BuildEquippedCardTemplate(w);

    engine::Image* page = ui::Panel(pauseCanvas, "EquippedSkillsPage", ui::kCenter, {400, 0}, {1080, 900}, pal::kPanel,
                                    ui::RoundedSprite());
    GameObject* p = page->gameObject();
    // The manager lives on an object that is always on: every run reset reaches it while the pause
    // panel, and so the page, is hidden.
    auto* inv = engine::world().CreateObject("SkillsInventoryManager", root)->AddComponent<game::SkillsInventoryManager>();
    inv->equippedSkillCardPrefab = cardTemplate;
    inv->elementBackgrounds = ElementBackgrounds();
    // Set before the resonance labels are built, because the 2x and 4x texts below read it as
    // their starting colour.
    inv->deactiveColor = Color{0.42f, 0.44f, 0.52f, 1};
    Localize(ui::Text(p, "Title", ui::kTop, {0, -24}, {1000, 70}, "", 48, TextAlignment::Center, pal::kGold),
             "Equip-Title");

    // The card grid: three columns in a scroll view.
    engine::Image* viewportBack = ui::Panel(p, "Viewport", ui::kTopLeft, {30, -110}, {380, 470}, Color{0, 0, 0, 0.3f},
                                            ui::RoundedSprite());
    GameObject* viewport = viewportBack->gameObject();
    // Cuts off cards that scroll past the edge of the viewport; without it they would draw over
    // the rest of the page.
    viewport->GetComponent<engine::RectTransform>()->clipChildren = true;
    // Starts exactly as high as the viewport, so there is nothing to scroll at first. The manager
    // gets this object as its card container.
    GameObject* content = ui::Node(viewport, "Content", ui::kTop, {0, 0}, {370, 470});
    auto* scroll = viewport->AddComponent<engine::ScrollView>();
    scroll->viewport = viewport->GetComponent<engine::RectTransform>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    inv->cardsContainer = content;

    // The detail view.
    inv->selectedSkillNameText = ui::Text(p, "SelectedName", ui::kTopLeft, {440, -110}, {610, 60}, "", 40,
                                          TextAlignment::Left, pal::kGold);
    inv->selectedSkillDescriptionText = ui::Text(p, "SelectedDescription", ui::kTopLeft, {440, -176}, {610, 150}, "",
                                                 28, TextAlignment::TopLeft);

    // The eight stats with their run bonus.
    struct Stat {
        const char* key;
        // Points at the manager's own reference, so that writing through it in the loop fills the
        // field.
        engine::Ref<engine::Label>* label;
    };
    const Stat stats[] = {{"PU-name-MaxHealth", &inv->extraHPText},
                          {"PU-name-BaseAttack", &inv->extraAttText},
                          {"PU-name-DamageResistanceRate", &inv->extraResistanceText},
                          {"PU-name-CritRate", &inv->extraCritRateText},
                          {"PU-name-CritDamage", &inv->extraCritDMGText},
                          {"PU-name-MaxDashCount", &inv->extraDashCountText},
                          {"PU-name-MovementSpeed", &inv->extraMoveSpeedMultiText},
                          {"PU-name-MagnetAreaRadius", &inv->extraMagnetAreaMultiText}};
    // One row a stat under the description, the name on the left and the value right-aligned, at a size
    // that reads at 14 pixels or more once the page is fitted into the pause menu (26 units there).
    constexpr float kNameWidth = 380.f, kValueWidth = 230.f, kRow = 30.f, kStatFont = 26.f;
    for (int i = 0; i < 8; ++i) {
        // The first row starts at -336, 10 units under the description's end at -326. Row 7 starts
        // at -546 and ends at -576, still above the resonance title at -604. One more row would
        // run into that title.
        const float x = 440.f, y = -336.f - kRow * static_cast<float>(i);
        Localize(ui::Text(p, std::string("StatName") + std::to_string(i), ui::kTopLeft, {x, y}, {kNameWidth, kRow}, "",
                          kStatFont, TextAlignment::Left, pal::kSubtle),
                 stats[i].key);
        engine::Label* value = ui::Text(p, std::string("StatValue") + std::to_string(i), ui::kTopLeft,
                                        {x + kNameWidth, y}, {kValueWidth, kRow}, "", kStatFont, TextAlignment::Right);
        // Rows are only 30 units high, so a wrapped value would spill into the next one.
        value->wordWrap = false;
        *stats[i].label = value;
    }

    // The element resonance block: per element a button with its lit icon and count, the two-skill and
    // four-skill labels under it, and an information page shown by the button.
    Localize(ui::Text(p, "ResonanceTitle", ui::kTopLeft, {30, -604}, {600, 44}, "", 30, TextAlignment::Left, pal::kGold),
             "Equip-ResonanceTitle");
    auto* info = p->AddComponent<game::SkillsResonanceInfoSwitch>();
    info->clickSound = engine::AudioBank::Default().Get("buttonSwitchSound");
    using Fields = game::SkillsInventoryManager::ElementFields;
    // Each of these maps a block position to one kind of field in the manager, so the loop below
    // needs no case for each element.
    const ElementFieldOf<engine::Ref<engine::Label>> counts{inv, &Fields::countText}, twos{inv, &Fields::twoXText},
        fours{inv, &Fields::fourXText};
    const ElementFieldOf<engine::Ref<GameObject>> icons{inv, &Fields::activeIcon};
    const ElementFieldOf<Color> lit{inv, &Fields::litColor};
    // This list and the one after it are matched to kSkillElements by position alone. A different
    // order there would put one element's name and colour on another's button, and nothing would
    // report it.
    engine::Ref<engine::Button>* buttons[] = {&info->undrilButton, &info->fyrelButton, &info->glacilButton,
                                              &info->volticButton, &info->terralButton, &info->zephalButton,
                                              &info->sylvarButton};
    engine::Ref<GameObject>* pages[] = {&info->undrilInfo, &info->fyrelInfo, &info->glacilInfo, &info->volticInfo,
                                        &info->terralInfo, &info->zephalInfo, &info->sylvarInfo};
    // The strip is 110 high and 24 above the bottom of the 900-high page, so its top is at -766,
    // just under the 4x labels, which end at -764.
    engine::Image* infoBack = ui::Panel(p, "ResonanceInfo", ui::kBottom, {0, 24}, {1020, 110}, Color{0, 0, 0, 0.3f},
                                        ui::RoundedSprite());
    infoBack->raycastTarget = false;
    for (int e = 0; e < static_cast<int>(game::kSkillElements.size()); ++e) {
        const Color color = element_art::ElementColor(game::kSkillElements[static_cast<size_t>(e)]);
        // Columns are 146 apart: a 136-wide button and a gap of 10. The seventh starts at 906 and
        // ends at 1042, inside the page's 1080.
        const float x = 30.f + 146.f * static_cast<float>(e);
        engine::Button* b = ui::TextButton(p, std::string(kElementNames[e]) + "Button", ui::kTopLeft, {x, -656},
                                           {136, 60}, "", 26);
        // The button wears a darkened element colour, while the active icon below and the
        // manager's lit colour use it in full.
        b->targetGraphic->SetColor(Color{color.r * 0.35f, color.g * 0.35f, color.b * 0.35f, 1});
        Localize(b->gameObject()->FindChild("Label")->GetComponent<engine::Label>(),
                 std::string("Element-") + kElementNames[e]);
        *buttons[e] = b;
        engine::Image* activeIcon = ui::Panel(p, std::string(kElementNames[e]) + "ActiveIcon", ui::kTopLeft,
                                              {x + 6, -724}, {30, 30}, color, ui::CircleSprite());
        activeIcon->raycastTarget = false;
        *icons[e] = activeIcon->gameObject();
        *counts[e] = ui::Text(p, std::string(kElementNames[e]) + "Count", ui::kTopLeft, {x + 40, -720}, {40, 38}, "0",
                              28, TextAlignment::Left);
        *twos[e] = ui::Text(p, std::string(kElementNames[e]) + "TwoX", ui::kTopLeft, {x + 78, -706}, {60, 30}, "2x",
                            26, TextAlignment::Left, inv->deactiveColor);
        *fours[e] = ui::Text(p, std::string(kElementNames[e]) + "FourX", ui::kTopLeft, {x + 78, -734}, {60, 30}, "4x",
                             26, TextAlignment::Left, inv->deactiveColor);
        *lit[e] = color;
        // The information texts all lie on the same spot in the strip, so they depend on
        // SkillsResonanceInfoSwitch to show one at a time.
        engine::Label* page = ui::Text(infoBack->gameObject(), std::string(kElementNames[e]) + "Info", ui::kCenter,
                                       {0, 0}, {990, 100}, "", 26, TextAlignment::Center);
        Localize(page, std::string("Equip-Resonance-") + kElementNames[e]);
        *pages[e] = page->gameObject();
    }
    return p;
}

}  // namespace content
