/*
 * Reads the lobby's prices and unlock records, reconciles them with the character roster and
 * builds the two hidden canvases of the lobby. The data comes from lobby.json or, when that cannot
 * be used, from the text built into the program; CardsInRosterOrder and UnlocksOfTheRoster then
 * log and settle any disagreement with the roster. Both panels lay out their cards with BuildCard
 * from a constant CardRow, and store the made widgets in a manager component on the canvas.
 * Buttons reach that manager by operation name, so a renamed operation has to change here too.
 * Card order carries meaning in both panels: a card's position is its stat's or its character's
 * index.
 */
#include "content/ui/lobby_panels.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "content/templates/built_in_tables.hpp"
#include "content/ui/localize.hpp"
#include "content/ui/ui_kit.hpp"
#include "engine/audio/audio_bank.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/json_file.hpp"
#include "engine/core/json_reader.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/sprite_art.hpp"
#include "game/menus/character_card.hpp"
#include "game/menus/character_selection_manager.hpp"
#include "game/menus/character_unlocker.hpp"
#include "game/menus/power_up_manager.hpp"
#include "game/progress/player_base_stats.hpp"
#include "game/services.hpp"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::PixelImage;
using engine::SpriteRef;
using engine::Vec2;
namespace pal = ui::palette;
using Json = nlohmann::json;

// ---------------------------------------------------------------- authored data

constexpr const char* kLobbyFallback = "the built-in character prices and unlocks are used.";

// A price of 0 is inside the accepted range, a negative one is not.
void ReadPrice(engine::JsonReader& r, CharacterPrice& p) {
    r.String("characterName", p.characterName);
    r.Int("orvelCost", p.orvelCost, engine::IntRange::AtLeast(0));
}

void ReadUnlock(engine::JsonReader& r, game::CharacterUnlockData& u) {
    r.Int("unlockTimeIndex", u.unlockTimeIndex);
    r.Strings("characterNamesToUnlock", u.characterNamesToUnlock);
}

// Returns nothing as soon as one of the two lists fails, so a caller never gets prices from one
// source and unlocks from another. The prices are read first; when they fail, the unlock records
// are not looked at, and their own errors show up only after the prices are mended.
std::optional<LobbyData> ReadLobbyData(const Json& root, const std::string& source) {
    engine::JsonReader r(root, {.source = "Lobby data " + source, .keeps = kLobbyFallback, .level = engine::LogLevel::Error});
    LobbyData data;
    if (!r.Records("characterPrices", data.characterPrices, ReadPrice, 1) ||
        !r.Records("unlockDatas", data.unlockDatas, ReadUnlock))
        return std::nullopt;
    return data;
}

// The shipped file as it was when the program was built.
const LobbyData& BuiltInLobbyData() {
    // Parsed on the first call and kept for the rest of the program, so the returned reference,
    // and iterators into its lists, stay valid. The lambda lets the constant be set from several
    // steps.
    static const LobbyData data = [] {
        const std::string source = "(built in)";
        const std::optional<Json> root =
            engine::LoadJsonObject(BuiltInLobbyDataText(), source, {"the built-in lobby data", "no character has a card"});
        // An empty LobbyData ends the chain of fallbacks: nothing stands behind the built-in text,
        // and calling LoadLobbyData's fallback from here would lead back into this same
        // initialisation.
        return root ? ReadLobbyData(*root, source).value_or(LobbyData{}) : LobbyData{};
    }();
    return data;
}

}  // namespace

// One bad record and the whole file gives way: prices and unlocks only make sense together.
LobbyData LoadLobbyData(const std::filesystem::path& path) {
    // The first of two stages that can fail: here the file is missing or is no JSON object, below
    // its records are bad. Both end in a copy of the same built-in data.
    const std::optional<Json> root = engine::LoadJsonObjectFile(path, {"the lobby data", kLobbyFallback});
    if (!root) return BuiltInLobbyData();
    // value_or evaluates its argument even when the file is good, so the built-in text is parsed
    // on the first load in any case.
    return ReadLobbyData(*root, path.string()).value_or(BuiltInLobbyData());
}

