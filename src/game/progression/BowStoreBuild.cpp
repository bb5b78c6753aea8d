// The bow store's builder: the card, the scroll's slots, the selected bow's area and the two pop-ups.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/StoreTuning.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"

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

constexpr Vec2 kStoreCard{940, 600};
// Slots stand 183 apart across and 182 apart down, which leaves gaps of 13 and 10. Two rows
// centred on 91 and -91 reach 177 from the middle, 354 in all, and so fit the view height of 370.
constexpr Vec2 kSlot{170, 172};
constexpr float kViewHeight = 370;

// A row of ten segments starting at `x` (left edge), centred on `y`.
void Segments(Transform* parent, const char* name, float x, float y, std::array<UIImage*, 10>& out) {
    // A step of 17.5 with segments 15 wide leaves gaps of 2.5. Ten of them span 9 * 17.5 + 15 =
    // 172.5, about the 172 of the FillBar drawn below them; change the two widths together.
    for (int i = 0; i < 10; ++i) {
        UIImage* s = UIImage::Create(parent, std::string(name) + std::to_string(i), Anchor::Left,
                                     {x + static_cast<float>(i) * 17.5f, y}, {15, 18}, Color::Rgb(0x20262e));
        s->cornerRadius = 4;
        s->raycastTarget = false;
        out[static_cast<size_t>(i)] = s;
    }
}

// Makes a dark track with a gold bar of the same size on top and returns the gold one. It starts
// empty, and its fillAmount, from 0 to 1, is what the store sets or animates later.
UIImage* FillBar(Transform* parent, const char* name, float x, float y) {
    UIImage* back = UIImage::Create(parent, std::string(name) + "Back", Anchor::Left, {x, y}, {172, 6},
                                    Color::Rgb(0x000000, 0.4f));
    back->cornerRadius = 3;
    back->raycastTarget = false;
    UIImage* fill = UIImage::Create(back->transform(), name, Anchor::Center, {0, 0}, {172, 6}, kGold);
    fill->cornerRadius = 3;
    fill->raycastTarget = false;
    fill->SetFill(engine::FillMethod::Horizontal, 0);
    return fill;
}

// The label is 104 wide because the segments, bars and arrows beside it start at x = 104.
UIText* LeftLabel(Transform* parent, const char* name, float y, float size = 22) {
    UIText* t = Label(parent, name, "-", size, Anchor::Left, {0, y}, {104, 30});
    t->alignment = engine::TextAnchor::MiddleLeft;
    return t;
}

// A small pop-up over the store: a card with a title, a body and one button.
GameObject* Popup(Transform* root, const char* name, Vec2 size, engine::Button** ok) {
    // The pop-up hangs from the panel's root, not from the store card, so it can be raised above
    // the card. Its button is handed back through ok and is marked as both default and cancel, so
    // either action presses it. The caller adds the listener and the caption.
    GameObject* p = Panel(root, name);
    Transform* card = Card(p->transform(), size, kGold);
    *ok = MenuButton(card, "okBtn", Anchor::Bottom, {0, 26}, {220, 70}, kGreen, "-", 30);
    (*ok)->MarkDefault()->MarkCancel();
    p->SetActive(false);
    return p;
}

} // namespace

