/*
 * Runs a ladder of video chests, taken strictly in order, that pays a bow piece and extras for
 * each watched video. The controller's countWatchAdsBonus drives it: it is both the number of
 * chests taken and the index of the next one, while curBonusWatAdsBonusPanel is merely the page
 * being looked at. Opening draws or loads the day's bows and shows the next chest; browsing
 * changes the page; a successful video pays that chest and raises the count. ResetForNewDay
 * empties the count and the bow list, and the next opening draws again.
 */
#include "game/progression/WatchAdsBonusPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/GetVideoRewardPanel.h"
#include "game/progression/RecompensePanel.h"
#include "game/progression/RewardParts.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// Zero means that kind is neither paid nor given a chip on the page. The rows of kExtras follow
// the chest order, and both the payment and Build read them, so the page shows what is paid.
struct Extras {
    int heals, shields, gold;
};
// What each chest pays besides its bow.
constexpr Extras kExtras[WatchAdsBonusPanel::kChests] = {
    {1, 0, 35}, {0, 1, 50}, {1, 1, 0}, {2, 2, 0}, {0, 3, 200}};

// Runs from 0 to kChests: at 2, chests 0 and 1 are taken and 2 is next; at 5 none is left. With no
// controller it is 0.
int Taken() {
    GameController* gc = GameController::instance;
    return gc ? gc->countWatchAdsBonus : 0;
}

// One of `ids`, uniformly.
int OneOf(std::initializer_list<int> ids) {
    // The range's upper end is not included: five ids give offsets 0 to 4, which keeps the pointer
    // inside the list.
    return *(ids.begin() + engine::Random::Range(0, static_cast<int>(ids.size())));
}

// A list passes with exactly one bow per chest and ids within 0 to kBowLast. The payment indexes
// the list by chest, so a short one would be read past its end.
bool Valid(const std::vector<int>& bows) {
    if (bows.size() != static_cast<size_t>(WatchAdsBonusPanel::kChests)) return false;
    return std::all_of(bows.begin(), bows.end(), [](int id) { return id >= 0 && id <= kBowLast; });
}

} // namespace

// Draws one bow per chest in chest order, from groups of rising ids. The upper ends given to Range
// are not included, so the first chest gets 0 to 5.
std::vector<int> WatchAdsBonusPanel::DrawBows() {
    std::vector<int> bows;
    bows.push_back(engine::Random::Range(0, 6));
    bows.push_back(OneOf({6, 7, 9, 10, 11}));
    // The third and fourth chests share the group 12 to 16 and must differ.
    int a = engine::Random::Range(12, 17);
    int b = engine::Random::Range(12, 16); // one of the four others
    // Stepping over a keeps the choice even without drawing again: with a = 14, draws of 12, 13,
    // 14 and 15 become 12, 13, 15 and 16.
    if (b >= a) ++b;
    bows.push_back(a);
    bows.push_back(b);
    bows.push_back(OneOf({18, 19, 20, 21, 23}));
    return bows;
}

// Gives the five bows of the day from the saved list, and draws and saves them when that list is
// empty or not valid. Both opening and paying come through here, so the bow paid is the one that
// was shown.
const std::vector<int>& WatchAdsBonusPanel::TodaysBows() {
    idBowBonusWatAdsBonusPanel = PlayerPrefs::GetIntList(GPV::idBowBonusWatAdsBonusPanel);
    if (!idBowBonusWatAdsBonusPanel.empty() && !Valid(idBowBonusWatAdsBonusPanel)) {
        // An edited or damaged list would pay an unknown bow: today's draw is made again.
        engine::LogWarning("video chests: the saved bows are not five known bows; drawn again");
        idBowBonusWatAdsBonusPanel.clear();
    }
    if (idBowBonusWatAdsBonusPanel.empty()) {
        idBowBonusWatAdsBonusPanel = DrawBows();
        // Saved at the time of the draw, so that a restart does not change the bows.
        PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, idBowBonusWatAdsBonusPanel);
    }
    return idBowBonusWatAdsBonusPanel;
}

void WatchAdsBonusPanel::OnDestroy() {
    // The pointer is cleared only if it still names this panel, so that a newer one keeps its
    // place.
    if (instance == this) instance = nullptr;
}

// --- the ladder ----------------------------------------------------------------------------------

