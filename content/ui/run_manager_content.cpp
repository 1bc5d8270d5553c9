/*
 * Builds the run manager object and what it controls on screen and in the world: the HUD, the
 * skill choice, pause, settlement and loading canvases, and the entrance that ends a run.
 * BuildRunManager reads the tuning, adds the manager to a root object and fills its data, then
 * passes it to one builder after another, each of which stores its widgets in the manager's
 * fields. Buttons, animation events and the entrance's trigger call operations by name on a given
 * object, so both the name and the target object matter. The HUD is left on here, while the pause,
 * settlement and loading canvases and the entrance are switched off once they are wired.
 */
#include "content/ui/run_manager_content.hpp"

#include <memory>

#include "content/templates/element_effects.hpp"
#include "content/ui/loading_hints.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/pause_tabs.hpp"
#include "content/ui/skill_panels.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/feedback/feedback_player.hpp"
#include "engine/physics/circle_collider2d.hpp"
#include "engine/physics/trigger_events.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite_art.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/names.hpp"
#include "game/run/game_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/menus/ostrel_enter.hpp"
#include "game/menus/run_end_entrance_placement.hpp"
#include "game/menus/screen_size_manager.hpp"
#include "game/menus/settle_and_pause_buttons_behaviour.hpp"
#include "game/menus/button_hover.hpp"
#include "game/menus/simply_button_click_sound.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace pal = ui::palette;

// A panel that plays a short closing animation and then switches itself off.
// With an end event the event switches the panel off; without one an active-flag key does.
std::shared_ptr<engine::AnimatorController> ClosingPanelController(const std::string& openState,
                                                                   const std::string& closeState, float closeSeconds,
                                                                   const std::string& endEvent = {}) {
    // Opening grows the panel from 0.92 to full size in 0.18 seconds. Closing runs the same change
    // backwards, so it ends at the scale from which the next opening starts.
    auto open = std::make_shared<engine::AnimationClip>(openState, 0.18f, false);
    open->ScaleKeys("", {{0.f, {0.92f, 0.92f, 1}}, {0.18f, {1, 1, 1}}});
    auto close = std::make_shared<engine::AnimationClip>(closeState, closeSeconds, false);
    close->ScaleKeys("", {{0.f, {1, 1, 1}}, {closeSeconds, {0.92f, 0.92f, 1}}});
    // Either way the switch-off falls on closeSeconds, the clip's last instant, so the shrinking
    // is seen to its end. With an event name the clip itself hides nothing: if no component
    // answers that name, the panel stays on screen.
    if (endEvent.empty()) close->ActiveKeys("", {{0.f, true}, {closeSeconds, false}});
    else close->Event(closeSeconds, endEvent);
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState(openState, open);
    c->AddState(closeState, close);
    return c;
}

// The panels move while game time is stopped; on scaled time their clips would stand still, and a
// closing panel would never reach the event that hides it.
engine::Animator* AddUnscaledAnimator(GameObject* go, std::shared_ptr<engine::AnimatorController> controller) {
    auto* anim = go->AddComponent<engine::Animator>();
    anim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    anim->SetController(std::move(controller));
    return anim;
}

// Needs a button with a "Label" child, which is used without a check.
void AddHoverEffect(engine::Button* button) {
    auto* hover = button->gameObject()->AddComponent<game::ButtonHover>();
    hover->buttonText = button->gameObject()->FindChild("Label")->GetComponent<engine::Label>();
    hover->hoverSound = engine::AudioBank::Default().Get("hoverSound");
}

// The same picture as the lobby's coin but under its own sprite name, so a change here does not
// reach the upgrade shop.
engine::SpriteRef CoinIcon() {
    engine::PixelImage img(32, 32);
    engine::PaintCircle(img, {16, 16}, 14.f, Color::Hex(0xb8862b));
    engine::PaintCircle(img, {16, 16}, 11.f, Color::Hex(0xffcd55));
    engine::PaintRing(img, {16, 16}, 7.f, 2.f, Color::Hex(0xfff1a8));
    return engine::MakeSprite("ui/coin", img, 1.f);
}