// Walks the roster, not the price list, so the result has exactly one card per roster character
// and card i belongs to roster entry i. With the roster A, B, C and prices for C, X and A, the
// cards come out as A, B, C: B takes its built-in price and X is only logged.
std::vector<CharacterPrice> CardsInRosterOrder(const LobbyData& data, const CharacterRoster& roster) {
    // The iterator belongs to the list passed in and must be compared with that same list's end.
    // When a name is listed twice, the first entry wins.
    const auto priceOf = [](const std::vector<CharacterPrice>& prices, const std::string& name) {
        return std::find_if(prices.begin(), prices.end(), [&](const CharacterPrice& p) { return p.characterName == name; });
    };
    std::vector<CharacterPrice> cards;
    for (const CharacterRecord& c : roster.characters) {
        if (auto it = priceOf(data.characterPrices, c.name); it != data.characterPrices.end()) {
            cards.push_back(*it);
            continue;
        }
        // This lookup is also made when the data already is the built-in data; then the name is
        // missing here as well and the cost becomes 0.
        const std::vector<CharacterPrice>& builtIn = BuiltInLobbyData().characterPrices;
        const auto known = priceOf(builtIn, c.name);
        const int cost = known != builtIn.end() ? known->orvelCost : 0;
        engine::log::Error("Lobby data: \"characterPrices\" has no price for the character " + c.name +
                           " of the roster; its card costs " + std::to_string(cost) + " orvel" +
                           (known != builtIn.end() ? " (the built-in price)" : ""));
        cards.push_back({c.name, cost});
    }
    // This second pass only reports. The cards were made from the roster, so a name the roster
    // lacks has no card to remove.
    for (const CharacterPrice& p : data.characterPrices)
        if (!roster.Find(p.characterName))
            engine::log::Error("Lobby data: \"characterPrices\" names " + p.characterName +
                               ", who is not in the character roster (characters.json); no card is made for that name");
    return cards;
}

// Edits a copy and leaves the loaded data as it was. A record that loses all its names stays in
// the list with an empty name list, so the number and order of the records do not change.
std::vector<game::CharacterUnlockData> UnlocksOfTheRoster(const LobbyData& data, const CharacterRoster& roster) {
    std::vector<game::CharacterUnlockData> unlocks = data.unlockDatas;
    for (game::CharacterUnlockData& u : unlocks)
        std::erase_if(u.characterNamesToUnlock, [&](const std::string& name) {
            // False keeps the name. erase_if asks once for each element, so the logging inside the
            // test gives one message for each stray entry.
            if (roster.Find(name)) return false;
            engine::log::Error("Lobby data: \"unlockDatas\" names " + name +
                               ", who is not in the character roster (characters.json); that name is left out");
            return true;
        });
    return unlocks;
}

LobbyData LoadLobbyData() { return LoadLobbyData(engine::platform::AssetsDir() / "lobby.json"); }

