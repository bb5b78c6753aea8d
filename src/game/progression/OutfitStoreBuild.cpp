// Building the outfit store: the shown outfit on the left (figure, name, stat bars, upgrade, video
// bonus), the pages of slots on the right, and the info panel over it all.
#include "engine/core/World.h"
#include "game/content/GameContent.h"
#include "game/match/PanelParts.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/AccessoryUI.h"
#include "game/progression/OutfitStorePanel.h"
#include "game/progression/StoreStats.h"
#include "game/progression/SuperScrollUI.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;
using namespace menu;

namespace {

// The two rows of slots are centred 100 above and below the middle and reach 195 each way, so a
// height of 410 leaves 10 free at top and bottom.
constexpr float kViewHeight = 410;
constexpr Vec2 kSlot{220, 190};
// With slots 220 wide this leaves a gap of 20 between neighbours.
constexpr float kColumn = 240; // slot to slot across a page

// Ten segments in a row, and a thin fill under them.
void StatRow(Transform* parent, const char* name, float y, std::array<UIImage*, 10>& segments, UIImage*& fill) {
    GameObject* row = parent->gameObject()->world()->CreateObject(name, parent);
    row->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, y}, {310, 62});
    Label(row->transform(), "label", "-", 22, Anchor::TopLeft, {0, 0}, {200, 32})->alignment =
        engine::TextAnchor::MiddleLeft;
    // Segments are 28 wide and stand 31 apart, so the tenth ends at 9 * 31 + 28 = 307, the width
    // of the fill track below. Change one and the other must follow.
    for (size_t i = 0; i < segments.size(); ++i) {
        UIImage* s = UIImage::Create(row->transform(), Numbered("seg", i), Anchor::BottomLeft,
                                     {static_cast<float>(i) * 31.0f, 10}, {28, 18}, Color::Rgb(0x000000, 0.35f));
        s->cornerRadius = 4;
        s->raycastTarget = false;
        segments[i] = s;
    }
    UIImage* track = UIImage::Create(row->transform(), "fillTrack", Anchor::BottomLeft, {0, 0}, {307, 6},
                                     Color::Rgb(0x000000, 0.35f));
    track->cornerRadius = 3;
    track->raycastTarget = false;
    fill = UIImage::Create(track->transform(), "fill", Anchor::Center, {0, 0}, {307, 6}, kGold);
    fill->cornerRadius = 3;
    fill->raycastTarget = false;
    // Both bars begin empty; the segments and the fill go back to the caller through the reference
    // parameters, to be set for the shown outfit.
    fill->SetFill(engine::FillMethod::Horizontal, 0);
}

} // namespace

// The component lives on its own holder, while its panel is built beside it under `parent`. Hiding
// the panel therefore does not switch off the object that carries the store.
OutfitStorePanel* BuildOutfitStorePanel(Transform* parent, GameObject* mainPanel) {
    GameObject* holder = parent->gameObject()->world()->CreateObject("outfitStore", parent);
    auto* store = holder->AddComponent<OutfitStorePanel>();
    store->mainPanel = mainPanel;
    store->Build(parent);
    return store;
}