engine::SpriteRef DashIcon() {
    engine::PixelImage img(32, 32);
    engine::PaintCircle(img, {16, 16}, 14.f, Color::White());
    engine::PaintCircle(img, {16, 16}, 10.f, Color{0.75f, 0.95f, 1.f, 1});
    return engine::MakeSprite("ui/dash_charge", img, 1.f);
}

// Three ellipses with half widths of 20, 15 and 9 pixels, largest first, since each is painted
// over the one before. Together they give a blue rim, a lighter band and a nearly white core.
engine::SpriteRef PortalSprite() {
    engine::PixelImage img(48, 64);
    engine::PaintEllipse(img, {24, 34}, {20, 28}, Color::Hex(0x3b5dc9, 0.9f));
    engine::PaintEllipse(img, {24, 34}, {15, 23}, Color::Hex(0x73eff7, 0.95f));
    engine::PaintEllipse(img, {24, 34}, {9, 16}, Color::Hex(0xf0f4ff, 0.95f));
    return engine::MakeSprite("world/run_end_entrance", img, 16.f, {0.5f, 0.1f});
}

// Fills the manager's HUD fields. Starting texts such as "100" and "00:00" are placeholders, as
// the labels are handed to the manager.
void BuildHud(game::GameManager& gm, GameObject* root) {
    GameObject* hud = ui::Canvas(engine::world(), "HUD", 10, root);
    gm.HUDGameObject = hud;

    // Texts sit on dark plates so they read on any ground (the meadow, the run-end entrance's glow).
    auto plate = [&](const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
        // A plate is made before the text it backs, so that it lies behind, and it takes no
        // clicks.
        ui::Panel(hud, name, anchor, position, size, pal::kHudPlate, ui::RoundedSprite())->raycastTarget = false;
    };

    // Hit points: the trailing bar under the main bar, the numbers beside it.
    engine::Image* hpBack = ui::Panel(hud, "HpBar", ui::kTopLeft, {40, -40}, {520, 38}, pal::kBarBack, ui::BarSprite());
    // The trail comes first so that the health bar covers it. In the other order it would hide the
    // bar instead of showing only where health was just lost.
    gm.bufferHpFill = ui::Bar(hpBack->gameObject(), "BufferHpFill", pal::kHealthTrail, ui::BarSprite());
    gm.hpFill = ui::Bar(hpBack->gameObject(), "HpFill", pal::kHealth, ui::BarSprite());
    plate("HpPlate", ui::kTopLeft, {40, -82}, {290, 46});
    // The current value is right aligned and ends at 160, the slash fills 160 to 190, and the
    // maximum starts at 190 left aligned. The numbers therefore stay close to the slash however
    // many digits they have.
    gm.currentHPCount = ui::Text(hud, "CurrentHP", ui::kTopLeft, {40, -84}, {120, 40}, "100", 30,
                                 engine::TextAlignment::Right);
    ui::Text(hud, "HpSlash", ui::kTopLeft, {160, -84}, {30, 40}, "/", 30, engine::TextAlignment::Center, pal::kSubtle);
    gm.maxHPCount = ui::Text(hud, "MaxHP", ui::kTopLeft, {190, -84}, {120, 40}, "100", 30,
                             engine::TextAlignment::Left, pal::kSubtle);

    // Experience across the top with the level beside it.
    engine::Image* expBack = ui::Panel(hud, "ExpBar", ui::kTop, {0, -14}, {1100, 18}, pal::kBarBack, ui::BarSprite());
    gm.expFillImage = ui::Bar(expBack->gameObject(), "ExpFill", pal::kExp, ui::BarSprite());
    // The level under the bar's right end, clear of the automatic-attack switch beside it.
    plate("LevelPlate", ui::kTop, {480, -36}, {150, 46});
    gm.levelText = ui::Text(hud, "Level", ui::kTop, {480, -37}, {150, 44}, "Lv.1", 34, engine::TextAlignment::Center,
                            pal::kText);
    plate("TimerPlate", ui::kTop, {0, -42}, {220, 74});
    gm.timeText = ui::Text(hud, "Timer", ui::kTop, {0, -44}, {300, 70}, "00:00", 56);

    // Currency held in this run.
    plate("OrvelPlate", ui::kTopLeft, {36, -130}, {230, 48});
    ui::Panel(hud, "OrvelIcon", ui::kTopLeft, {44, -134}, {40, 40}, Color::White(), CoinIcon())->raycastTarget = false;
    gm.orvelCount = ui::Text(hud, "OrvelCount", ui::kTopLeft, {96, -134}, {240, 40}, "0", 34,
                             engine::TextAlignment::Left, pal::kGold);

    // Dash charges above the dash button area (bottom right); three icons cover the highest cap.
    engine::SpriteRef dash = DashIcon();
    // The icons stand at -372, -328 and -284: a step of 44 with a width of 36 leaves gaps of 8.
    // They are added from left to right, so list index i is the i-th charge. A higher dash cap
    // needs a higher loop bound.
    for (int i = 0; i < 3; ++i) {
        engine::Image* icon = ui::Panel(hud, "DashCharge" + std::to_string(i), ui::kBottomRight,
                                        {-372 + i * 44.f, 650}, {36, 36}, Color::White(), dash);
        icon->raycastTarget = false;
        gm.dashCountImages.emplace_back(icon);
    }
    gm.dashReadyColor = Color{0.55f, 0.95f, 1.f, 1};
    gm.dashUnavailableColor = Color{0.3f, 0.32f, 0.4f, 0.7f};

    // The automatic-attack switch: its mark spins while automatic attack is on.
    // The on/off dot stands inside the switch, large enough to read at a glance; the caption beside it.
    engine::Button* autoButton = ui::TextButton(hud, "AutoAttackButton", ui::kTopRight, {-200, -40}, {200, 64}, "", 28);
    GameObject* autoCaption = autoButton->gameObject()->FindChild("Label");
    // The mark takes 14 to 62 inside the button (14 plus its width of 48), so the caption starts
    // at 62. Widening the mark means moving this edge too.
    autoCaption->GetComponent<engine::RectTransform>()->Stretch({62, 0}, {0, 0});
    Localize(autoCaption->GetComponent<engine::Label>(), "HUD-AutoAttack");
    // The HUD's buttons send their operations to the root, because the run manager component sits
    // there and not on the canvas.
    ui::OnClick(autoButton, root, "ToggleAutoAttack");
    engine::Image* mark = ui::Panel(autoButton->gameObject(), "AutoAttackMark", ui::kLeft, {14, 0}, {48, 48},
                                    Color::White(), ui::CircleSprite());
    mark->raycastTarget = false;
    auto spin = std::make_shared<engine::AnimationClip>("Spin", 1.2f, true);
    // The keys change the scale, not the angle: the mark shrinks to 0.7 and returns to 1 within
    // 1.2 seconds. The first and last keys are equal, so the loop repeats without a jump.
    spin->ScaleKeys("", {{0.f, {1, 1, 1}}, {0.6f, {0.7f, 0.7f, 1}}, {1.2f, {1, 1, 1}}});
    auto spinController = std::make_shared<engine::AnimatorController>();
    spinController->AddState("Spin", spin);
    gm.autoAttackMark = mark;
    gm.autoAttackAnim = AddUnscaledAnimator(mark->gameObject(), spinController);

    engine::Button* pauseButton = ui::TextButton(hud, "PauseButton", ui::kTopRight, {-40, -40}, {120, 64}, "II", 34);
    // The same operation is bound to the pause panel's continue button, so one toggle both opens
    // and closes the panel.
    ui::OnClick(pauseButton, root, "TriggerPausePanel");
}