// Creates the store once and returns it inactive, with placeholder texts; ShowCurrentBow fills in
// the real values at each opening. The order matters in places: the scroll must exist before the
// slots, which are built into its content and take a reference to it. ui, mainPanel and goldPanel
// are only pointed to, not created here.
BowStorePanel* BowStorePanel::Build(Transform* parent, MatchUi& ui, GameObject* mainPanel, GameObject* goldPanel) {
    GameObject* root = Panel(parent, "bowStorePanel");
    auto* self = root->AddComponent<BowStorePanel>();
    self->ui = &ui;
    self->mainPanel = mainPanel;
    self->goldPanel = goldPanel;
    self->bowStorePanel = root;
    Transform* card = Card(root->transform(), kStoreCard, kBlue);
    card->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -40});

    self->titleTxt = Label(card, "titleTxt", "-", 40, Anchor::Top, {0, -12}, {420, 56}, kGold);
    self->titleTxt->bold = true;
    engine::Button* back = MenuButton(card, "backBtn", Anchor::TopLeft, {16, -12}, {70, 62}, kGrey, "");
    MakeIcon(back->transform(), "icon", Icon::Back, Anchor::Center, {0, 0}, {44, 44});
    back->MarkCancel()->onClick.AddListener([self] { self->PressedBackBtnBowStorePanel(); });

    // The scroll: five pages of six store bows, then the special bows.
    const StoreTuning& tuning = StoreTuning::Bows();
    // The page count is taken from the price list, so the number of pages given to the scroll and
    // the number of prices in valueAccessory agree by construction.
    const int pages = static_cast<int>(tuning.pagePrices.size());
    SuperScrollUI* scroll = SuperScrollUI::Create(card, "scrollBowStore", Anchor::Left, {20, -20},
                                                  {static_cast<float>(kPageWidth), kViewHeight}, kPageWidth, pages);
    scroll->valueAccessory = tuning.pagePrices;
    self->scroll = scroll;
    self->contentBowStorePanel = scroll->contentScroll->transform();
    const BowCatalogue& bows = GameContent::Get().bows;
    // bowUI is indexed by bow id: the slot of bow 7 is at index 7. FillInfoPanel and the upgrade
    // handler look slots up that way, so the order must be kept.
    self->bowUI.assign(static_cast<size_t>(bows.size()), nullptr);
    for (int id = 0; id < bows.size(); ++id) {
        // Six bows to a page, three to a row. Bow 10 gives page 1 and k = 4, so it takes the
        // middle column of the lower row: x is kPageWidth + 10 + 183 and y is -91.
        int page = id / 6, k = id % 6; // the special bows fill the last page the same way
        Vec2 pos{static_cast<float>(page * kPageWidth + 10 + (k % 3) * 183), k < 3 ? 91.0f : -91.0f};
        BowUI* slot = BowUI::Create(self->contentBowStorePanel, bows.Get(id), pos, kSlot, self->colours, *scroll);
        self->bowUI[static_cast<size_t>(id)] = slot;
    }

    // The info bubble over the selected slot: its pieces and its upgrade.
    UIImage* bubble = UIImage::Create(self->contentBowStorePanel, "infoObjBowStorePanel", Anchor::Left, {0, 0},
                                      {158, 66}, Color::Rgb(0x111820, 0.92f));
    bubble->cornerRadius = 14;
    bubble->rectTransform()->SetPivot({0.5f, 0.5f}); // centred on the slot's pick
    bubble->borderWidth = 2;
    bubble->borderColor = kGold;
    self->infoObjBowStorePanel = bubble->gameObject();
    // The bubble's contents are parented to the transform AddInfo returns, not to the bubble
    // itself.
    Transform* face = scroll->AddInfo(self->infoObjBowStorePanel);
    self->infoPieceBowBowStore = Label(face, "infoPieceBowBowStore", "", 20, Anchor::Left, {6, 0},
                                       {60, 40});
    self->infoUpgradeBtnBowStore =
        MenuButton(face, "infoUpgradeBtn", Anchor::Right, {-6, 0}, {84, 48}, kGreen, "-", 18);
    self->infoUpgradeTxt = LabelOf(self->infoUpgradeBtnBowStore);
    // Same handler as the larger upgrade button in the info area, so both spend pieces in the same
    // way.
    self->infoUpgradeBtnBowStore->onClick.AddListener([self] { self->PressedUpgraBowBowStore(); });
    self->infoObjBowStorePanel->SetActive(false);
    // Makes the store the scroll's host, through which the lottery asks for a page's candidates
    // and has the prize saved and shown.
    scroll->host = self;

    self->BuildInfoArea(card);
    self->BuildPopups(root->transform());
    root->SetActive(false);
    return self;
}