void OutfitStorePanel::Build(Transform* parent) {
    useColorOutfitPanel = Color::Rgb(0xffd23f);
    enoughUpgrade = Color::Rgb(0x3fa34d);
    notCanUpgrade = Color::Rgb(0x6b7480);
    // Empty, then greener and bluer as a segment holds more.
    colorLevelHp = {Color::Rgb(0x000000, 0.35f), Color::Rgb(0x9ccc65), Color::Rgb(0x66bb6a),
                    Color::Rgb(0x43a047), Color::Rgb(0x26a69a), Color::Rgb(0x29b6f6),
                    Color::Rgb(0x1e88e5), Color::Rgb(0x5e35b1), Color::Rgb(0x8e24aa),
                    Color::Rgb(0xd81b60), Color::Rgb(0xe53935), Color::Rgb(0xff8f00)};
    // Holds one price per page. BuildPages takes the number of pages from the size of this list,
    // so it must be complete, with the entry for the last page, before the pages are built.
    valueAccessory = GameContent::Get().outfits.pagePrices();
    valueAccessory.push_back(0); // the special outfits' page sells nothing

    outfitPanel = Panel(parent, "outfitPanel");
    Transform* card = Card(outfitPanel->transform(), {1116, 600}, kPurple);
    card->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -40});
    Label(card, "titleTxt", "", 46, Anchor::Top, {180, -12}, {560, 60}, kGold)->bold = true;
    MenuButton(card, "backBtn", Anchor::TopLeft, {20, -16}, {190, 62}, kBlue, "-", 28)
        ->MarkCancel()
        ->onClick.AddListener([this] { PressedBackBtnOutFitPanel(); });
    // These two create the children "shown" and "scroll" that the layout below finds by name. The
    // info panel is added to the outfit panel after the card, so that it lies over it.
    BuildLeft(card);
    BuildPages(card);
    BuildInfoPanel(outfitPanel->transform());
    // A canvas narrower than the card (portrait) stacks the shown outfit over the pages.
    auto place = [](Transform* t, Anchor a, Vec2 pos, Vec2 size) {
        // A child that is not found is passed over, so a renamed part keeps its first placement
        // without any error.
        if (t) t->gameObject()->GetComponent<engine::RectTransform>()->Place(a, pos, size);
    };
    // The wide card is 1116 across, so it is used from a canvas width of 1120 up. In the tall card
    // of 1130 the shown outfit ends 96 + 476 = 572 from the top and the pages begin at 1130 - 540
    // = 590, which leaves 18 between them. The callback holds copies of `card` and `place`, as
    // both are locals of Build.
    CanvasShapeLayout::On(*outfitPanel, [card, place](Vec2 canvas) {
        const bool tall = canvas.x < 1120;
        place(card, Anchor::Center, tall ? Vec2{0, 0} : Vec2{0, -40}, tall ? Vec2{772, 1130} : Vec2{1116, 600});
        place(card->Find("titleTxt"), Anchor::Top, tall ? Vec2{90, -12} : Vec2{180, -12}, {560, 60});
        place(card->Find("shown"), tall ? Anchor::Top : Anchor::BottomLeft, tall ? Vec2{0, -96} : Vec2{16, 20},
              {330, 476});
        place(card->Find("scroll"), tall ? Anchor::Bottom : Anchor::TopRight, tall ? Vec2{0, 20} : Vec2{-16, -72},
              {740, kViewHeight + 110});
    });
    // Hidden only after every part is built and laid out.
    outfitPanel->SetActive(false);
}

// Fills a column 476 high from the top down, with the two buttons set from the bottom. These
// offsets depend on one another, so moving one part means checking its neighbours.
void OutfitStorePanel::BuildLeft(Transform* card) {
    engine::World& w = *world();
    GameObject* left = w.CreateObject("shown", card);
    left->AddComponent<engine::RectTransform>()->Place(Anchor::BottomLeft, {16, 20}, {330, 476});
    Transform* l = left->transform();
    UIImage* back = UIImage::Create(l, "back", Anchor::Center, {0, 0}, {330, 476}, Color::Rgb(0x000000, 0.22f));
    back->cornerRadius = 22;
    back->raycastTarget = false;
    // The shown outfit on the menus' archer, walking in each time it changes.
    GameObject* holder = world()->CreateObject("animOutfit", l);
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -4}, {310, 166});
    animOutfit = CreateMenuFigure(holder->transform(), {310, 166}, true);
    outfitSelectedTxtOutfitPanel = Label(l, "outfitSelectedTxt", "", 30, Anchor::Top, {0, -168}, {320, 42}, kGold);
    outfitSelectedTxtOutfitPanel->bold = true;
    // How the shown outfit is had: its mission, the random unlock, the access tier.
    noteOutfitPanel = Label(l, "noteTxt", "", 20, Anchor::Top, {0, -210}, {320, 28});
    // Each stat row is 62 high: this one ends at -298, just above the next at -300. The second
    // ends at -362, and the buttons' top edge is at -376.
    StatRow(l, "hpRow", -236, progressHpOutfitStore, progressHpOutfit);
    StatRow(l, "damageRow", -300, progressDamageOutfitStore, progressDmgOutfit);

    // The upgrade: its word over the price, dead and faded when it cannot be paid.
    upgradeBtnOutfitStore = MenuButton(l, "upgradeBtn", Anchor::Bottom, {-60, 14}, {196, 86}, enoughUpgrade, "-", 24);
    upgradeBtnOutfitStore->GetComponent<UIImage>()->cornerRadius = 24;
    // The button's own label moves into the top of its 86 units, from 4 to 38, which leaves the
    // lower part, from 42 to 80, for the price.
    if (UIText* word = LabelOf(upgradeBtnOutfitStore)) {
        word->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -4}, {186, 34});
        word->bold = true;
    }
    coinUpgradeOutfitStore =
        MakeIcon(upgradeBtnOutfitStore->transform(), "coin", Icon::Coin, Anchor::BottomLeft, {12, 9}, {30, 30})->gameObject();
    goldEnoughUpgradeOutfitStore =
        Label(upgradeBtnOutfitStore->transform(), "priceTxt", "", 24, Anchor::Bottom, {12, 6}, {160, 38}, kGold);
    goldEnoughUpgradeOutfitStore->bold = true;
    // The price keeps its set size instead of being fitted to its box.
    goldEnoughUpgradeOutfitStore->bestFit = false;
    upgradeBtnOutfitStore->onClick.AddListener([this] { PressedUpgradeOutfitStore(); });

    // The upgrade button spans -158 to 38 from the middle and this one 50 to 158, so the pair is
    // centred with a gap of 12.
    engine::Button* video = MenuButton(l, "watchAdsBtn", Anchor::Bottom, {104, 14}, {108, 86}, kRed, "");
    video->GetComponent<UIImage>()->cornerRadius = 24;
    MakeIcon(video->transform(), "icon", Icon::Video, Anchor::Top, {0, -6}, {44, 40});
    // The caption is made from the bonus constant, so it changes along with it.
    Label(video->transform(), "Text", Numbered("+", kVideoBonusGold), 24, Anchor::Bottom, {0, 4}, {100, 34}, kGold)
        ->bold = true;
    video->onClick.AddListener([this] { PressedWatchVideooutfitPanel(); });
    watchAdsOutfitPanel = video->gameObject();
}

