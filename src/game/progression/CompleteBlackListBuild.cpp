// The completion panel's widgets: the beaten list's row, the five-prize wheel, the buttons and the
// trade offer laid over them.
#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "game/match/MatchUi.h"
#include "engine/ui/RectTransform.h"
#include "game/match/PanelParts.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/presentation/StageEffects.h"
#include "game/progression/BlackListPanel.h"
#include "game/progression/BlackListUI.h"
#include "game/progression/CompleteBlackListPanel.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

namespace {

// The object gets a RectTransform and no image, so it draws nothing itself. It serves as a group
// that can be shown, hidden or refilled as one, which is how the spin button, the refresh faces
// and the trade prizes are switched.
GameObject* Holder(Transform* parent, const char* name, Anchor a, Vec2 pos, Vec2 size) {
    GameObject* o = parent->gameObject()->world()->CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Place(a, pos, size);
    return o;
}

// A green disc with a tick: this position was won.
void WonMark(UIImage* i) {
    Color tick = Color::Rgb(0xffffff);
    // The two strokes share the end point (-0.06, -0.2), and that shared point joins them into a
    // tick; move it in both or the tick comes apart.
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0x2e9e4f)},
                 {Shape::Capsule({-0.24f, 0.0f}, {-0.06f, -0.2f}, 0.09f), tick},
                 {Shape::Capsule({-0.06f, -0.2f}, {0.26f, 0.2f}, 0.09f), tick}};
}

// A coin and an amount under it; the amount's text is returned.
UIText* CoinAmount(Transform* parent, float size) {
    // Icon, text and offsets all scale from the size passed in, so the same layout serves a wheel
    // tile and a trade box. At 168 the coin is 84 across and the text size about 40; at 190 the
    // coin is 95.
    menu::MakeIcon(parent, "coin", menu::Icon::Coin, Anchor::Center, {0, size * 0.16f}, {size * 0.5f, size * 0.5f});
    UIText* t = panel::Label(parent, "amountTxt", size * 0.24f, Anchor::Center, {0, -size * 0.3f},
                             {size * 1.1f, size * 0.3f}, menu::kGold);
    t->bold = true;
    return t;
}

// A button with the video icon at its left and a label beside it.
engine::Button* VideoButton(Transform* parent, const char* name, Anchor a, Vec2 pos, Vec2 size, Color c) {
    // The dash stands in the label until SetTexts writes the words, which it finds by the button's
    // name in the hierarchy.
    engine::Button* b = menu::MenuButton(parent, name, a, pos, size, c, "-", 28);
    if (UIText* t = menu::LabelOf(b)) {
        auto* r = t->gameObject()->GetComponent<engine::RectTransform>();
        // The label is narrowed to leave room for the icon: on a 320 by 84 button it is 232 wide,
        // so 88 remain for the icon of about 59 and the margins.
        r->Place(Anchor::Right, {-10, 0}, {size.x - size.y - 4, size.y - 8});
        // Translated words differ in length, so the text may shrink to fit, down to size 14.
        t->bestFit = true;
        t->minSize = 14;
    }
    menu::MakeIcon(b->transform(), "video", menu::Icon::Video, Anchor::Left, {12, 0}, {size.y * 0.7f, size.y * 0.7f});
    return b;
}

constexpr float kCardW = 1100;

// Tests the whole parent chain, so a widget whose own flag is on still reads as not shown while
// the panel above it is hidden. Null reads as not shown too.
bool On(const GameObject* o) { return o && o->activeInHierarchy(); }

// What `dump` and `expect` read of the list and the completion panel ("BlackList.wheel.rd", ...).
void AddDumpSection(CompleteBlackListPanel* panel) {
    // The section is called long after this function returns, so it holds a Ref and checks it on
    // each call instead of keeping the raw pointer. OnDestroy removes the section by the same
    // name, "BlackList".
    engine::Ref<CompleteBlackListPanel> ref(panel);
    engine::Automation::SetSection("BlackList", [ref] {
        nlohmann::json j = nlohmann::json::object();
        CompleteBlackListPanel* c = ref.get();
        MatchUi* ui = MatchUi::instance;
        // With the panel or the match UI gone the section is an empty object, so a reader must
        // expect the keys to be absent.
        if (!c || !ui) return j;
        j["bows"] = ui->bowBlackLists;
        j["outfits"] = ui->outfitBlackLists;
        j["completeShown"] = On(c->completeBlackListPanel);
        j["isRun"] = c->isRun;
        j["wheel"] = {{"curGift", c->wheel.curGift}, {"rd", c->wheel.rd}, {"giftRewarded", c->wheel.giftRewarded},
                      {"turning", c->isRandomGift}};
        j["curGoldBonus"] = c->curGoldBonus;
        j["bowPrize"] = c->rdBowCompleteBlackList;
        j["countRefresh"] = c->countRefresh;
        j["isSpinAgain"] = c->isSpinAgain;
        j["tradeShown"] = On(c->tradeCompleteBlackList);
        j["spinShown"] = On(c->spinCompleteBlackList);
        j["spinAgainShown"] = On(c->spinAgain);
        j["backShown"] = On(c->backCompleteBlackList);
        j["freeRefreshShown"] = On(c->freeRefreshCompleteBlackList);
        // The list's own panel: shown, and which of its cards carry the stamp.
        GameObject* list = c->world()->Find("UIManager/blackListPanel");
        BlackListPanel* lp = list ? list->GetComponent<BlackListPanel>() : nullptr;
        j["listShown"] = On(list);
        nlohmann::json stamped = nlohmann::json::array();
        // Without a list panel the array stays empty; otherwise it has one flag per card, in card
        // order.
        if (lp)
            for (BlackListUI* card : lp->cards) stamped.push_back(On(card->defeatRect));
        j["stamped"] = stamped;
        return j;
    });
}

} // namespace