void WatchAdsBonusPanel::OnStartWatchAdsBonusPanel() {
    const int c = Taken();
    // When the five are taken the count is 5, one past the last page, so the last chest is shown
    // instead.
    curBonusWatAdsBonusPanel = std::clamp(c, 0, kChests - 1);
    for (int i = 0; i < kChests; ++i) {
        const bool here = i == curBonusWatAdsBonusPanel;
        Show(pages[i], here);
        Show(glowBtntWatchAdsBonusPanel[i], here);
        // The tab pulses for the next chest to take. With the five taken, the page shown is 4 and
        // the count 5, so no tab pulses. At a count of 2, tabs 0 and 1 carry the tick and the rest
        // the video mark.
        reward::Pulse(btnTabWatchAdsBonusPanel[i] ? btnTabWatchAdsBonusPanel[i]->transform() : nullptr, here && i == c);
        Show(claimTabWatchAdsBonusPanel[i], i >= c);
        Show(unClaimTabWatchAdsBonusPanel[i], i < c);
    }
    // Fills the list that ShowBows reads, so it has to come first.
    TodaysBows();
    ShowBows();
    SetArrows(curBonusWatAdsBonusPanel);
    SetWatchControl(curBonusWatAdsBonusPanel);
    if (watchAdsBonusPanel) {
        // Moved to the end of its siblings so that it lies over the other panels under the same
        // root.
        watchAdsBonusPanel->transform()->SetAsLastSibling();
        watchAdsBonusPanel->SetActive(true);
    }
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
}

void WatchAdsBonusPanel::ShowBows() {
    const BowCatalogue& bows = GameContent::Get().bows;
    // Bounded by the list's size as well, so a short or empty list leaves the remaining pages as
    // they are.
    for (int i = 0; i < kChests && static_cast<size_t>(i) < idBowBonusWatAdsBonusPanel.size(); ++i) {
        int id = idBowBonusWatAdsBonusPanel[static_cast<size_t>(i)];
        reward::ShowBow(bowParentWatchAdsBonusPanel[i], id, 160);
        const BowTemplate* b = bows.Find(id);
        // A bow the catalogue does not know gets an empty name instead of the one from an earlier
        // draw.
        reward::SetText(bowNameWatchAdsBonusPanel[i], b ? b->nameBow : "");
    }
}

// The first chest has no left arrow and the last no right one, so the arrows do not lead off the
// ladder.
void WatchAdsBonusPanel::SetArrows(int t) {
    if (leftBtnWatchAdsBonusPanel) leftBtnWatchAdsBonusPanel->gameObject()->SetActive(t != 0);
    if (rightBtnWatchAdsBonusPanel) rightBtnWatchAdsBonusPanel->gameObject()->SetActive(t != kChests - 1);
}

// Sets the watch button for chest t in one of three states. The next chest can be pressed and
// pulses; one already taken is covered with the taken mark; one further on is covered and has the
// caption. With a count of 2, chest 1 shows as taken, 2 is open and 3 has the caption.
void WatchAdsBonusPanel::SetWatchControl(int t) {
    const int c = Taken();
    engine::Button* watch = raycastWatchAdsBonusPanel;
    if (watch) watch->interactable = t == c;
    Show(maskWatchAdsBonusPanel, t != c);
    Show(takenWatchAdsBonusPanel, t < c);
    Show(txtWatchAdsBonusPanel ? txtWatchAdsBonusPanel->gameObject() : nullptr, t > c);
    reward::Pulse(watch ? watch->transform() : nullptr, t == c);
}