// Fills the right-hand side and stores each widget in a field for the later updates. The stat rows
// are anchored to the left middle of the area, so their y values count from its centre: damage at
// 0, health at -48, arrows at -100 and pieces at -156.
void BowStorePanel::BuildInfoArea(Transform* card) {
    engine::World& w = *world();
    GameObject* area = w.CreateObject("selected", card);
    area->AddComponent<engine::RectTransform>()->Place(Anchor::Right, {-20, -20}, {320, 500});
    Transform* a = area->transform();

    bowSelectedTxtBowStorePanel = Label(a, "bowSelectedTxt", "", 30, Anchor::Top, {0, 0}, {320, 44}, kGold);
    bowSelectedTxtBowStorePanel->bold = true;

    // The preview: the bow drawn and shot in a loop inside a clipped frame, the archer beside it.
    UIImage* frame = UIImage::Create(a, "preview", Anchor::Top, {0, -50}, {320, 130}, Color::Rgb(0x0f1620, 0.7f));
    frame->cornerRadius = 16;
    frame->raycastTarget = false;
    // The mask cuts off whatever leaves the frame, such as the arrow when the preview shoots it.
    frame->gameObject()->AddComponent<engine::RectMask>();
    GameObject* weapon = w.CreateObject("weaponSelectedBowStore", frame->transform());
    weapon->AddComponent<engine::RectTransform>()->Place(Anchor::Left, {6, 0}, {110, 128});
    weaponSelectedBowStore = weapon->transform();
    // One archer, dressed again for each bow shown: the store is built once.
    character = CreateMenuFigure(weaponSelectedBowStore, {110, 128}, false);
    GameObject* holder = w.CreateObject("bowParentSelectedBowStore", frame->transform());
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {20, 0}, {120, 120});
    bowParentSelectedBowStore = holder->transform();
    // Bow and arrow are two icons of the same size in the same place. ShowPreview divides one
    // picture between them, so at rest they look like a single bow, while the arrow can be moved
    // by itself.
    bowSelectedImg = panel::Icon(holder->transform(), "bow", Anchor::Center, {0, 0}, 116);
    arrowSelectedImg = panel::Icon(holder->transform(), "arrow", Anchor::Center, {0, 0}, 116);
    animBowSelectedBowStore = holder->AddComponent<BowUIAnim>();
    animBowSelectedBowStore->bow = bowSelectedImg->transform();
    animBowSelectedBowStore->shot = arrowSelectedImg->transform();
    // Both durations come from the tuning data; change the preview's pace there, not here.
    animBowSelectedBowStore->timeMove = StoreTuning::Bows().previewMove;
    animBowSelectedBowStore->timeFire = StoreTuning::Bows().previewFire;

    // Stats: damage and health in ten segments each with a fill under them, arrows per shot.
    damageLabel = LeftLabel(a, "damageLabel", 0);
    Segments(a, "damageSeg", 104, 0, progressDamageBowStore);
    infoDamageBowStorePanel = Label(a, "infoDamageBowStorePanel", "", 22, Anchor::Right, {0, 0}, {40, 30});
    // The segments are 18 high and end at -9; this bar is 6 high around -17 and begins at -14, so
    // 5 units stay free between them.
    progressDmgBowStore = FillBar(a, "progressDmgBowStore", 104, -17);
    healthLabel = LeftLabel(a, "healthLabel", -48);
    Segments(a, "healthSeg", 104, -48, progressHealthBowStore);
    infoHealthBowStorePanel = Label(a, "infoHealthBowStorePanel", "", 22, Anchor::Right, {0, -48}, {40, 30});
    progressHpBowStore = FillBar(a, "progressHpBowStore", 104, -65);
    arrowsLabel = LeftLabel(a, "arrowsLabel", -100);
    // Builds five icons at x = 104, 134, 164, 194 and 224. They are switched on from the left
    // according to the arrows per shot, with the exact number in the label at the right of the
    // row.
    for (int i = 0; i < 5; ++i) {
        UIImage* arrow = panel::Icon(a, ("arrow" + std::to_string(i)).c_str(), Anchor::Left,
                                     {104 + static_cast<float>(i) * 30, -100}, 36);
        // The arrow is drawn lying along the x axis, as shaft, head and tail, in coordinates
        // relative to the icon's size. The quarter turn below stands it upright.
        arrow->shapes = {{engine::Shape::Capsule({-0.4f, 0}, {0.3f, 0}, 0.05f), Color::Rgb(0xd9b77c)},
                         {engine::Shape::Polygon({{0.25f, 0.14f}, {0.48f, 0}, {0.25f, -0.14f}}), Color::Rgb(0xdfe6ee)},
                         {engine::Shape::Polygon({{-0.46f, 0.14f}, {-0.3f, 0}, {-0.46f, -0.14f}}), kRed}};
        arrow->transform()->SetLocalRotation(90);
        amountArrowBowStore[static_cast<size_t>(i)] = arrow->gameObject();
    }
    infoRangeBowStorePanel = Label(a, "infoRangeBowStorePanel", "", 22, Anchor::Right, {0, -100}, {40, 30});

    // Pieces and the upgrade.
    piecesLabel = LeftLabel(a, "piecesLabel", -156);
    pieceBowBowStore = Label(a, "pieceBowBowStore", "", 24, Anchor::Left, {104, -156}, {80, 34});
    pieceBowBowStore->bold = true;
    // Whether this button can be pressed, and its colour, are decided in
    // SetValueUpgradeBowSelectedBowStorePanel, together with its twin in the bubble.
    upgradeBtnBowStore = MenuButton(a, "upgradeBtnBowStore", Anchor::Right, {0, -156}, {130, 56}, kGreen, "-", 24);
    upgradeTxt = LabelOf(upgradeBtnBowStore);
    upgradeBtnBowStore->onClick.AddListener([this] { PressedUpgraBowBowStore(); });

    // The video bonus, once per opening.
    engine::Button* video =
        MenuButton(a, "watchAdsBowStorePanel", Anchor::Bottom, {0, 0}, {320, 62}, kRed, "-", 24);
    MakeIcon(video->transform(), "icon", Icon::Video, Anchor::Left, {12, 0}, {42, 42});
    videoTxt = LabelOf(video);
    // The caption is moved off centre to clear the icon. On the 320 wide button the icon covers 12
    // to 54 and the caption 60 to 310.
    videoTxt->rectTransform()->Place(Anchor::Right, {-10, 0}, {250, 54});
    video->onClick.AddListener([this] { PressedWatchVideoBowStorePanel(); });
    // Kept so the button can be hidden once the video has paid out and shown again at the next
    // opening.
    watchAdsBowStorePanel = video->gameObject();
}