// Creates the widgets once, stores pointers to them on the component and leaves the panel hidden.
// Prizes and most words are filled in later by OnCompleteBlackListPanel. SetTexts looks widgets up
// by path, so the object names and their nesting here are part of its contract.
CompleteBlackListPanel* CompleteBlackListPanel::Build(Transform* parent) {
    GameObject* p = menu::Panel(parent, "completeBlackListPanel");
    menu::CloseWhenMatchStarts(p);
    auto* self = p->AddComponent<CompleteBlackListPanel>();
    self->completeBlackListPanel = p;
    Transform* card = menu::Card(p->transform(), {kCardW, 680}, menu::kGold);
    // Takes the same size as the card made above; change both together.
    FitCardToCanvas(*p, card, {kCardW, 680});
    self->titleTxt = menu::Label(card, "titleTxt", "", 50, Anchor::Top, {0, -16}, {1000, 64}, menu::kGold);
    self->titleTxt->bold = true;
    self->contentCompleteBlackList = Holder(card, "contentCompleteBlackList", Anchor::Center, {0, 150}, {1000, 200})->transform();

    // The wheel: four gold amounts and the bow piece, each under its highlight.
    Transform* wheel = Holder(card, "wheel", Anchor::Center, {0, -78}, {1000, 170})->transform();
    // Tiles are 168 wide at a step of 184, leaving gaps of 16. Subtracting 2 from the index
    // centres the row of five: index 0 sits at -368, index 2 at 0 and index 4 at 368.
    constexpr float kTile = 168, kStep = 184;
    for (int k = 0; k < PrizeWheel::kPositions; ++k) {
        size_t at = static_cast<size_t>(k);
        std::string n = std::to_string(k);
        Vec2 pos{(static_cast<float>(k) - 2) * kStep, 0};
        // The highlight is made before its tile so that the tile covers its middle and a rim of 9
        // shows on each side.
        UIImage* glow = UIImage::Create(wheel, "gift" + n, Anchor::Center, pos, {kTile + 18, kTile + 18},
                                        Color{1, 1, 1, 1});
        glow->cornerRadius = 28;
        glow->raycastTarget = false;
        // EndRandomGiftCompleteBlackList looks for this component on the gift object to flash the
        // winning highlight. The tween works on the image's own colour, which is why ShowHighlight
        // kills the image's tweens and resets that colour before using it again.
        auto* flash = glow->gameObject()->AddComponent<TweenUI>();
        flash->colorTarget = glow;
        flash->getColor = [glow] { return glow->color; };
        flash->setColor = [glow](Color c) { glow->color = c; };
        // Highlights start hidden; the turning wheel shows and hides them through the gift array.
        glow->gameObject()->SetActive(false);
        self->gift[at] = glow->gameObject();
        self->giftImg[at] = glow;
        UIImage* tile = UIImage::Create(wheel, "tile" + n, Anchor::Center, pos, {kTile, kTile},
                                        k == PrizeWheel::kBow ? Color::Rgb(0x4b2f6b) : Color::Rgb(0x1c2a3b));
        tile->cornerRadius = 22;
        tile->borderWidth = 3;
        tile->borderColor = k == PrizeWheel::kBow ? menu::kPurple : Color::Rgb(0x4a5d75);
        tile->raycastTarget = false;
        // Positions below kGold get a coin and an amount that refreshes rewrite. The remaining one
        // is the bow piece, whose label SetTexts reaches through the name "tile4", so moving the
        // bow to another position means changing that path as well.
        if (k < kGold) {
            self->goldBonusTxt[at] = CoinAmount(tile->transform(), kTile);
        } else {
            // An inner holder keeps the icon apart from the label: DrawBowPrize clears everything
            // in the holder on each draw, and the label beside it must survive that.
            self->bowCompleteBlackList =
                Holder(tile->transform(), "bowCompleteBlackList", Anchor::Center, {0, 16}, {110, 110})->transform();
            UIText* piece = panel::Label(tile->transform(), "bowPieceTxt", 24, Anchor::Bottom, {0, 8},
                                         {kTile - 10, 34}, Color::Rgb(0xe6d2ff));
            piece->bestFit = true;
            piece->minSize = 12;
        }
        // The mark is a sibling of the tile, made after it to lie on top, and sits at the upper
        // right corner. It reaches about 89 from the tile's centre, just short of the next
        // highlight's edge at 91.
        UIImage* mark = panel::Icon(wheel, ("giftRewardedImg" + n).c_str(), Anchor::Center,
                                    {pos.x + kTile * 0.38f, pos.y + kTile * 0.38f}, 50);
        WonMark(mark);
        // Shown by AfterPayout once this position has paid, and hidden again when the panel is
        // closed with the back button.
        mark->gameObject()->SetActive(false);
        self->giftRewardedImg[at] = mark->gameObject();
    }

    // The buttons: refresh at the left, the spin in the middle, back at the right.
    engine::Button* refresh =
        menu::MenuButton(card, "refreshCompleteBlackList", Anchor::Bottom, {-340, 34}, {300, 84}, menu::kPurple, "", 28);
    // Free and paid refreshes go through this one handler, which decides between them from the
    // saved flag and not from the face on display.
    refresh->onClick.AddListener([self] { self->PressedRefreshBtnCompleteBlackListPanel(); });
    self->refreshCompleteBlackList = refresh->gameObject();
    // The two faces are the same size and lie on the same spot, so exactly one should be active at
    // a time; OpenAfter and the refresh handler switch them as a pair.
    GameObject* free = Holder(refresh->transform(), "freeRefresh", Anchor::Center, {0, 0}, {300, 84});
    UIText* freeTxt = panel::Label(free->transform(), "Text", 28, Anchor::Center, {0, 0}, {280, 76});
    freeTxt->bold = true;
    freeTxt->bestFit = true;
    freeTxt->minSize = 14;
    self->freeRefreshCompleteBlackList = free;
    GameObject* paid = Holder(refresh->transform(), "watchAdsRefresh", Anchor::Center, {0, 0}, {300, 84});
    menu::MakeIcon(paid->transform(), "video", menu::Icon::Video, Anchor::Left, {12, 0}, {58, 58});
    UIText* paidTxt = panel::Label(paid->transform(), "Text", 28, Anchor::Right, {-10, 0}, {214, 76});
    paidTxt->bold = true;
    paidTxt->bestFit = true;
    paidTxt->minSize = 14;
    self->watchAdsRefreshCompleteBlackList = paid;

    // The holder is what gets shown and hidden, while the button inside it is what gets scaled, so
    // the opening animation and the visibility do not interfere. The spin-again button takes the
    // same place on the card, and the two are shown at different stages.
    GameObject* spin = Holder(card, "spinCompleteBlackList", Anchor::Bottom, {0, 34}, {320, 84});
    engine::Button* claim =
        menu::MenuButton(spin->transform(), "claimCompleteBlackList", Anchor::Center, {0, 0}, {320, 84}, menu::kGreen, "-", 32);
    claim->MarkDefault();
    claim->onClick.AddListener([self] { self->PressedClaimBtnCompleteBlackList(); });
    self->spinCompleteBlackList = spin;
    self->claimCompleteBlackList = claim->gameObject();
    engine::Button* again = VideoButton(card, "spinAgain", Anchor::Bottom, {0, 34}, {320, 84}, menu::kOrange);
    again->onClick.AddListener([self] { self->PressedSpinAgainCompleteBlackListPanel(); });
    self->spinAgain = again->gameObject();
    engine::Button* back =
        menu::MenuButton(card, "backCompleteBlackList", Anchor::Bottom, {360, 34}, {240, 84}, menu::kBlue, "-", 30);
    back->MarkCancel();
    back->onClick.AddListener([self] { self->PressedBackBtnCompleteBlackListPanel(); });
    self->backCompleteBlackList = back->gameObject();

    // The trade offer, over everything else on the panel.
    GameObject* trade = menu::Panel(p->transform(), "tradeCompleteBlackList");
    // The offer hangs from the panel and not from the main card, so its paths in SetTexts start at
    // "tradeCompleteBlackList/card".
    Transform* offer = menu::Card(trade->transform(), {720, 420}, menu::kOrange);
    UIText* tradeTitle = menu::Label(offer, "titleTxt", "", 40, Anchor::Top, {0, -20}, {680, 56}, menu::kGold);
    tradeTitle->bold = true;
    tradeTitle->bestFit = true;
    tradeTitle->minSize = 18;
    // The boxes are 190 wide and centred at -190 and 190, so their inner edges are at -95 and 95
    // and the arrow of 90 fits between them.
    auto box = [offer](const char* name, float x) {
        UIImage* b = UIImage::Create(offer, name, Anchor::Center, {x, 10}, {190, 190}, Color::Rgb(0x1c2a3b));
        b->cornerRadius = 22;
        b->raycastTarget = false;
        return b->transform();
    };
    Transform* from = box("from", -190);
    Transform* to = box("to", 190);
    UIImage* arrow = panel::Icon(offer, "arrow", Anchor::Center, {0, 10}, 90);
    panel::NextIcon(arrow);
    // Each box carries a coin face and a bow face on the same spot. OnTradeCompleteBlackList shows
    // one face per box, depending on the prize won and on whether a bonus bow is on offer.
    GameObject* coinFrom = Holder(from, "coinFromTrade", Anchor::Center, {0, 0}, {190, 190});
    self->coinFromTradeTxt = CoinAmount(coinFrom->transform(), 190);
    self->coinFromTrade = coinFrom;
    GameObject* bowFrom = Holder(from, "bowFromTrade", Anchor::Center, {0, 0}, {150, 150});
    self->bowFromTrade = bowFrom;
    // The object that is shown and hidden is also the one PutBow empties, so add no lasting
    // children to it. On the other side of the offer these two roles are split between a parent
    // and an inner holder.
    self->bowFromTradeHolder = bowFrom->transform();
    GameObject* coinTo = Holder(to, "coinToTrade", Anchor::Center, {0, 0}, {190, 190});
    self->coinToTradeTxt = CoinAmount(coinTo->transform(), 190);
    self->coinToTrade = coinTo;
    GameObject* bowTo = Holder(to, "bowToTradeParent", Anchor::Center, {0, 0}, {150, 150});
    self->bowToTradeParent = bowTo;
    self->bowToTrade = Holder(bowTo->transform(), "bowToTrade", Anchor::Center, {0, 0}, {150, 150})->transform();
    engine::Button* yes = VideoButton(offer, "yesTrade", Anchor::Bottom, {-160, 26}, {290, 80}, menu::kGreen);
    yes->MarkDefault();
    yes->onClick.AddListener([self] { self->PressedYesTrade(); });
    engine::Button* no = menu::MenuButton(offer, "noTrade", Anchor::Bottom, {160, 26}, {290, 80}, menu::kGrey, "-", 28);
    no->MarkCancel();
    no->onClick.AddListener([self] { self->PressedNoTrade(); });
    trade->SetActive(false);
    self->tradeCompleteBlackList = trade;

    // The language manager is optional: without it these labels are still written by SetTexts when
    // the panel opens.
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->titleCompletBlackList = self->titleTxt;
        lm->getAReward = menu::LabelOf(claim);
        lm->spinAgain = menu::LabelOf(again);
    }
    // Hidden only after the whole tree is built; OnCompleteBlackListPanel makes it active.
    p->SetActive(false);
    AddDumpSection(self);
    return self;
}

