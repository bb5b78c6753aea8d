/*
 * Builds the access tiers' panel, turns its carousel and grants a tier for a watched video.
 * VipAccessScroll times the page in view and then asks VipAccessPanel for the next; the panel
 * slides the strip and, when the slide ends, carries the page that went out of view to the far end
 * and restarts the timer. Both work from curBenefitVipAccess, a running count of pages turned.
 * Build comes first, because it makes the objects the handlers show and saves the pages' start
 * positions. The offer shown follows GameController's typePack, which GrantTier works out again
 * after a grant.
 */
#include "game/progression/VipAccessPanel.h"

#include <algorithm>

#include "game/presentation/MoveMobile.h"

#include "engine/automation/Automation.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using engine::UIImage;
using engine::Vec2;
using GPV = GamePlayVariable;
using namespace menu;

namespace {

// The bow whose pieces the tiers grant, also drawn as the offer's icon, and the outfit put on with
// VIP, also drawn on the armour page.
constexpr int kTierBow = 30, kTierOutfit = 18;
// Per tier: pieces of the tier bow, gold, the flag and the day it was taken.
struct TierGrant {
    int pieces, gold;
    const char *flag, *day;
};
// Rows are indexed by the tier number GrantTier receives. Taking the three in turn gives 1 + 3 + 6
// = 10 bow pieces and 0 + 3000 + 6000 = 9000 gold.
constexpr TierGrant kGrants[3] = {{1, 0, GPV::isVipAccess, GPV::lastOpenDayVip},
                                  {3, 3000, GPV::isProAccess, GPV::lastOpenDayPro},
                                  {6, 6000, GPV::isMasterAccess, GPV::lastOpenDayMaster}};
// These serve as object names: Build creates the offer groups with them, and LayOut and SetTexts
// find the groups again by the same names.
constexpr const char* kPackNames[3] = {"vipPack", "proPack", "masterPack"};
// Text keys per tier: title, grant, info. The title is also what GrantTier writes to the log.
constexpr const char* kPackKeys[3][3] = {{"tierVip", "tierVipGrant", "tierVipInfo"},
                                         {"tierPro", "tierProGrant", "tierProInfo"},
                                         {"tierMaster", "tierMasterGrant", "tierMasterInfo"}};
constexpr Color kTierColors[3] = {Color::Rgb(0x8e5cc8), Color::Rgb(0x3a86c8), Color::Rgb(0xe0a020)};

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

const std::string& Extra(const char* key) { return LanguageManager::ExtraText(key); }

GameObject* Group(Transform* parent, const char* name, Anchor a, Vec2 pos, Vec2 size) {
    GameObject* g = parent->gameObject()->world()->CreateObject(name, parent);
    g->AddComponent<engine::RectTransform>()->Place(a, pos, size);
    return g;
}

// A soft halo behind an icon.
GameObject* Glow(Transform* parent, const char* name, Vec2 pos, float size, Color c) {
    auto* g = UIImage::Create(parent, name, Anchor::Center, pos, {size, size}, Color(c.r, c.g, c.b, 0.35f));
    g->shape = engine::ImageShape::Ellipse;
    g->raycastTarget = false;
    return g->gameObject();
}

// Without a controller the answer is 0, the VIP offer. A value outside 0 to 2 is passed on as it
// is, and ShowOffer takes it as nothing left to offer.
int TierOnOffer() {
    const GameController* gc = GameController::instance;
    return gc ? gc->typePack : 0;
}

} // namespace

// --- the carousel's timer ------------------------------------------------------------------------

void VipAccessScroll::OnEnable() {
    // A new showing starts a full stay. A flag left true from an earlier showing would keep Update
    // from counting.
    curTime = 0;
    isAutoScroll = false;
    // While Build is still making the panel, ready is false and the ad bridge is not called.
    if (ready) ZQ::Sdk::showInter(BannerAfterInter());
}