// Moves the view from the old chest to chest t and leaves the count alone, so looking ahead takes
// nothing. Asking for the chest already shown is allowed: it is hidden and shown again, which
// SetTexts uses to rewrite the caption.
void WatchAdsBonusPanel::Browse(int t, bool fromLeftArrow) {
    // The arrows pass the neighbour's index unchecked, so -1 and 5 are stopped here.
    if (t < 0 || t >= kChests) return;
    const int old = curBonusWatAdsBonusPanel;
    if (old >= 0 && old < kChests) {
        Show(pages[old], false);
        Show(glowBtntWatchAdsBonusPanel[old], false);
        reward::Pulse(btnTabWatchAdsBonusPanel[old] ? btnTabWatchAdsBonusPanel[old]->transform() : nullptr, false);
    }
    Show(pages[t], true);
    Show(glowBtntWatchAdsBonusPanel[t], true);
    reward::Pulse(btnTabWatchAdsBonusPanel[t] ? btnTabWatchAdsBonusPanel[t]->transform() : nullptr, true);
    // Stored before the watch button is set up, so a press on it is compared with the chest now
    // shown.
    curBonusWatAdsBonusPanel = t;
    SetArrows(t);
    SetWatchControl(t);
    // The caption belongs to chests further on than the next. Opening shows the next chest or the
    // last, so it needs no caption text there.
    if (t > Taken() && txtWatchAdsBonusPanel) {
        // The last chest is the grand gold one when reached from its left neighbour.
        std::string key = "chestCaption" + std::to_string(t);
        if (t == 4 && fromLeftArrow) key = "chestCaption4Grand";
        txtWatchAdsBonusPanel->text = reward::Extra(key);
    }
}

// Opens the ladder from the saved count. The count is read into the controller first, because both
// the entry icons and the page to open are worked out from it.
void WatchAdsBonusPanel::ShowWatchAdsBonusPanel() {
    GameController* gc = GameController::instance;
    if (gc) gc->countWatchAdsBonus = ReadSaved(GPV::countWatchAdsBonus, 0, 0, kChests);
    ShowEntryIcons(Taken() < kChests);
    OnStartWatchAdsBonusPanel();
}

// A tab can jump to any of the five chests, taken or not; whether it can be watched for is settled
// by SetWatchControl.
void WatchAdsBonusPanel::PressedTabBtnWatchAdsBonusPanel(int tabIndex) { Browse(tabIndex, false); }
void WatchAdsBonusPanel::PressedLeftBtnWatchAdsBonusPanel() { Browse(curBonusWatAdsBonusPanel - 1, true); }
void WatchAdsBonusPanel::PressedRightBtnWatchAdsBonusPanel() { Browse(curBonusWatAdsBonusPanel + 1, false); }

void WatchAdsBonusPanel::PressedWatchAdsBonusBtn() {
    // Only the next chest can be watched for, and only while one is left.
    const int c = Taken();
    // Tested again here and not left to the button's state alone, since the payment goes by the
    // count and not by the page shown.
    if (c >= kChests || curBonusWatAdsBonusPanel != c) return;
    ZQ::Sdk::showVideo(reward::PayOnSuccess(watchAdsBonusPanel, [this] {
        reward::CountWatchedVideo();
        // Pays before the panel is hidden. The chest is looked up from the count at this moment,
        // not from the page.
        GetVideoRewardWatchAdsBonusPanel(true);
        Show(watchAdsBonusPanel, false);
        ZQ::Sdk::hideInter();
    }));
}

// Pays the next chest and moves the ladder on by one. For chest 1 that is a piece of its bow, one
// shield and 50 gold, and the count goes from 1 to 2. The argument tells the match interface
// whether the ladder counts as open afterwards.
void WatchAdsBonusPanel::GetVideoRewardWatchAdsBonusPanel(bool isOpenWatchAds) {
    GameController* gc = GameController::instance;
    const int n = Taken();
    // Stops when the five chests are taken, so the index into the bows and into kExtras stays
    // within 0 to 4.
    if (!gc || n < 0 || n >= kChests) return;
    const std::vector<int>& bows = TodaysBows();
    const int idBow = bows[static_cast<size_t>(n)];
    // Every write below lands in this frame's one commit: the chest is paid and marked taken together.
    reward::AddBowPiece(idBow);
    // This is the member that points to the reward panel. The namespace of the same name is still
    // found in the lines around it, because a name before :: is looked up among namespaces and
    // types.
    if (reward) reward->OnStartGetVideoRewardPanel(n, idBow);
    const Extras& e = kExtras[n];
    reward::AddItems(e.heals, e.shields);
    // The chests without gold skip the coin effect.
    if (e.gold > 0 && GoldChange::instance) GoldChange::instance->EffectCoinMoneyPanel(e.gold);
    // Raised after the chest has been paid, since n was taken from the old count; the live and the
    // saved value change together.
    gc->countWatchAdsBonus = n + 1;
    PlayerPrefs::SetInt(GPV::countWatchAdsBonus, gc->countWatchAdsBonus);
    MatchUi* ui = MatchUi::instance;
    // After the last chest the count is 5: the entries disappear, and the ladder is marked closed
    // whatever the caller asked for.
    if (gc->countWatchAdsBonus > kChests - 1) {
        ShowEntryIcons(false);
        if (ui) ui->isOpenWatchAdsPanel = false;
    } else if (ui) {
        ui->isOpenWatchAdsPanel = isOpenWatchAds;
    }
}