void OutfitStorePanel::BuildPages(Transform* card) {
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    const int pages = static_cast<int>(valueAccessory.size());
    // The scroll has to exist before any slot: BuildSlot registers each slot with it, and the
    // slots hang from its content.
    scroll = SuperScrollUI::Create(card, "scroll", Anchor::TopRight, {-16, -72}, {static_cast<float>(sizeX), kViewHeight},
                                   sizeX, pages);
    scroll->isOutfit = true;
    scroll->valueAccessory = valueAccessory;
    scroll->host = this;
    contentOutfitPanel = scroll->contentScroll;
    // The highlight is a frame, so the outfit under it stays in sight while it hops.
    if (UIImage* spin = scroll->randomSpin) {
        // Bar thickness as a fraction of the image's width and height. The two differ because a
        // slot is wider than it is high: on an image of 220 by 190 both come to about 7 units.
        // Each bar's centre is moved in by half its thickness, so its outer edge lies on the
        // image's edge at 0.5.
        constexpr float kX = 0.032f, kY = 0.036f;
        const Color gold = Color::Rgb(0xffd23f);
        spin->shape = engine::ImageShape::Shapes;
        spin->borderWidth = 0;
        spin->shapes = {{engine::Shape::Box({1, kY}, {0, 0.5f - kY / 2}), gold},
                        {engine::Shape::Box({1, kY}, {0, -0.5f + kY / 2}), gold},
                        {engine::Shape::Box({kX, 1}, {-0.5f + kX / 2, 0}), gold},
                        {engine::Shape::Box({kX, 1}, {0.5f - kX / 2, 0}), gold}};
    }
    // Sized beforehand with nulls, because BuildSlot stores each slot at its outfit's index and
    // does not append.
    outfitUI.assign(static_cast<size_t>(outfits.size()), nullptr);
    // Slots lie on the content itself, a page's width apart; the left edge tells the page.
    const float page = static_cast<float>(sizeX);
    for (int i = 0; i < outfits.size(); ++i) {
        Vec2 centre;
        if (i < OutfitCatalogue::kOrdinary) {
            // The page comes from the quotient and the place on it from the remainder. Places 0 to
            // 2 make the upper row and the rest the lower one: place 0 stands 240 left of the
            // page's middle in the upper row, place 4 in the middle column below. The outfits past
            // the ordinary ones stand 120 left and right of the middle of the page after them.
            const int p = i / OutfitCatalogue::kPerPage, k = i % OutfitCatalogue::kPerPage;
            centre = {static_cast<float>(p) * page + page / 2 + (static_cast<float>(k % 3) - 1) * kColumn,
                      k < 3 ? 100.0f : -100.0f};
        } else {
            // The access-tier outfit and the Christmas outfit share the last page.
            centre = {static_cast<float>(OutfitCatalogue::kPages) * page + page / 2 +
                          (static_cast<float>(i - OutfitCatalogue::kOrdinary) - 0.5f) * kColumn,
                      0};
        }
        // BuildSlot anchors at the left, so it is given the slot's left edge: half the width is
        // taken off x, while y stays the centre.
        BuildSlot(contentOutfitPanel->transform(), i, {centre.x - kSlot.x / 2, centre.y});
    }
    if (engine::Button* unlock = scroll->unlock) {
        // The caption lies outside the button: it starts 250 left of the button's left edge and is
        // 240 wide, so with its text aligned right it ends 10 short of the button.
        UIText* caption = Label(unlock->transform(), "caption", "-", 26, Anchor::Left, {-250, 0}, {240, 56}, kGold);
        caption->alignment = engine::TextAnchor::MiddleRight;
        caption->bold = true;
    }

    // The bubble over a locked slot opens the info panel.
    UIImage* info = UIImage::Create(card, "infoObj", Anchor::Center, {0, 0}, {46, 46}, kBlue);
    info->shape = engine::ImageShape::Ellipse;
    info->borderWidth = 3;
    info->borderColor = {1, 1, 1, 1};
    Label(info->transform(), "Text", "i", 28, Anchor::Center, {0, 1}, {40, 40})->bold = true;
    infoObjOutfitPanel = info->gameObject();
    // One bubble serves the whole store. It belongs to the card and not to a slot, is handed to
    // the scroll and starts hidden.
    scroll->AddInfo(infoObjOutfitPanel);
    infoObjOutfitPanel->SetActive(false);
}