namespace {

// ---------------------------------------------------------------- art

SpriteRef RoundedFill(const std::string& name, Color fill, Color edge) {
    // The edge colour fills the whole 64 x 64 square and the fill is painted over it, 4 pixels in
    // on each side. The inner radius is smaller by the same 4 (26 to 22), which keeps the border
    // equally wide round the corners.
    PixelImage img(64, 64);
    engine::PaintRoundedRect(img, 0, 0, 64, 64, 26.f, edge);
    engine::PaintRoundedRect(img, 4, 4, 56, 56, 22.f, fill);
    return engine::MakeSprite(name, img, 1.f);
}

// Painted from the outside in, because each shape covers the one before it: the 11 pixel disc
// leaves a 3 pixel darker rim of the 14 pixel one. Both panels call this, and each call makes the
// sprite again under the same name.
SpriteRef Coin() {
    PixelImage img(32, 32);
    engine::PaintCircle(img, {16, 16}, 14.f, Color::Hex(0xb8862b));
    engine::PaintCircle(img, {16, 16}, 11.f, Color::Hex(0xffcd55));
    engine::PaintRing(img, {16, 16}, 7.f, 2.f, Color::Hex(0xfff1a8));
    return engine::MakeSprite("ui/lobby_coin", img, 1.f);
}

// The eight stat icons, 12 x 12 pixel art enlarged, named as the stats' details name them.
void MakeStatIcons() {
    engine::Palette p{{'r', Color::Hex(0xe43b44)}, {'R', Color::Hex(0xff8a8a)}, {'s', Color::Hex(0xc0cbdc)},
                      {'S', Color::Hex(0xffffff)}, {'g', Color::Hex(0xfeae34)}, {'b', Color::Hex(0x3b5dc9)},
                      {'B', Color::Hex(0x73eff7)}, {'y', Color::Hex(0xfee761)}, {'o', Color::Hex(0xf77622)},
                      {'k', Color::Hex(0x5a6988)}, {'m', Color::Hex(0xb55088)}, {'w', Color::Hex(0x8b9bb4)}};
    // Each icon is its rows of palette letters, one row a line, so the picture reads in the source.
    auto icon = [&](const char* name, std::string_view art) {
        // The rows are views into the string literals below, which live as long as the program, so
        // nothing is copied here.
        std::vector<std::string_view> rows;
        // Each literal starts with a line break, so the first pass finds an end equal to the start
        // and adds no row. The last row has no line break after it: its end is set to the text's
        // length, and the next start lies past it, which ends the loop.
        for (size_t at = 0; at < art.size();) {
            size_t end = art.find('\n', at);
            if (end == std::string_view::npos) end = art.size();
            if (end > at) rows.push_back(art.substr(at, end - at));
            at = end + 1;
        }
        // Enlarging 8 times turns 12 x 12 letters into 96 x 96 pixels. BuildPowerUpPanel looks the
        // sprite up by this prefix and the stat's name, so both have to match kStatCards.
        engine::MakeSprite(std::string("StatIcon_") + name, engine::Upscale(engine::PixelArt(rows, p), 8), 1.f);
    };
    icon("MaxHealth", R"(
............
..rr....rr..
.rRRr..rrrr.
rRRrrrrrrrrr
rRrrrrrrrrrr
rrrrrrrrrrrr
.rrrrrrrrrr.
..rrrrrrrr..
...rrrrrr...
....rrrr....
.....rr.....
............)");
    icon("BaseAttack", R"(
..........SS
.........SsS
........SsS.
.......SsS..
......SsS...
..g..SsS....
...gSsS.....
....gS......
...g.g......
..k...g.....
.k..........
k...........)");
    icon("DamageResistanceRate", R"(
............
.bbbbbbbbbb.
.bBBBBBBBBb.
.bBbbbbbbBb.
.bBbBBBBbBb.
.bBbBBBBbBb.
.bBbbbbbbBb.
..bBBBBBBb..
..bbBBBBbb..
...bbBBbb...
.....bb.....
............)");
    icon("CritRate", R"(
.....rr.....
.....rr.....
...rrrrrr...
..rr.rr.rr..
.rr..rr..rr.
rrrrrSSrrrrr
rrrrrSSrrrrr
.rr..rr..rr.
..rr.rr.rr..
...rrrrrr...
.....rr.....
.....rr.....)");
    icon("CritDamage", R"(
.....yy.....
.....yy.....
....yooy....
yy.yoooy.yy.
.yyooSSooyy.
..yoSSSSoy..
..yoSSSSoy..
.yyooSSooyy.
yy.yoooy.yy.
....yooy....
.....yy.....
.....yy.....)");
    icon("MovementSpeed", R"(
............
...BB.......
..BB...BB...
.BB...BB....
BB...BB...BB
BBBBBBBBBBBB
BB...BB...BB
.BB...BB....
..BB...BB...
...BB.......
............
............)");
    icon("MagnetAreaRadius", R"(
............
..rrr..sss..
.rrrr..ssss.
rrr......sss
rr........ss
rr........ss
rr........ss
rrr......sss
.rrrrrrrrrr.
..rrrrrrrr..
....rrrr....
............)");
    icon("MaxDashCount", R"(
............
B....B......
BB...BB.....
.BB...BB....
..BB...BB...
...BB...BB..
...BB...BB..
..BB...BB...
.BB...BB....
BB...BB.....
B....B......
............)");
}

// The label is created without text because the key supplies it; a text given here would be
// replaced by the localized one.
engine::Label* LocalizedText(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                             const std::string& key, float fontSize,
                             engine::TextAlignment align = engine::TextAlignment::Center, Color color = pal::kText) {
    engine::Label* l = ui::Text(parent, name, anchor, pos, size, "", fontSize, align, color);
    Localize(l, key);
    return l;
}

// Relies on the button having a child called "Label" that carries a Label, as the buttons of
// ui::TextButton do. There is no check, so do not pass a card's button, whose text child is called
// "Name".
engine::Label* ButtonLabel(engine::Button* b) { return b->gameObject()->FindChild("Label")->GetComponent<engine::Label>(); }

// A close button; what it calls is wired once the title screen exists (ConnectLobbyToTitle).
engine::Button* CloseButton(GameObject* box) {
    engine::Button* close = ui::TextButton(box, "CloseButton", ui::kTopRight, {-30, -30}, {200, 80}, "", 36);
    Localize(ButtonLabel(close), "Lobby-Close");
    return close;
}

// Hands back two objects: the canvas, which carries the manager component and is the one switched
// on and off, and through box the centred panel that holds the content. The box pointer is written
// without a check and must not be null.
GameObject* PanelCanvas(engine::World& w, const std::string& name, int sortOrder, GameObject** box, Vec2 size) {
    GameObject* canvas = ui::Canvas(w, name, sortOrder);
    ui::Fill(canvas, "Dim")->AddComponent<engine::Image>()->SetColor(pal::kDim);
    *box = ui::Panel(canvas, "Box", ui::kCenter, {0, 0}, size, pal::kPanel, ui::RoundedSprite())->gameObject();
    return canvas;
}

// ---------------------------------------------------------------- the card rows

// How a row of lobby cards is laid out: each card has a gold frame behind it, shown for the pick, a
// clickable body, a picture and its localized name. The shop and the character panel have a row each.
struct CardRow {
    const char* framePrefix;  // the frame is named this + the card's id, the body "Card_" + id
    Vec2 anchor;              // of frame and body on the panel
    // The offset is added to the body's own position, so moving a card moves its frame with it.
    Vec2 frameOffset, frameSize, bodySize;
    int bodySlice;  // the body sprite's slice border; 0 keeps the panel's own
    const char* pictureName;
    Vec2 pictureAnchor, picturePosition, pictureSize;
    Vec2 nameAnchor, namePosition, nameSize;
    float nameFontSize;
    engine::TextAlignment nameAlign;
};

// The frame is 16 wider and higher than the body and starts 8 to the left and 8 above it, so 8
// units of gold show on every side. Changing bodySize means changing frameSize with it.
constexpr CardRow kStatRow{.framePrefix = "Frame_", .anchor = ui::kTopLeft, .frameOffset = {-8, 8},
                           .frameSize = {476, 176}, .bodySize = {460, 160}, .bodySlice = 0,
                           .pictureName = "Icon", .pictureAnchor = ui::kLeft, .picturePosition = {20, 0},
                           .pictureSize = {112, 112}, .nameAnchor = ui::kTopLeft, .namePosition = {150, -14},
                           .nameSize = {300, 60}, .nameFontSize = 36.f, .nameAlign = engine::TextAlignment::Left};
// Anchored at the top centre, the frame needs no sideways offset: 284 against 264 leaves 10 on the
// left and right, and the upward 10 with 360 against 340 leaves 10 above and below. The slice
// border of 28 is wider than the 26 pixel corner radius of RoundedFill, so the corners stay out of
// the stretched middle.
constexpr CardRow kCharacterRow{.framePrefix = "SelectedFrame_", .anchor = ui::kTop, .frameOffset = {0, 10},
                                .frameSize = {284, 360}, .bodySize = {264, 340}, .bodySlice = 28,
                                .pictureName = "Portrait", .pictureAnchor = ui::kTop, .picturePosition = {0, -24},
                                .pictureSize = {216, 216}, .nameAnchor = ui::kBottom, .namePosition = {0, 24},
                                .nameSize = {250, 64}, .nameFontSize = 36.f, .nameAlign = engine::TextAlignment::Center};

// The parts that a panel still has to wire or hand to its manager after BuildCard has placed them.
// These are plain pointers to objects in the panel's tree and own nothing.
struct CardParts {
    GameObject* frame = nullptr;
    engine::Image* body = nullptr;
    engine::Button* button = nullptr;
    engine::Image* picture = nullptr;
};

// The frame is a sibling of the body, made before it so that it lies behind, while the picture and
// the name are children of the body. The id goes into the object names and has to be unique within
// a box.
CardParts BuildCard(GameObject* box, const CardRow& row, const std::string& id, Vec2 at, Color bodyColor,
                    const SpriteRef& bodySprite, const SpriteRef& picture, const std::string& nameKey) {
    CardParts card;
    engine::Image* frame = ui::Panel(box, row.framePrefix + id, row.anchor, at + row.frameOffset, row.frameSize,
                                     pal::kGold, ui::RoundedSprite());
    // The frame reaches past the body; as a click target it would catch clicks in the margin that
    // belong to no card.
    frame->raycastTarget = false;
    card.frame = frame->gameObject();
    // No card is marked at first; showing the frame of the pick is left to the manager or the card
    // component that receives it.
    card.frame->SetActive(false);
    card.body = ui::Panel(box, "Card_" + id, row.anchor, at, row.bodySize, bodyColor, bodySprite);
    if (row.bodySlice > 0) card.body->sliceBorder = row.bodySlice;
    card.button = card.body->gameObject()->AddComponent<engine::Button>();
    card.button->targetGraphic = card.body;
    card.button->highlightedColor = {1.15f, 1.15f, 1.2f, 1};
    card.picture = ui::Panel(card.body->gameObject(), row.pictureName, row.pictureAnchor, row.picturePosition,
                             row.pictureSize, Color::White(), picture);
    card.picture->preserveAspect = true;
    // The picture covers much of the body, so it must let clicks through to the button there.
    card.picture->raycastTarget = false;
    LocalizedText(card.body->gameObject(), "Name", row.nameAnchor, row.namePosition, row.nameSize, nameKey,
                  row.nameFontSize, row.nameAlign);
    return card;
}

// ---------------------------------------------------------------- the upgrade shop

struct StatCard {
    // One string serves several lookups: "CritRate" gives the object "Card_CritRate", the sprite
    // "StatIcon_CritRate" and the text key "PU-name-CritRate".
    const char* stat;       // member name of StatType
    const char* operation;  // the card button's operation
};
// The order is shared with the value and level arrays in BuildPowerUpPanel. If kStatTypeCount
// grows without a new row here, the added entries hold null names, from which no string may be
// built.
constexpr StatCard kStatCards[game::kStatTypeCount] = {
    {"MaxHealth", "SelectMaxHealth"},       {"BaseAttack", "SelectBaseAttack"},
    {"DamageResistanceRate", "SelectDamageResistanceRate"}, {"CritRate", "SelectCritRate"},
    {"CritDamage", "SelectCritDamage"},     {"MovementSpeed", "SelectMovementSpeed"},
    {"MagnetAreaRadius", "SelectMagnetAreaRadius"}, {"MaxDashCount", "SelectMaxDashCount"}};

// The manager component is added before any widget, since the widgets are stored straight into its
// fields. The close button goes back through closeOut because its operation is bound elsewhere.
GameObject* BuildPowerUpPanel(engine::World& w, engine::Button** closeOut) {
    GameObject* box = nullptr;
    GameObject* canvas = PanelCanvas(w, "PowerUpPanel", 40, &box, {1640, 900});
    auto* shop = canvas->AddComponent<game::PowerUpManager>();
    // The address, not a copy: the character panel and the run manager point to
    // game::SharedStats() as well, so all of them work on the same values.
    shop->PBS = &game::SharedStats();
    shop->normalTextColor = pal::kText;  // the panel is dark
    shop->redTextColor = Color{1, 0.25f, 0.25f, 1};
    engine::AudioBank& sounds = engine::AudioBank::Default();
    shop->selectSFX = sounds.Get("selectSFX");
    shop->powerUpSFX = sounds.Get("powerUpSFX");
    // Has to come before the card loop, which finds the icons by name.
    MakeStatIcons();
    const SpriteRef coin = Coin();

    LocalizedText(box, "Title", ui::kTop, {0, -40}, {900, 80}, "PU-Title", 58, engine::TextAlignment::Center, pal::kGold);
    ui::Panel(box, "BankCoin", ui::kTopLeft, {50, -48}, {56, 56}, Color::White(), coin)->raycastTarget = false;
    shop->currentSavedOrvelText =
        ui::Text(box, "SavedOrvel", ui::kTopLeft, {120, -44}, {360, 64}, "0", 46, engine::TextAlignment::Left, pal::kGold);
    *closeOut = CloseButton(box);

    // Eight cards, two columns, in stat order; each has a gold frame behind it for the pick.
    engine::Ref<engine::Label>* values[game::kStatTypeCount] = {
        &shop->currentMaxHPText,   &shop->currentBaseAttText,      &shop->currentDmgResRateText,
        &shop->currentCritRateText, &shop->currentCritDmgText,     &shop->currentBaseMoveSpeedText,
        &shop->currentMagnetAreaRadiusText, &shop->currentMaxDashCountText};
    // Pointers to the shop's differently named fields, so that one loop can fill them all. Entry i
    // must belong to kStatCards[i]: index 2 is the damage resistance in all three arrays. A
    // swapped pair would still compile and show a level on the wrong card.
    engine::Ref<engine::Label>* levels[game::kStatTypeCount] = {
        &shop->lvMaxHealthText, &shop->lvBaseAttackText,  &shop->lvDamageResistanceText, &shop->lvCritRateText,
        &shop->lvCritDamageText, &shop->lvBaseMoveSpeedText, &shop->lvMagnetAreaRadiusText, &shop->lvDashCountText};
    for (int i = 0; i < game::kStatTypeCount; ++i) {
        const StatCard& c = kStatCards[i];
        // The remainder picks the column and the quotient the row. MovementSpeed, i = 5, gets
        // column 1 and row 2: x = 50 + 480 = 530 and y = -150 - 360 = -510. The steps of 480 and
        // 180 leave 20 between bodies of 460 x 160, enough for two frames that each reach out by
        // 8.
        Vec2 at{50.f + static_cast<float>(i % 2) * 480.f, -150.f - static_cast<float>(i / 2) * 180.f};
        CardParts card = BuildCard(box, kStatRow, c.stat, at, pal::kButton, ui::RoundedSprite(),
                                   engine::FindSprite(std::string("StatIcon_") + c.stat), std::string("PU-name-") + c.stat);
        // Added in loop order, so a frame's index in this list equals its stat's index.
        shop->allSelectionFrames.emplace_back(card.frame);
        // The operation is sent to the canvas, not to the card, because the shop component sits
        // there.
        ui::OnClick(card.button, canvas, c.operation);
        GameObject* cg = card.body->gameObject();
        *values[i] = ui::Text(cg, "Value", ui::kBottomLeft, {150, 14}, {170, 56}, "", 36, engine::TextAlignment::Left,
                              pal::kSubtle);
        *levels[i] = ui::Text(cg, "Level", ui::kBottomRight, {-18, 14}, {150, 56}, "", 32, engine::TextAlignment::Right,
                              pal::kGold);
    }

    // The pick's details on the right.
    GameObject* detail = ui::Node(box, "Detail", ui::kTopRight, {-40, -150}, {580, 700});
    engine::Image* back = ui::Panel(detail, "Back", ui::kCenter, {0, 0}, {580, 700}, Color{1, 1, 1, 0.06f}, ui::RoundedSprite());
    back->raycastTarget = false;
    // The icon, name, description and cost are created blank and handed to the shop, to be filled
    // for the picked stat.
    shop->selectedStatIcon = ui::Panel(detail, "SelectedIcon", ui::kTop, {0, -30}, {150, 150}, Color::White());
    shop->selectedStatIcon->raycastTarget = false;
    shop->selectedStatNameText = ui::Text(detail, "SelectedName", ui::kTop, {0, -200}, {540, 70}, "", 48,
                                          engine::TextAlignment::Center, pal::kGold);
    shop->selectedStatDescriptionText = ui::Text(detail, "SelectedDescription", ui::kTop, {0, -280}, {520, 180}, "", 34,
                                                 engine::TextAlignment::Center, pal::kText);
    ui::Panel(detail, "PriceCoin", ui::kBottom, {-80, 190}, {56, 56}, Color::White(), coin)->raycastTarget = false;
    shop->selectedStatCostText = ui::Text(detail, "SelectedCost", ui::kBottom, {60, 182}, {200, 72}, "", 48,
                                          engine::TextAlignment::Left);
    shop->confirmButton = ui::TextButton(detail, "ConfirmButton", ui::kBottom, {0, 40}, {380, 100}, "", 42);
    Localize(ButtonLabel(shop->confirmButton.Get()), "PU-Confirm");
    ui::OnClick(shop->confirmButton.Get(), canvas, "PowerUpSelectedStat");
    // Hidden as the last step, when all the shop's references and button bindings are in place.
    canvas->SetActive(false);
    return canvas;
}

// ---------------------------------------------------------------- the character panel

GameObject* BuildCharacterPanel(engine::World& w, const std::vector<CharacterPrice>& cards, engine::Button** closeOut) {
    // The cards have to arrive in roster order, since their position is used as the character's
    // index. The texts and prices are copied out of them, so the list need not outlive this call.
    GameObject* box = nullptr;
    GameObject* canvas = PanelCanvas(w, "CharacterPanel", 40, &box, {1640, 920});
    auto* manager = canvas->AddComponent<game::CharacterSelectionManager>();
    manager->PBS = &game::SharedStats();
    engine::AudioBank& sounds = engine::AudioBank::Default();
    manager->confirmButtonSound = sounds.Get("confirmButtonSound");
    // Both sprites have the same shape and differ only in colours, so swapping them on a pick
    // leaves the card's outline and slicing unchanged. All cards share the pair.
    const SpriteRef normal = RoundedFill("ui/card_normal", Color::Hex(0x262b44), Color::Hex(0x3a4466));
    const SpriteRef selected = RoundedFill("ui/card_selected", Color::Hex(0x3b5dc9), Color::Hex(0x73eff7));

    LocalizedText(box, "Title", ui::kTop, {0, -40}, {900, 80}, "Character-Title", 58, engine::TextAlignment::Center,
                  pal::kGold);
    *closeOut = CloseButton(box);

    // One card per roster character, in roster order: the card's index is the template's and the save's.
    const float count = static_cast<float>(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        const CharacterPrice& price = cards[i];
        // Centres the row for any number of cards: four stand at -450, -150, 150 and 450. Five
        // reach 600 plus half a frame, 742, within the box's half width of 820; a sixth would
        // reach 892, so a longer roster needs a smaller step or a second row.
        Vec2 at{(static_cast<float>(i) - (count - 1) / 2.f) * 300.f, -150.f};
        // The character's name leads to the portrait, the first idle picture, and to the text key,
        // so it must be spelled as in the sprite names and the language data.
        CardParts parts = BuildCard(box, kCharacterRow, price.characterName, at, Color::White(), normal,
                                    engine::FindSprite("character/" + price.characterName + "/idle/0"),
                                    "characterName_" + price.characterName);
        auto* card = parts.body->gameObject()->AddComponent<game::CharacterCard>();
        card->characterName = price.characterName;
        card->orvelCost = price.orvelCost;
        card->selectedFrame = parts.frame;
        card->characterImage = parts.picture;
        card->cardBody = parts.body;
        card->normalCardSprite = normal;
        card->selectedCardSprite = selected;
        // No operation is bound here, unlike on the stat cards: the card component gets the button
        // itself.
        card->selectButton = parts.button;
        card->selectSound = sounds.Get("selectSound");
        manager->characterCards.emplace_back(card);
    }

    // The details take the lowest 380 units of the 920 high box. The cards end 490 below its top,
    // 430 above its bottom, which leaves 50 between them, or 40 below a shown frame.
    GameObject* detail = ui::Node(box, "Detail", ui::kBottom, {0, 40}, {1540, 340});
    engine::Image* back = ui::Panel(detail, "Back", ui::kCenter, {0, 0}, {1540, 340}, Color{1, 1, 1, 0.06f}, ui::RoundedSprite());
    back->raycastTarget = false;
    manager->characterNameText = ui::Text(detail, "Name", ui::kTopLeft, {40, -24}, {700, 72}, "", 52,
                                          engine::TextAlignment::Left, pal::kGold);
    manager->characterDescriptionText = ui::Text(detail, "Description", ui::kTopLeft, {40, -104}, {1000, 120}, "", 34,
                                                 engine::TextAlignment::Left);
    manager->characterUnlockRuleText = ui::Text(detail, "UnlockRule", ui::kBottomLeft, {40, 30}, {1000, 90}, "", 32,
                                                engine::TextAlignment::Left, Color::Hex(0xfeae34));
    ui::Panel(detail, "PriceCoin", ui::kTopRight, {-300, -44}, {56, 56}, Color::White(), Coin())->raycastTarget = false;
    // The price is left aligned and starts 280 from the right edge, while the coin ends at 300, so
    // the gap of 20 stays the same for any number of digits.
    manager->characterOrvelCostDisplay = ui::Text(detail, "Price", ui::kTopRight, {-40, -36}, {240, 72}, "", 48,
                                                  engine::TextAlignment::Left);
    manager->confirmButton = ui::TextButton(detail, "ConfirmButton", ui::kBottomRight, {-40, 40}, {380, 100}, "", 42);
    Localize(ButtonLabel(manager->confirmButton.Get()), "Character-Confirm");
    ui::OnClick(manager->confirmButton.Get(), canvas, "ConfirmSelection");
    canvas->SetActive(false);
    return canvas;
}

}  // namespace

// The lobby file is read here and again in BuildCharacterUnlocker, so a damaged file is reported
// on each of the two occasions. The price list is a temporary that lasts until BuildCharacterPanel
// returns.
LobbyPanels BuildLobbyPanels(engine::World& w) {
    LobbyPanels panels;
    panels.powerUpPanel = BuildPowerUpPanel(w, &panels.closePowerUpButton);
    panels.characterPanel =
        BuildCharacterPanel(w, CardsInRosterOrder(LoadLobbyData(), LoadedCharacterRoster()), &panels.closeCharacterButton);
    return panels;
}

// Reads the data itself instead of taking it from the panels, so a stage can have its unlocker
// without building them.
void BuildCharacterUnlocker(engine::World& w) {
    w.CreateObject("CharacterUnlocker")->AddComponent<game::CharacterUnlocker>()->unlockDatas =
        UnlocksOfTheRoster(LoadLobbyData(), LoadedCharacterRoster());
}

}  // namespace content