// The tab pages are built first, because the skill page and the run page's buttons are placed
// inside them.
void BuildPausePanel(game::GameManager& gm, GameObject* root) {
    GameObject* canvas = ui::Canvas(engine::world(), "PausePanel", 20, root);
    ui::Fill(canvas, "Dim")->AddComponent<engine::Image>()->SetColor(pal::kDim);
    engine::Image* box = ui::Panel(canvas, "Box", ui::kCenter, {0, 0}, {kPauseBoxSize.x, kPauseBoxSize.y}, pal::kPanel,
                                   ui::RoundedSprite());
    Localize(ui::Text(box->gameObject(), "Title", ui::kTop, {0, -30}, {700, 80}, "", 58), "Pause-Title");
    PauseTabs tabs = BuildPauseTabs(canvas, box->gameObject());
    // The skill panel is built at its own size first and only then fitted, since the fitting works
    // from the finished panel.
    FitOnPage(BuildEquippedSkillsPage(tabs.skillsPage, root));
    GameObject* run = tabs.runPage;
    engine::Button* resume = ui::TextButton(run, "Resume", ui::kCenter, {0, 20}, {460, 96}, "");
    Localize(resume->gameObject()->FindChild("Label")->GetComponent<engine::Label>(), "Pause-Continue");
    ui::OnClick(resume, root, "TriggerPausePanel");
    // Continue has no sound of its own (the run manager's toggle is silent): the button brings one.
    resume->gameObject()->AddComponent<game::SimplyButtonClickSound>()->sound =
        engine::AudioBank::Default().Get("buttonClickSound");
    // A second binding on the same button: the first goes to the run manager, this one to the
    // button itself, where the sound component was just added.
    ui::OnClick(resume, resume->gameObject(), "PlayButtonClickSound");
    // Sits on the canvas because the return button below sends its operation there.
    auto* buttons = canvas->AddComponent<game::SettleAndPauseButtonsBehaviour>();
    buttons->buttonClickSound = engine::AudioBank::Default().Get("buttonClickSound");
    engine::Button* home = ui::TextButton(run, "ReturnToTitle", ui::kCenter, {0, -110}, {460, 96}, "");
    Localize(home->gameObject()->FindChild("Label")->GetComponent<engine::Label>(), "Pause-ReturnToTitle");
    ui::OnClick(home, canvas, "ReturnBackToTitle");
    AddHoverEffect(resume);
    AddHoverEffect(home);
    // The closing animation's last event switches the panel off.
    AddUnscaledAnimator(canvas, ClosingPanelController("OpenPauseMenu", "ClosePauseMenu", 0.15f, "SetSelfInactive"));
    // The closing clip ends by switching this same canvas off, so the panel is back in this state
    // after each close.
    canvas->SetActive(false);
    gm.pausePanel = canvas;
}