// Closes without paying. The compensation check comes last, when the ladder has already been
// hidden and marked closed.
void WatchAdsBonusPanel::PressedBackWatchAdsBonusPanel() {
    if (MatchUi* ui = MatchUi::instance) ui->isOpenWatchAdsPanel = false;
    Show(watchAdsBonusPanel, false);
    ZQ::Sdk::hideInter();
    if (recompense) recompense->CheckRecompense();
}

// Switches the three ways into the ladder together, the icon and those on the win and lose panels,
// so they agree on whether a chest is left.
void WatchAdsBonusPanel::ShowEntryIcons(bool shown) {
    Show(watchAdsBonusIcon, shown);
    Show(watchAdsBonusIconWinPanel, shown);
    Show(watchAdsBonusIconLosePanel, shown);
}

// Clears the count and the bows both in the save and in memory; a value left in either place could
// bring the old day back. No bows are drawn here: the empty list makes TodaysBows do it when they
// are next needed.
void WatchAdsBonusPanel::ResetForNewDay() {
    PlayerPrefs::SetInt(GPV::countWatchAdsBonus, 0);
    PlayerPrefs::SetIntList(GPV::idBowBonusWatAdsBonusPanel, {});
    if (GameController* gc = GameController::instance) gc->countWatchAdsBonus = 0;
    idBowBonusWatAdsBonusPanel.clear();
    ShowEntryIcons(true);
}

// Loads the saved list as it stands. Checking it and drawing a new one are left to TodaysBows,
// which runs before the bows are shown or paid.
void WatchAdsBonusPanel::RestoreBows() {
    idBowBonusWatAdsBonusPanel = PlayerPrefs::GetIntList(GPV::idBowBonusWatAdsBonusPanel);
}

} // namespace game

// --- building ------------------------------------------------------------------------------------

namespace game {

namespace {

// A green disc with a tick: a chest already taken.
void TickIcon(engine::UIImage* i) {
    using engine::Shape;
    // The shapes cover one another in this order: a white disc, a smaller green one that leaves a
    // white rim of 0.08, and two white strokes that meet at (-0.06, -0.16) to make the tick.
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0xffffff)},
                 {Shape::Circle(0.42f), Color::Rgb(0x3fa34d)},
                 {Shape::Capsule({-0.22f, 0.02f}, {-0.06f, -0.16f}, 0.11f), Color::Rgb(0xffffff)},
                 {Shape::Capsule({-0.06f, -0.16f}, {0.24f, 0.18f}, 0.11f), Color::Rgb(0xffffff)}};
}

} // namespace

// Puts the component on the panel's own object and hides the panel once it is built. The pointers
// to the reward and compensation panels are set afterwards by BuildVideoRewards.
WatchAdsBonusPanel* WatchAdsBonusPanel::Build(Transform* root) {
    GameObject* p = menu::Panel(root, "watchAdsBonusPanel");
    auto* self = p->AddComponent<WatchAdsBonusPanel>();
    instance = self;
    self->watchAdsBonusPanel = p;
    self->Build();
    p->SetActive(false);
    return self;
}