void VipAccessScroll::OnDisable() {
    // Build hides the panel before it sets ready, so that first hiding does not call the bridge
    // either.
    if (!ready) return;
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

void VipAccessScroll::Update() {
    // isAutoScroll is true from the end of a stay until the slide is over. Without this test the
    // timer would run on during the slide and could turn a second page.
    if (isAutoScroll || !panel) return;
    // One round of the carousel takes 3 + 2 + 2 seconds of stay plus three slides of 0.5, so 8.5
    // seconds. The page is the count modulo 3: counts 0, 3 and 6 are the armour page.
    curTime += engine::Time::deltaTime;
    // The armour page stays 3 s, the other two 2 s.
    const float stay = panel->curBenefitVipAccess % 3 == 0 ? 3.0f : 2.0f;
    if (curTime < stay) return;
    isAutoScroll = true;
    AutoScroll();
}

void VipAccessScroll::SetInfoPack() {
    const int pack = TierOnOffer();
    // With no valid tier on offer the sets keep the state they had.
    if (pack < 0 || pack > 2) return;
    for (int t = 0; t < 3; ++t)
        for (GameObject* o : packs[static_cast<size_t>(t)]) Show(o, t == pack);
}

// The label is the same for the three tiers, so it depends on the language alone and SetTexts
// calls this as well.
void VipAccessScroll::SetPricePack() {
    if (salePrice) salePrice->text = Extra("getFree");
}

void VipAccessScroll::AutoScroll() {
    if (!panel) return;
    // The count is not wrapped at 3, because the strip's target position is worked out from it:
    // going from 2 back to 0 would slide the strip backwards across the pages.
    ++panel->curBenefitVipAccess;
    panel->SetOuterGlowVipAccessPanel(false, true);
}

// Called when a slide ends and when the carousel is put back to its start; both begin a new stay.
void VipAccessScroll::ResetAutoScroll() {
    curTime = 0;
    isAutoScroll = false;
}

// --- the panel -----------------------------------------------------------------------------------

void VipAccessPanel::Awake() {
    // The first panel to awake becomes the instance; a later one changes nothing and registers no
    // section.
    if (instance) return;
    instance = this;
    // The function captures nothing and looks up the instance when it runs, so with no panel or no
    // controller it answers with an empty object.
    engine::Automation::SetSection("AccessTiers", [] {
        nlohmann::json j = nlohmann::json::object();
        VipAccessPanel* p = instance;
        const GameController* gc = GameController::instance;
        if (!p || !gc) return j;
        j["typePack"] = gc->typePack;
        j["held"] = {gc->isVipAccess, gc->isProAccess, gc->isMasterAccess};
        j["shown"] = p->Shown();
        j["curBenefitVipAccess"] = p->curBenefitVipAccess;
        j["stripX"] = p->contentVipAccess ? p->contentVipAccess->anchoredPosition().x : 0.0f;
        j["mainButton"] = p->vipAccessMainPanel && p->vipAccessMainPanel->activeSelf();
        nlohmann::json faces = nlohmann::json::array();
        for (GameObject* f : p->faces) faces.push_back(f && f->activeSelf());
        j["faces"] = faces;
        j["settingEntry"] = p->vipAccessSettingPanel && p->vipAccessSettingPanel->activeSelf();
        nlohmann::json sets = nlohmann::json::array();
        // SetInfoPack switches the five objects of a set together, so the title in slot 0 speaks
        // for the whole set.
        if (p->scroll)
            for (const auto& set : p->scroll->packs) sets.push_back(set[0] && set[0]->activeSelf());
        j["offerShown"] = sets;
        return j;
    });
}

void VipAccessPanel::OnDestroy() {
    // A panel that did not become the instance must not clear the pointer or remove the section of
    // the one that did.
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("AccessTiers");
}

bool VipAccessPanel::Shown() const { return vipAccessPanel && vipAccessPanel->activeInHierarchy(); }

void VipAccessPanel::Build(Transform* canvas) {
    // Without a canvas built_ stays false, so a later call can still build the panel.
    if (built_ || !canvas) return;
    built_ = true;
    engine::World& w = *canvas->gameObject()->world();
    vipAccessPanel = Panel(canvas, "vipAccessPanel");
    Transform* card = Card(vipAccessPanel->transform(), {1140, 620}, kGold);
    vipAccessAnim = card->gameObject();

    Label(card, "titleTxt", "", 44, Anchor::Top, {0, -16}, {560, 60}, kGold)->bold = true;
    MenuButton(card, "backBtn", Anchor::TopRight, {-22, -16}, {170, 58}, kBlue, "-", 26)
        ->MarkCancel()
        ->onClick.AddListener([this] { PressedBackBtnVipAccesPanel(); });
    // The scroll sits on the panel's own object, so showing and hiding the panel is what runs its
    // OnEnable and OnDisable.
    scroll = vipAccessPanel->AddComponent<VipAccessScroll>();
    scroll->panel = this;

    // Left: the tier on offer and what it grants at once.
    Transform* offer = Group(card, "offer", Anchor::Left, {24, 34}, {470, 440})->transform();
    for (int t = 0; t < 3; ++t) {
        auto& set = scroll->packs[static_cast<size_t>(t)];
        GameObject* g = Group(offer, kPackNames[t], Anchor::Center, {0, 0}, {470, 440});
        Transform* p = g->transform();
        auto* title = Label(p, "titleTxt", "", 46, Anchor::Top, {0, -4}, {440, 62}, kTierColors[t]);
        title->bold = true;
        title->outline = 3;
        set[4] = Label(p, "infoTxt", "", 22, Anchor::Bottom, {0, -6}, {440, 58}, Color::Rgb(0xc9d3de))->gameObject();
        // Made before the icon so that it lies behind it. The slots are filled out of order here,
        // but their numbers are fixed.
        set[3] = Glow(p, "iconGlow", {0, 50}, 200, kTierColors[t]);
        UIImage* icon = panel::Icon(p, "icon", Anchor::Center, {0, 50}, 170);
        // The icon takes its colours from the catalogue's bow; if that bow is missing, it is drawn
        // in gold.
        const BowTemplate* bow = GameContent::Get().bows.Find(kTierBow);
        panel::BowIcon(icon, bow ? bow->look.bowColor : kGold, bow ? bow->look.arrowColor : kGold);
        icon->transform()->SetLocalRotation(45);
        set[1] = Label(p, "contentTxt", "", 26, Anchor::Bottom, {0, 52}, {440, 100})->gameObject();
        set[0] = title->gameObject();
        set[2] = icon->gameObject();
        // The whole set follows its title; the set's own object stays shown.
    }
    engine::Button* get = MenuButton(card, "getBtn", Anchor::BottomLeft, {80, 30}, {360, 80}, kGreen, "-", 32);
    get->MarkDefault();
    get->onClick.AddListener([this] { PressedGetVipAccessPanel(); });
    MakeIcon(get->transform(), "video", Icon::Video, Anchor::Left, {14, 0}, {50, 50});
    // The price text is the get button's own label, which SetPricePack fills.
    scroll->salePrice = LabelOf(get);

    // Right: the benefits, one page in view at a time.
    GameObject* view = Group(card, "viewVipAccess", Anchor::Right, {-24, -20}, {kPageStep, 470});
    // The mask cuts the strip, 3 x 581 = 1743 wide, down to the one page in view.
    view->AddComponent<engine::RectMask>();
    GameObject* strip = Group(view->transform(), "contentVipAccess", Anchor::Left, {0, 0}, {3 * kPageStep, 470});
    contentVipAccess = strip->GetComponent<engine::RectTransform>();
    // Holds pointers to the panel's member pointers, so the loop below can fill them. The row
    // order must match the glows and infos arrays in ResetVipAccessScroll and
    // SetOuterGlowVipAccessPanel, which use the same page index.
    struct Page {
        const char* name;
        Icon icon;
        GameObject **glow, **info;
    } pages[3] = {{"armorPage", Icon::Shirt, &outerGlowArmor, &infoArmor},
                  {"dailyGiftPage", Icon::Gift, &outerGlowDailyGift, &infoDailyGift},
                  {"moneyPage", Icon::Coin, &outerGlowMoney, &infoMoney}};
    for (int i = 0; i < 3; ++i) {
        // Pages start at x = 10, 591 and 1172. Each is 561 wide, which leaves 10 on both sides of
        // a 581 step.
        auto* page = UIImage::Create(strip->transform(), pages[i].name, Anchor::Left,
                                     {static_cast<float>(i) * kPageStep + 10, 0}, {kPageStep - 20, 450},
                                     Color::Rgb(0x1b2636));
        page->cornerRadius = 24;
        page->raycastTarget = false;
        Transform* pt = page->transform();
        // The pulse scales the glow's parent, so the icon swells with it.
        GameObject* holder = Group(pt, "pulse", Anchor::Center, {0, 50}, {260, 260});
        *pages[i].glow = Glow(holder->transform(), "outerGlow", {0, 0}, 250, kGold);
        if (i == 0) {
            UIImage* fig = panel::Icon(holder->transform(), "figure", Anchor::Center, {0, 0}, 200);
            const OutfitCatalogue& outfits = GameContent::Get().outfits;
            // The outfit is fetched by index, so the catalogue's size is checked first; with too
            // few outfits the figure is left undressed.
            if (outfits.size() > kTierOutfit) {
                const OutfitTemplate& t = outfits.Get(kTierOutfit);
                panel::FigureIcon(fig, t.skin, panel::HeadColour(t));
            }
            UIImage* bow = panel::Icon(holder->transform(), "bow", Anchor::Center, {70, 10}, 120);
            panel::BowIcon(bow, kGold, kGold);
            animVipPanel = bow->gameObject();
        } else {
            MakeIcon(holder->transform(), "icon", pages[i].icon, Anchor::Center, {0, 0}, {170, 170});
        }
        Label(pt, "nameTxt", "", 32, Anchor::Bottom, {0, 92}, {540, 50}, kGold)->bold = true;
        *pages[i].info = Label(pt, "infoTxt", "", 24, Anchor::Bottom, {0, 20}, {540, 70})->gameObject();
    }
    // Has to follow the loop, since it reads the finished pages' positions.
    StoreStartPositions();
    // A narrow canvas (4:3, portrait) narrows the offer and shrinks the benefits' view a little.
    CanvasShapeLayout::On(*vipAccessPanel, [this](Vec2 canvas) { LayOut(std::min(1140.0f, canvas.x - 24)); });
    vipAccessPanel->SetActive(false);
    scroll->ready = true; // built and hidden: from now on showing it asks the bridge
    CloseWhenMatchStarts(vipAccessPanel);

    // The benefit texts the language manager fills (the rates follow the tier on offer).
    if (LanguageManager* lm = LanguageManager::instance) {
        // A path that is not found gives null, and that null is what the language manager is
        // handed.
        auto text = [&](const char* path) {
            Transform* t = strip->transform()->Find(path);
            return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
        };
        lm->vipHelmet = text("armorPage/nameTxt");
        lm->dailyGift = text("dailyGiftPage/nameTxt");
        lm->money = text("moneyPage/nameTxt");
        lm->infoBonusDailyGift = text("dailyGiftPage/infoTxt");
        lm->infoBonusGoldIngame = text("moneyPage/infoTxt");
    }
    (void)w;
}

// Fits the card to the given width by shrinking the benefits' view first and the offer only when
// that is not enough. Objects are found by their names from Build, and one that is missing is
// skipped.
void VipAccessPanel::LayOut(float width) {
    Transform* card = vipAccessAnim ? vipAccessAnim->transform() : nullptr;
    if (!card) return;
    auto rect = [card](const std::string& path) {
        Transform* t = path.empty() ? card : card->Find(path);
        return t ? t->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    };
    // 72 is the two outer margins of 24 and a gap of 24; 330 is the width kept for the offer. For
    // a card 900 wide the scale is (900 - 402) / 581, about 0.86, and the offer gets 330. At 1140
    // the scale is held at 1 and the offer at 470.
    const float viewScale = std::clamp((width - 72 - 330) / kPageStep, 0.6f, 1.0f);
    // Once the scale has reached its floor of 0.6, the offer gives way: at 700 it gets 700 - 72 -
    // 348.6, about 279.
    const float offerW = std::min(470.0f, width - 72 - kPageStep * viewScale);
    if (auto* rt = rect("")) rt->SetSize({width, 620});
    if (auto* rt = rect("viewVipAccess")) rt->transform()->SetLocalScale({viewScale, viewScale, 1});
    if (auto* rt = rect("offer")) rt->SetSize({offerW, 440});
    for (const char* pack : kPackNames) {
        std::string base = std::string("offer/") + pack;
        if (auto* rt = rect(base)) rt->SetSize({offerW, 440});
        for (const char* label : {"/titleTxt", "/contentTxt", "/infoTxt"})
            if (auto* rt = rect(base + label)) rt->SetSize({offerW - 20, rt->size().y});
    }
    if (auto* rt = rect("getBtn")) {
        // Centres the button under the offer. With the offer at 330 the button is 310 wide and
        // starts at 24 + 10 = 34.
        const float w = std::min(360.0f, offerW - 20);
        rt->SetSize({w, 80});
        rt->SetAnchoredPosition({24 + (offerW - w) / 2, 30});
    }
}

// Records where the pages lie before the first turn: 10, 591 and 1172, with 1172 as the last
// position. ResetVipAccessScroll puts them back there after turns have moved them along the strip.
void VipAccessPanel::StoreStartPositions() {
    if (!contentVipAccess) return;
    const auto& pages = contentVipAccess->transform()->children();
    if (pages.empty()) return;
    lastAxisContent = pages.back()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    for (size_t i = 0; i < 3 && i < pages.size(); ++i)
        startAnchorVipContentChild[i] = pages[i]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition();
}

void VipAccessPanel::SetTexts() {
    if (!vipAccessPanel) return;
    // Writes a text by its path under the panel. A path that does not match a name used in Build
    // is passed over silently, so a renamed object loses its text without an error.
    auto set = [&](const std::string& path, const std::string& s) {
        if (Transform* t = vipAccessPanel->transform()->Find(path))
            if (auto* txt = t->gameObject()->GetComponent<engine::UIText>()) txt->text = s;
    };
    // Before there is a language manager, the texts come from the first language in the content.
    const ContentLanguage& c = LanguageManager::instance ? LanguageManager::instance->Content()
                                                          : GameContent::Get().languages.At(0).contentLanguages;
    set("card/titleTxt", c.expertPack);
    set("card/backBtn/Text", Extra("close"));
    for (int t = 0; t < 3; ++t) {
        std::string base = std::string("card/offer/") + kPackNames[t] + "/";
        set(base + "titleTxt", Extra(kPackKeys[t][0]));
        set(base + "contentTxt", Extra(kPackKeys[t][1]));
        set(base + "infoTxt", Extra(kPackKeys[t][2]));
    }
    set("card/viewVipAccess/contentVipAccess/armorPage/infoTxt", Extra("tierArmorInfo"));
    // The button's label is not reached by the paths above, so the scroll writes it itself.
    if (scroll) scroll->SetPricePack();
    if (LanguageManager::instance) LanguageManager::instance->SetLanguageVipAccess();
    // Done after the language manager's turn: this is the same text object it was handed as
    // vipHelmet, so the capitals written here are the ones that stay.
    if (Transform* t = vipAccessPanel->transform()->Find("card/viewVipAccess/contentVipAccess/armorPage/nameTxt"))
        if (auto* txt = t->gameObject()->GetComponent<engine::UIText>()) txt->text = ToUpperText(c.vipHelmet);
}

// --- opening and closing -------------------------------------------------------------------------

void VipAccessPanel::Open() {
    // The gold panel is hidden while this one is open; the back button and GrantTier show it
    // again.
    Show(goldPanel, false);
    Show(vipAccessPanel, true);
    vipAccessPanel->transform()->SetAsLastSibling();
    // The opening swell, from its beginning.
    if (Transform* card = vipAccessAnim ? vipAccessAnim->transform() : nullptr) {
        // An earlier swell may still be running and would fight with the new one over the card's
        // scale. The card is laid out for the present canvas before the swell starts.
        engine::KillTweens(card);
        if (auto* fit = vipAccessPanel->GetComponent<CanvasShapeLayout>()) fit->Apply();
        card->SetLocalScale({0.8f, 0.8f, 1});
        engine::TweenScale(card, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

// The tier set and the carousel are made ready before the panel is shown. The last call then
// lights the first page without a slide, since the reset has put the count back to 0.
void VipAccessPanel::PressedVipAccessBtnMainPanel() {
    if (!vipAccessPanel || !scroll) return;
    scroll->SetInfoPack();
    scroll->SetPricePack();
    ResetVipAccessScroll();
    Open();
    SetOuterGlowVipAccessPanel(false, false);
}

void VipAccessPanel::PressedVipAccessBtnSettingPanel() {
    if (vipAccessPanel) Open();
}

void VipAccessPanel::PressedBackBtnVipAccesPanel() {
    // Hiding the panel also runs the scroll's OnDisable, which takes the ads down before the menu
    // is told of the closing.
    Show(vipAccessPanel, false);
    Show(goldPanel, true);
    if (onClosed) onClosed();
}

// --- taking a tier -------------------------------------------------------------------------------

void VipAccessPanel::PressedGetVipAccessPanel() {
    const GameController* gc = GameController::instance;
    if (!gc || !Shown()) return;
    // Picks the first tier not yet held: with VIP held and Pro not, that is 1. When the first two
    // are held it is 2, so Master's own flag has to be checked next.
    const int tier = gc->isVipAccess != 1 ? 0 : PlayerPrefs::GetInt(GPV::isProAccess, 0) != 1 ? 1 : 2;
    if (tier == 2 && gc->isMasterAccess == 1) return; // nothing left to take
    // Numbers this request. If the button is pressed again before the video answers, request_
    // moves on and the earlier answer no longer matches.
    const uint64_t asked = ++request_;
    // The video answers later, when the panel may be gone, so the callback holds a reference it
    // can test instead of a bare pointer.
    engine::Ref<VipAccessPanel> self(this);
    ZQ::Sdk::showVideo(WhileShown(vipAccessPanel, [self, asked, tier](AdState s) {
        VipAccessPanel* p = self.get();
        // One grant per video: SHOW, CLOSE and a repeated SUCC pay nothing.
        if (!p || s != AdState::SUCC || p->request_ != asked) return;
        // Cleared before the grant, so a repeated success for this video finds no matching number.
        p->request_ = 0;
        p->GrantTier(tier);
    }));
}

// Gives the tier's flag, bow pieces and gold, then brings the menu up to date. A tier already held
// returns before anything is paid, so a second call for it has no effect.
void VipAccessPanel::GrantTier(int tier) {
    GameController* gc = GameController::instance;
    if (!gc || tier < 0 || tier > 2) return;
    // Pointers to the controller's own fields, so that writing through them changes the live state
    // the rest of the method reads.
    int* flags[3] = {&gc->isVipAccess, &gc->isProAccess, &gc->isMasterAccess};
    if (*flags[tier] == 1) return;
    const TierGrant& g = kGrants[tier];
    // Every step of the grant is saved in this frame, so it reaches the file in one commit.
    *flags[tier] = 1;
    PlayerPrefs::SetInt(g.flag, 1);
    // VIP also puts on its outfit, both in the live state and in the saved one; the other tiers
    // leave the current outfit alone.
    if (tier == 0) {
        gc->currentOutfit = kTierOutfit;
        PlayerPrefs::SetInt(GPV::curOutfit, kTierOutfit);
    }
    // Must follow the new flag and come before ShowOffer, which reads typePack to choose the next
    // face.
    gc->typePack = GameController::TypePackFor(gc->isVipAccess, gc->isProAccess, gc->isMasterAccess);
    Show(vipAccessSettingPanel, false);
    Show(vipAccessPanel, false);
    if (MatchUi* ui = MatchUi::instance)
        for (int i = 0; i < g.pieces; ++i) ui->GetBowUnlockBowStorePanel(kTierBow);
    // VIP has no gold in its row, so the coin effect is skipped for it.
    if (g.gold > 0 && GoldChange::instance) GoldChange::instance->EffectCoinMoneyPanel(g.gold);
    ShowOffer();
    if (MatchUi* ui = MatchUi::instance) ui->OnHome();
    Show(goldPanel, true);
    PlayerPrefs::SetDate(g.day, engine::Clock::Today());
    // The benefit rates depend on the tier, so those texts are filled again after the grant.
    if (LanguageManager::instance) LanguageManager::instance->SetLanguageVipAccess();
    if (onClosed) onClosed();
    engine::LogInfo(std::string("access tier taken: ") + Extra(kPackKeys[tier][0]));
}

// A pack outside 0 to 2 hides the main button and the three faces. The settings entry is there for
// pack 0 only, so it goes away once another tier is on offer.
void VipAccessPanel::ShowOffer() {
    const int pack = TierOnOffer();
    Show(vipAccessMainPanel, pack >= 0 && pack <= 2);
    for (int t = 0; t < 3; ++t) Show(faces[static_cast<size_t>(t)], pack == t);
    Show(vipAccessSettingPanel, pack == 0);
}

// --- the carousel --------------------------------------------------------------------------------

void VipAccessPanel::Pulse(GameObject* glow, bool on) {
    Transform* holder = glow ? glow->transform()->parent() : nullptr;
    if (!holder) return;
    // A pulse stopped halfway leaves the holder partly swollen, so the scale is put back to 1
    // before a new pulse starts or the page rests.
    engine::KillTweens(holder);
    holder->SetLocalScale({1, 1, 1});
    if (on) engine::TweenScale(holder, 1.08f, 0.45f).SetLoops(-1, engine::LoopType::Yoyo);
}

// Puts the strip, its pages, the count and the timer back to the start together. Resetting the
// count alone would leave the pages where earlier turns had carried them.
void VipAccessPanel::ResetVipAccessScroll() {
    if (!contentVipAccess) return;
    contentVipAccess->SetAnchoredPosition({0, 0});
    // A slide still running would move the strip away from 0 again.
    engine::KillTweens(contentVipAccess->gameObject());
    const auto& pages = contentVipAccess->transform()->children();
    for (size_t i = 0; i < 3 && i < pages.size(); ++i)
        pages[i]->gameObject()->GetComponent<engine::RectTransform>()->SetAnchoredPosition(startAnchorVipContentChild[i]);
    GameObject* glows[3] = {outerGlowArmor, outerGlowDailyGift, outerGlowMoney};
    GameObject* infos[3] = {infoArmor, infoDailyGift, infoMoney};
    // The page in view is worked out from the old count, so its pulse and info are switched off
    // before the count goes to 0.
    const int b = curBenefitVipAccess % 3;
    Pulse(glows[b], false);
    Show(infos[b], false);
    curBenefitVipAccess = 0;
    // Read after the pages are back in place, which makes it 1172 again.
    if (!pages.empty())
        lastAxisContent = pages.back()->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    if (scroll) scroll->ResetAutoScroll();
}

// Lights the page the count points to and darkens the one before it. With slide set, it also moves
// the strip there, and the end of that slide restarts the timer.
void VipAccessPanel::SetOuterGlowVipAccessPanel(bool, bool slide) {
    const int b = curBenefitVipAccess % 3;
    GameObject* glows[3] = {outerGlowArmor, outerGlowDailyGift, outerGlowMoney};
    GameObject* infos[3] = {infoArmor, infoDailyGift, infoMoney};
    // The previous page in a ring of three: adding 2 instead of taking 1 away keeps it from going
    // negative, so b = 0 gives 2.
    const int before = (b + 2) % 3;
    Show(glows[b], true);
    Show(infos[b], true);
    Show(glows[before], false);
    Show(infos[before], false);
    Pulse(glows[before], false);
    Pulse(glows[b], true);
    if (b == 0 && animVipPanel) {
        // "BOW": the tier bow swings once.
        Transform* bow = animVipPanel->transform();
        engine::KillTweens(bow);
        // Starts from the resting angle Build gave it, since a swing cut short would leave the bow
        // tilted. The two loops take it out and back in half a second.
        bow->SetLocalRotation(45);
        engine::TweenRotate(bow, 20, 0.25f).SetLoops(2, engine::LoopType::Yoyo);
    }
    if (!slide || !contentVipAccess) return;
    // The target comes from the whole count, not from the last position, so errors do not add up:
    // count 4 gives -2324.
    engine::TweenAnchorPosX(contentVipAccess, -kPageStep * static_cast<float>(curBenefitVipAccess), 0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { OnEndScrollRightVipAccessPanel(); });
}

// Keeps the strip endless with three pages by moving the one just left behind to the right-hand
// end. It runs after the slide, when that page is out of view, so the jump is not seen.
void VipAccessPanel::OnEndScrollRightVipAccessPanel() {
    if (scroll) scroll->ResetAutoScroll();
    if (!contentVipAccess) return;
    const auto& pages = contentVipAccess->transform()->children();
    if (pages.size() < 3) return;
    const int b = curBenefitVipAccess % 3;
    // After the first turn b is 1 and page 0 moves to 1172 + 581 = 1753. When the count reaches 3
    // the strip stands at -1743, which brings that page into view at x = 10, just as at the start.
    const int left = b == 0 ? 2 : b - 1;
    auto* rt = pages[static_cast<size_t>(left)]->gameObject()->GetComponent<engine::RectTransform>();
    const float y = pages[0]->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    rt->SetAnchoredPosition({lastAxisContent + kPageStep, y});
    // The next page is appended after this one, so the new end has to be remembered.
    lastAxisContent = rt->anchoredPosition().x;
}

} // namespace game