// `index` counts from 0, while the object's name counts from 1. `at` is the middle of the slot's
// left edge. The scroll must exist and outfitUI must already be sized, since the slot is
// registered with the one and stored in the other.
AccessoryUI* OutfitStorePanel::BuildSlot(Transform* content, int index, Vec2 at) {
    const OutfitTemplate& t = GameContent::Get().outfits.Get(index);
    UIImage* img = UIImage::Create(content, Numbered("slot", index + 1), Anchor::Left, at, kSlot, Color::Rgb(0x3a4656));
    img->cornerRadius = 20;
    img->borderWidth = 3;
    img->borderColor = Color(1, 1, 1, 0.25f);
    Transform* s = img->transform();
    auto* slot = img->gameObject()->AddComponent<AccessoryUI>();
    slot->shopSlotImg = img;
    // The same colour the image was created with, so a fresh slot already looks locked.
    slot->lockColor = Color::Rgb(0x3a4656);
    slot->unLockColor = Color::Rgb(0xf2e8cf);
    UIImage* figure = panel::Icon(s, "character", Anchor::Center, {0, 18}, 124);
    panel::FigureIcon(figure, t.skin, panel::HeadColour(t));
    // Without this the figure would catch presses meant for the slot under it.
    figure->raycastTarget = false;
    slot->character = figure;
    slot->nameOutfitTxt = Label(s, "nameOutfitTxt", t.nameOutfit, 22, Anchor::Bottom, {0, 4}, {206, 32});
    slot->nameOutfitTxt->outline = 0;
    slot->nameOutfitTxt->bold = true;
    slot->levelOutfitTxt = Label(s, "levelOutfitTxt", "+0", 24, Anchor::TopLeft, {10, -4}, {60, 34});
    slot->levelOutfitTxt->bold = true;
    slot->levelOutfitTxt->outline = 0;
    // The mission's progress, over the name.
    GameObject* display = world()->CreateObject("missionDisplay", s);
    display->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 36}, {200, 40});
    UIImage* track = UIImage::Create(display->transform(), "track", Anchor::Bottom, {0, 0}, {180, 12},
                                     Color::Rgb(0x000000, 0.45f));
    track->cornerRadius = 6;
    track->raycastTarget = false;
    slot->progressBar = UIImage::Create(track->transform(), "progressBar", Anchor::Center, {0, 0}, {180, 12}, kGold);
    slot->progressBar->cornerRadius = 6;
    slot->progressBar->raycastTarget = false;
    // Starts empty, and the whole display is hidden below; whatever shows it has to set both the
    // fill and the text.
    slot->progressBar->SetFill(engine::FillMethod::Horizontal, 0);
    slot->mission = Label(display->transform(), "mission", "", 18, Anchor::Top, {0, 2}, {200, 26});
    slot->mission->bestFit = false;
    display->SetActive(false);
    // The two outfits right after the ordinary ones are told apart by position alone, so their
    // order in the catalogue matters: first the access tier, then the Christmas one.
    slot->isVipAccess = index == OutfitCatalogue::kOrdinary;
    slot->isNoel = index == OutfitCatalogue::kOrdinary + 1;
    if (slot->isVipAccess || slot->isNoel) {
        // Made after the figure and the labels, so it dims them all; with its raycast off, presses
        // still reach the slot.
        UIImage* mask = UIImage::Create(s, "mask", Anchor::Center, {0, 0}, kSlot, Color::Rgb(0x0b1020, 0.72f));
        mask->cornerRadius = 20;
        mask->raycastTarget = false;
        MakeIcon(mask->transform(), "crown", Icon::Crown, Anchor::Center, {0, 26}, {70, 60});
        Label(mask->transform(), "Text", "VIP", 30, Anchor::Center, {0, -30}, {200, 40}, kGold)->bold = true;
        slot->mask = mask->gameObject();
    }
    // The press target first, then the bubble's anchor over it: a press on the bubble is the bubble's.
    scroll->AddSlot(s);
    GameObject* pick = world()->CreateObject("pick", s);
    // The same 46 by 46 as the bubble made in BuildPages, set 6 in from the slot's top right
    // corner.
    pick->AddComponent<engine::RectTransform>()->Place(Anchor::TopRight, {-6, -6}, {46, 46});
    slot->pick = pick->transform();
    // Comes after the widgets are created and assigned, so that the slot has its parts when it
    // takes in the template.
    slot->SetUp(t);
    outfitUI[static_cast<size_t>(index)] = slot;
    return slot;
}