// Has an opening clip but no closing one: the only button made here leaves for the title.
void BuildSettlementPanel(game::GameManager& gm, GameObject* root) {
    GameObject* canvas = ui::Canvas(engine::world(), "SettlePanel", 30, root);
    ui::Fill(canvas, "Dim")->AddComponent<engine::Image>()->SetColor(pal::kDim);
    engine::Image* box = ui::Panel(canvas, "Box", ui::kCenter, {0, 0}, {820, 620}, pal::kPanel, ui::RoundedSprite());
    GameObject* b = box->gameObject();
    auto* buttons = canvas->AddComponent<game::SettleAndPauseButtonsBehaviour>();
    buttons->buttonClickSound = engine::AudioBank::Default().Get("buttonClickSound");
    buttons->settleTitle = ui::Text(b, "Title", ui::kTop, {0, -50}, {760, 100}, "", 68, engine::TextAlignment::Center,
                                    pal::kGold);
    Localize(ui::Text(b, "TimeCaption", ui::kCenter, {-150, 110}, {300, 60}, "", 38, engine::TextAlignment::Left,
                      pal::kSubtle),
             "Settle-Time");
    // Each row is split in the middle: the caption covers -300 to 0 and the value 0 to 300,
    // aligned to opposite outer edges.
    gm.settlementTimeCountText = ui::Text(b, "TimeCount", ui::kCenter, {150, 110}, {300, 60}, "00:00", 44,
                                          engine::TextAlignment::Right);
    Localize(ui::Text(b, "OrvelCaption", ui::kCenter, {-150, 30}, {300, 60}, "", 38, engine::TextAlignment::Left,
                      pal::kSubtle),
             "Settle-Orvel");
    gm.settlementOrvelCountText = ui::Text(b, "OrvelCount", ui::kCenter, {150, 30}, {300, 60}, "0", 44,
                                           engine::TextAlignment::Right, pal::kGold);
    engine::Button* home = ui::TextButton(b, "ReturnToTitle", ui::kBottom, {0, 80}, {460, 96}, "");
    Localize(home->gameObject()->FindChild("Label")->GetComponent<engine::Label>(), "Settle-ReturnToTitle");
    ui::OnClick(home, canvas, "ReturnBackToTitle");
    // The panel's opening animation names the outcome as it appears.
    auto open = std::make_shared<engine::AnimationClip>("OpenSettlement", 0.25f, false);
    // The event stands at time 0 because the title label is created empty; placed later, the panel
    // would grow into view without a title.
    open->ScaleKeys("", {{0.f, {0.9f, 0.9f, 1}}, {0.25f, {1, 1, 1}}}).Event(0.f, "SetSettleTitleByTime");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("OpenSettlement", open);
    AddUnscaledAnimator(canvas, controller);
    canvas->SetActive(false);
    gm.settlePanel = canvas;
}