// Both pop-ups hand their button back through the same ok variable. The first one's caption and
// listener must therefore be taken care of before the second Popup call overwrites it.
void BowStorePanel::BuildPopups(Transform* root) {
    engine::Button* ok = nullptr;
    upgradeBowPanel = Popup(root, "upgradeBowPanel", {520, 420}, &ok);
    // The card is found by the name "card", and the upgrade handler looks for the same name when
    // it animates the pop-up.
    Transform* card = upgradeBowPanel->transform()->Find("card");
    upgradedTitle = Label(card, "titleTxt", "-", 44, Anchor::Top, {0, -20}, {480, 60}, kGold);
    upgradedTitle->bold = true;
    bowUpgradePanelImg = panel::Icon(card, "bowParentUpgradePanel", Anchor::Center, {0, 40}, 150);
    bowUpgradePanelImg->transform()->SetLocalRotation(45);
    nameUpgradePanel = Label(card, "nameUpgradePanel", "", 32, Anchor::Center, {0, -56}, {480, 44});
    nameUpgradePanel->bold = true;
    // Left empty here; FillUpgradePanel writes the damage gained when the texts are set and again
    // after each upgrade.
    damageAddedTxtUpgradePanel = Label(card, "damageAddedTxtUpgradePanel", "", 28, Anchor::Center, {0, -100},
                                       {480, 40}, Color::Rgb(0x7ee07e));
    upgradeOkTxt = LabelOf(ok);
    ok->onClick.AddListener([this] { PressedOkUpgradePanel(); });

    // From here on ok is the info pop-up's button, and card is pointed at the new pop-up too.
    infoCharBowStorePanel = Popup(root, "infoCharBowStorePanel", {560, 380}, &ok);
    card = infoCharBowStorePanel->transform()->Find("card");
    infoNameBowStorePanel = Label(card, "infoNameBowStorePanel", "", 38, Anchor::Top, {0, -22}, {500, 56}, kGold);
    infoNameBowStorePanel->bold = true;
    // This body text says how the bow is obtained; FillInfoPanel picks the wording from the slot's
    // flags.
    infoHowBowStorePanel = Label(card, "infoHowBowStorePanel", "", 26, Anchor::Center, {0, 20}, {480, 170});
    infoOkTxt = LabelOf(ok);
    ok->onClick.AddListener([this] { PressedOkInfoPanel(); });
}

} // namespace game