void OutfitStorePanel::BuildInfoPanel(Transform* parent) {
    // Hangs from the outfit panel, so it goes out of sight with the store even when it was left
    // open.
    infoCharOutfitPanel = Panel(parent, "infoCharOutfitPanel");
    Transform* card = Card(infoCharOutfitPanel->transform(), {600, 360}, kBlue);
    nameInfoCharOutfitPanel = Label(card, "nameTxt", "", 40, Anchor::Top, {0, -20}, {560, 54}, kGold);
    nameInfoCharOutfitPanel->bold = true;
    Label(card, "missionTitle", "-", 26, Anchor::Top, {0, -82}, {560, 34});
    missionInfoCharOutfitPanel = Label(card, "missionTxt", "", 34, Anchor::Center, {0, 36}, {540, 50});
    UIImage* track = UIImage::Create(card, "track", Anchor::Center, {0, -16}, {420, 22}, Color::Rgb(0x000000, 0.45f));
    track->cornerRadius = 11;
    track->raycastTarget = false;
    // The fill is a child of the track with the same size, so a full bar covers it exactly; a new
    // width must be given to both.
    progressInfoCharOutfitPanel = UIImage::Create(track->transform(), "fill", Anchor::Center, {0, 0}, {420, 22}, kGold);
    progressInfoCharOutfitPanel->cornerRadius = 11;
    progressInfoCharOutfitPanel->raycastTarget = false;
    progressInfoCharOutfitPanel->SetFill(engine::FillMethod::Horizontal, 0);
    progressTxtInfoOutfitPanel = Label(card, "progressTxt", "", 26, Anchor::Center, {0, -50}, {420, 34});
    // Marked as the cancel button like the store's own back button, so both panels have one.
    MenuButton(card, "closeBtn", Anchor::Bottom, {0, 24}, {220, 68}, kBlue, "-", 28)
        ->MarkCancel()
        ->onClick.AddListener([this] { PressedCloseInfoOutfitPanel(); });
    infoCharOutfitPanel->SetActive(false);
}

} // namespace game