// Runs on each opening, so the words follow the language in use at that moment.
void CompleteBlackListPanel::SetTexts() {
    const ContentLanguage& c = panel::Words();
    // A path that leads nowhere, or to an object without a UIText, is skipped silently. A renamed
    // widget therefore shows up as a label still reading "-" and not as an error.
    auto set = [](Transform* root, const char* path, const std::string& text) {
        if (Transform* t = root ? root->Find(path) : nullptr)
            if (UIText* u = t->gameObject()->GetComponent<UIText>()) u->text = text;
    };
    Transform* root = completeBlackListPanel->transform();
    if (titleTxt) titleTxt->text = c.completeBlackList;
    set(root, "card/spinCompleteBlackList/claimCompleteBlackList/Text", c.getAReward);
    set(root, "card/spinAgain/Text", c.spinAgain);
    set(root, "card/backCompleteBlackList/Text", panel::Extra("close"));
    set(root, "card/refreshCompleteBlackList/freeRefresh/Text", panel::Extra("freeRefresh"));
    set(root, "card/refreshCompleteBlackList/watchAdsRefresh/Text", panel::Extra("refresh"));
    set(root, "card/wheel/tile4/bowPieceTxt", panel::Extra("bowPiece"));
    set(root, "tradeCompleteBlackList/card/titleTxt", panel::Extra("tradeTitle"));
    set(root, "tradeCompleteBlackList/card/yesTrade/Text", panel::Extra("tradeYes"));
    set(root, "tradeCompleteBlackList/card/noTrade/Text", panel::Extra("tradeNo"));
}

} // namespace game