// Makes the card, the tabs, the pages and the watch button, mostly without texts: SetTexts,
// ShowBows and Browse write those later. Several names given here are looked up again, so they
// must stay the same in both places.
void WatchAdsBonusPanel::Build() {
    engine::World& w = *world();
    Transform* card = menu::Card(transform(), {820, 620}, menu::kGold);
    reward::Label(card, "titleTxt", 48, Anchor::Top, {0, -20}, {700, 64}, menu::kGold)->bold = true;
    engine::Button* back = menu::MenuButton(card, "backBtn", Anchor::TopLeft, {20, -20}, {76, 76}, menu::kGrey, "");
    menu::MakeIcon(back->transform(), "icon", menu::Icon::Back, Anchor::Center, {0, 0}, {44, 44});
    back->onClick.AddListener([this] { PressedBackWatchAdsBonusPanel(); });
    back->MarkCancel();

    // The five tabs in a row, each with its chest, a glow while shown and its taken mark.
    for (int i = 0; i < kChests; ++i) {
        // Centres the five tabs on the card: x is -308, -154, 0, 154 and 308.
        const float x = (static_cast<float>(i) - 2) * 154;
        // Made before its tab so that it lies behind it. At 152 wide against the tab's 138, it
        // shows 7 on either side.
        auto* glow = engine::UIImage::Create(card, ("glow" + std::to_string(i)).c_str(), Anchor::Top,
                                             {x, -86}, {152, 136}, Color::Rgb(0xffd23f, 0.85f));
        glow->cornerRadius = 26;
        glow->raycastTarget = false;
        glowBtntWatchAdsBonusPanel[i] = glow->gameObject();
        engine::Button* tab = menu::MenuButton(card, "tab" + std::to_string(i), Anchor::Top, {x, -98},
                                               {138, 112}, Color::Rgb(0x34495e), "");
        tab->GetComponent<engine::UIImage>()->cornerRadius = 22;
        // The index is captured by value, so the tab keeps its own number after the loop has moved
        // on.
        tab->onClick.AddListener([this, i] { PressedTabBtnWatchAdsBonusPanel(i); });
        btnTabWatchAdsBonusPanel[i] = tab;
        reward::ChestIcon(reward::Picture(tab->transform(), "chest", Anchor::Center, {0, 0}, 84), i);
        // Still to take: a video to watch; taken: a tick.
        auto* claim = engine::UIImage::Create(tab->transform(), "claimTab", Anchor::TopRight, {8, 8}, {44, 44},
                                              menu::kRed);
        claim->shape = engine::ImageShape::Ellipse;
        claim->borderWidth = 3;
        claim->borderColor = {1, 1, 1, 1};
        claim->raycastTarget = false;
        menu::MakeIcon(claim->transform(), "icon", menu::Icon::Video, Anchor::Center, {0, 0}, {28, 28});
        claimTabWatchAdsBonusPanel[i] = claim->gameObject();
        TickIcon(reward::Picture(tab->transform(), "unClaimTab", Anchor::TopRight, {8, 8}, 44));
        // The picture was passed straight to TickIcon above, so its object is fetched by name.
        // Both marks sit in the same corner, and OnStartWatchAdsBonusPanel shows one of the two.
        unClaimTabWatchAdsBonusPanel[i] = tab->transform()->Find("unClaimTab")->gameObject();
    }

    // One page per chest: the chest, its bow and its extras.
    contentWatchAdsBonusPanel = w.CreateObject("contentWatchAdsBonusPanel", card);
    contentWatchAdsBonusPanel->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -222}, {660, 226});
    Transform* content = contentWatchAdsBonusPanel->transform();
    for (int i = 0; i < kChests; ++i) {
        GameObject* page = w.CreateObject("page" + std::to_string(i), content);
        page->AddComponent<engine::RectTransform>()->Stretch();
        Transform* pt = page->transform();
        reward::ChestIcon(reward::Picture(pt, "chest", Anchor::Left, {20, 18}, 140), i);
        reward::Label(pt, "chestName", 26, Anchor::BottomLeft, {-20, 0}, {210, 40})->bold = true;
        // An empty frame for the bow, which ShowBows fills once the day's bows are known.
        GameObject* holder = w.CreateObject("bowParent", pt);
        holder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {10, 20}, {170, 170});
        bowParentWatchAdsBonusPanel[i] = holder->transform();
        bowNameWatchAdsBonusPanel[i] = reward::Label(pt, "bowName", 24, Anchor::Bottom, {10, 0}, {250, 40});
        const Extras& e = kExtras[i];
        float y = 52;
        // Adds one extra and moves down for the next, so kinds that are not paid leave no gap.
        // Chest 0 has its heal at 52 and its gold at -56; no row of kExtras has more than two
        // kinds.
        auto chip = [&](const char* name, void (*icon)(engine::UIImage*), const std::string& amount) {
            reward::ItemChip(pt, name, {262, y}, 64, icon)->text = amount;
            y -= 108;
        };
        if (e.heals) chip("heal", panel::HealIcon, reward::Amount('x', e.heals));
        if (e.shields) chip("shield", panel::ShieldIcon, reward::Amount('x', e.shields));
        if (e.gold) chip("gold", panel::CoinIcon, reward::Amount('+', e.gold));
        // The pages start hidden; opening the ladder shows the one for the chest in view.
        page->SetActive(false);
        pages[i] = page;
    }

    leftBtnWatchAdsBonusPanel =
        menu::MenuButton(card, "leftBtn", Anchor::Left, {12, -40}, {62, 62}, menu::kBlue, "");
    menu::MakeIcon(leftBtnWatchAdsBonusPanel->transform(), "icon", menu::Icon::Left, Anchor::Center, {0, 0}, {40, 40});
    leftBtnWatchAdsBonusPanel->onClick.AddListener([this] { PressedLeftBtnWatchAdsBonusPanel(); });
    rightBtnWatchAdsBonusPanel =
        menu::MenuButton(card, "rightBtn", Anchor::Right, {-12, -40}, {62, 62}, menu::kBlue, "");
    menu::MakeIcon(rightBtnWatchAdsBonusPanel->transform(), "icon", menu::Icon::Right, Anchor::Center, {0, 0},
                   {40, 40});
    rightBtnWatchAdsBonusPanel->onClick.AddListener([this] { PressedRightBtnWatchAdsBonusPanel(); });

    // The watch control with its cover and the caption over it.
    raycastWatchAdsBonusPanel =
        reward::VideoButton(card, "watchBtn", Anchor::Bottom, {0, 30}, {380, 86}, menu::kGreen, 32);
    raycastWatchAdsBonusPanel->onClick.AddListener([this] { PressedWatchAdsBonusBtn(); });
    raycastWatchAdsBonusPanel->MarkDefault();
    // Covers the whole button, 380 by 86, whenever its chest cannot be watched for. It takes no
    // touches itself; SetWatchControl makes the button unresponsive.
    auto* mask = engine::UIImage::Create(raycastWatchAdsBonusPanel->transform(), "mask", Anchor::Center, {0, 0},
                                         {380, 86}, Color::Rgb(0x1b1f27, 0.78f));
    mask->cornerRadius = 24;
    mask->raycastTarget = false;
    maskWatchAdsBonusPanel = mask->gameObject();
    engine::UIText* taken =
        reward::Label(mask->transform(), "takenTxt", 30, Anchor::Center, {0, 0}, {360, 76}, Color::Rgb(0x8fe39a));
    taken->bold = true;
    // The taken mark is a child of the cover, so it can be seen only while the cover is shown,
    // which SetWatchControl sees to for taken chests.
    takenWatchAdsBonusPanel = taken->gameObject();
    // The caption hangs on the card and not on the cover, so it is switched separately.
    txtWatchAdsBonusPanel = reward::Label(card, "captionTxt", 26, Anchor::Bottom, {0, 126}, {760, 38});
}