// The sort order of 100 puts this canvas above the HUD (10), the pause panel (20) and the
// settlement panel (30), so it covers them whatever is open.
void BuildLoadingScreen(game::GameManager& gm, GameObject* root) {
    GameObject* canvas = ui::Canvas(engine::world(), "LoadingScreen", 100, root);
    ui::Fill(canvas, "Backdrop")->AddComponent<engine::Image>()->SetColor(Color::Hex(0x0c0e18));
    Localize(ui::Text(canvas, "Caption", ui::kBottom, {0, 200}, {900, 80}, "", 44, engine::TextAlignment::Center,
                      pal::kSubtle),
             "Loading-Caption");
    engine::Image* back = ui::Panel(canvas, "LoadingBar", ui::kBottom, {0, 130}, {900, 26}, pal::kBarBack, ui::BarSprite());
    gm.loadingFill = ui::Bar(back->gameObject(), "LoadingFill", pal::kExp, ui::BarSprite());
    BuildLoadingHints(canvas);
    // The fade-out's last event is the only step that hides the loading screen.
    AddUnscaledAnimator(canvas, ClosingPanelController("ShowLoading", "FadeOutLoading", 0.35f, "DeactivateLoadingScreen"));
    canvas->SetActive(false);
    gm.loadingScreen = canvas;
}

// The trigger, the effect and the component that plays it all sit on the one entrance object, so
// switching that object on or off controls the whole way out of the run.
void BuildRunEndEntrance(game::GameManager& gm, GameObject* root, const RunTuning& tuning) {
    GameObject* entrance = engine::world().CreateObject("RunEndEntrance", root);
    entrance->transform().SetLocalPosition({0, 2.5f, 0});
    // It shows beside the character, wherever the run has taken it.
    entrance->AddComponent<game::RunEndEntrancePlacement>()->offsetFromCharacter = tuning.entranceOffsetFromCharacter;
    auto* sr = entrance->AddComponent<engine::SpriteRenderer>();
    sr->sprite = PortalSprite();
    sr->material.additive = true;
    // Walking in plays the entrance's effect, whose last event settles the run as cleared.
    auto* collider = entrance->AddComponent<engine::CircleCollider2D>();
    // With the offset of 1.5 below, the circle covers heights from 0.6 to 2.4 above the entrance's
    // origin.
    collider->SetRadius(0.9f);
    collider->SetOffset({0, 1.5f});
    collider->SetIsTrigger(true);
    auto* enter = entrance->AddComponent<game::OstrelEnter>();
    auto* feedback = entrance->AddComponent<engine::FeedbackPlayer>();
    feedback->unscaled = true;  // the settlement stops game time while the effect still fades out
    // The steps overlap on one timeline: zoom and bloom build up until 0.6, the flash starts at
    // 0.4, and the run is settled at 0.7. The bloom then needs until 1.1 to fade, which is why the
    // effect must keep running after the settlement.
    feedback->AddCameraZoom(0.f, 4.f, 0.6f, engine::Ease::InQuad)
        .AddFlash(0.4f, Color{0.8f, 0.95f, 1.f, 0.9f}, 0.5f)
        .AddBloom(0.f, 3.f, 0.6f)
        .AddEvent(0.7f, "SettleGame")
        .AddBloom(0.7f, 0.f, 0.4f);
    enter->ostrelEntranceFeedback = feedback;
    auto* events = entrance->AddComponent<engine::TriggerEvents>();
    // Without the tag, anything else that enters the circle could end the run.
    events->requiredTag = game::names::kPlayerTag;
    // Bound to the entrance itself, where the OstrelEnter component and the effect it plays were
    // added above.
    events->onEnter.push_back(engine::OperationBinding::Bind(entrance, "PlayOstrelFeedback"));
    entrance->SetActive(false);
    gm.settleT = entrance;
}
}  // namespace