// Writes the fixed texts in the current language, on hidden pages too, so browsing does not have
// to. Bow names are not touched here; they come from the catalogue in ShowBows.
void WatchAdsBonusPanel::SetTexts() {
    auto text = [this](const char* path) {
        Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
    };
    reward::SetText(text("card/titleTxt"), reward::Extra("videoChests"));
    for (int i = 0; i < kChests; ++i) {
        const std::string name = reward::Extra("chestName" + std::to_string(i));
        if (pages[i])
            if (Transform* t = pages[i]->transform()->Find("chestName"))
                t->gameObject()->GetComponent<engine::UIText>()->text = name;
    }
    if (raycastWatchAdsBonusPanel) reward::SetText(menu::LabelOf(raycastWatchAdsBonusPanel), reward::Extra("watchVideo"));
    // The member holds the object, because SetWatchControl switches it as a whole, so its text
    // component is fetched here.
    reward::SetText(takenWatchAdsBonusPanel ? takenWatchAdsBonusPanel->GetComponent<engine::UIText>() : nullptr,
                    reward::Extra("chestTaken"));
    // A caption already up is in the old language: it is written again on the next browse.
    if (watchAdsBonusPanel && watchAdsBonusPanel->activeSelf()) Browse(curBonusWatAdsBonusPanel, false);
}

} // namespace game