// Starts from the built-in values and writes over them what the file supplies. A file that cannot
// be loaded returns them untouched, so a caller gets usable tuning either way and has no failure
// to handle.
RunTuning LoadRunTuning(const std::filesystem::path& path) {
    constexpr const char* kFallback = "the built-in run length and entrance place are used";
    RunTuning tuning;
    const std::optional<nlohmann::json> root = engine::LoadJsonObjectFile(path, {"the run data", kFallback});
    if (!root) return tuning;
    engine::JsonReader r(*root, {.source = "Run data " + path.string()});
    // The length must be greater than 0; 0 itself is refused.
    r.Number("gameDuration", tuning.gameDuration, engine::NumberRange::Above(0));
    // The reader fills an array, so the pair goes through one that starts with the built-in
    // offset. It is copied back only when the read succeeds, so a bad pair never moves the
    // entrance along one axis alone.
    float offset[2] = {tuning.entranceOffsetFromCharacter.x, tuning.entranceOffsetFromCharacter.y};
    if (r.Object("runEndEntrance").Numbers("offsetFromCharacter", offset))
        tuning.entranceOffsetFromCharacter = {offset[0], offset[1]};
    return tuning;
}

// The manager has to exist before the builders run, as they write into its fields. The canvases
// carry their own sort orders, so the order of the calls does not decide which one covers another.
GameObject* BuildRunManager(engine::World& w, const RunManagerTemplates& templates) {
    const RunTuning tuning = LoadRunTuning(engine::platform::AssetsDir() / "run.json");
    // Before the run manager's creation step, which applies it at launch.
    game::GameManager::applySavedDisplayMode = &game::ScreenSizeManager::ApplySavedMode;
    GameObject* root = w.CreateObject("GameManager");
    auto* gm = root->AddComponent<game::GameManager>();
    gm->gameDuration = tuning.gameDuration;
    gm->PBS = &game::SharedStats();
    // The resonance data comes from the shipped element table, not from run.json.
    gm->resonance = ElementEffectsTable::Shipped().resonance;
    gm->playerPrefabs = templates.characters;
    gm->healPopUpPrefab = templates.healPopUp;
    engine::AudioBank& sounds = engine::AudioBank::Default();
    gm->coinPickUpSound = sounds.Get("coinPickUpSound");
    gm->skillPanelPopUpSound = sounds.Get("skillPanelPopUpSound");
    gm->playerGetHit = sounds.Get("playerGetHit");
    BuildHud(*gm, root);
    BuildSkillChoicePanels(*gm, root);
    BuildPausePanel(*gm, root);
    BuildSettlementPanel(*gm, root);
    BuildLoadingScreen(*gm, root);
    BuildRunEndEntrance(*gm, root, tuning);
    return root;
}

}  // namespace content
