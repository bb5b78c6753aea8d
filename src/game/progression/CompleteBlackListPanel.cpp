// The completion panel's play: opening, the wheel, the trade, the payouts and closing. Its widgets
// are built in CompleteBlackListBuild.cpp.
#include "game/progression/CompleteBlackListPanel.h"

#include "engine/automation/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/StageEffects.h"
#include "game/presentation/UIEffect.h"
#include "game/progression/BlackListPanel.h"
#include "game/progression/BlackListUI.h"
#include "game/services/BridgeController.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// A rewarded video's reward step that acts only while `shown` is still on screen, so a late or
// repeated answer never pays twice.
BridgeController::Event WhileShownEvent(engine::GameObject* shown, std::function<void()> step) {
    // Adapts the guard, which passes on an ad state, to an event without arguments. The event
    // reports success itself, so the step can ignore the state it is given.
    ZQ::Sdk::Callback guarded = WhileShown(shown, [step = std::move(step)](AdState) { step(); });
    return [guarded] { guarded(AdState::SUCC); };
}

// Reads the object's own flag and ignores its parents; null counts as hidden. The button handlers
// use it to refuse presses that do not fit the current stage.
bool Shown(const engine::GameObject* o) { return o && o->activeSelf(); }

// Empties the holder before drawing, so repeated draws do not pile up icons. An unknown bow id
// leaves the holder empty.
void PutBow(engine::Transform* holder, int bowId, float size) {
    if (!holder) return;
    ClearBlackListCards(holder);
    if (const BowTemplate* bow = GameContent::Get().bows.Find(bowId)) {
        engine::UIImage* b = panel::Icon(holder, "bow", engine::Anchor::Center, {0, 0}, size);
        panel::BowIcon(b, bow->look.bowColor, bow->look.arrowColor);
        b->transform()->SetLocalRotation(45);
    }
}

} // namespace

// Takes down the dump section that Build registered for this panel.
void CompleteBlackListPanel::OnDestroy() { engine::Automation::RemoveSection("BlackList"); }

// Closing the panel in mid-spin must clear both flags. The panel's own flag would otherwise refuse
// spin, refresh and back at the next opening, and the one in UIEffect is static, so it outlives
// this panel's state.
void CompleteBlackListPanel::OnDisable() {
    isRandomGift = false;
    UIEffect::isRandomGift = false;
}

// Starts a fresh round: it remembers the beaten list, resets the prizes, then lays out the cards.
// The buttons stay at scale zero until the last card's stamp calls RunOpening. Without a game
// controller or match UI it returns before changing anything.
void CompleteBlackListPanel::OnCompleteBlackListPanel(bool) {
    GameController* gc = GameController::instance;
    MatchUi* ui = MatchUi::instance;
    if (!gc || !ui) return;
    // The list just beaten, then the next one drawn in the same frame as the level that passed it.
    oldBowBlackLists = ui->bowBlackLists;
    oldOutfitBlackLists = ui->outfitBlackLists;
    oldStartLv = gc->startLv;
    // Must come after the three assignments above, because the hook draws the next list and the
    // cards below have to show the beaten one.
    if (randomBlackList) randomBlackList();
    // Refreshed amounts from an earlier round do not carry over; the refresh count goes back to
    // zero with them.
    curGoldBonus = goldBonus;
    countRefresh = 0;
    // Refresh and spin presses are refused while this is false.
    isRun = false;
    // Stops what an earlier opening left running. It has to precede StartSequence below, or the
    // new OpenAfter would be stopped as well.
    StopAllSequences();
    DrawBowPrize();

    completeBlackListPanel->SetActive(true);
    StartSequence(OpenAfter());
    completeBlackListPanel->transform()->SetAsLastSibling();
    SetTexts();
    Show(tradeCompleteBlackList, false);
    Show(spinAgain, false);
    Show(backCompleteBlackList, false);
    claimCompleteBlackList->transform()->SetLocalScale({0, 0, 1});
    refreshCompleteBlackList->transform()->SetLocalScale({0, 0, 1});
    ClearBlackListCards(contentCompleteBlackList);
    cards = BuildBlackListCards(contentCompleteBlackList, oldBowBlackLists, oldOutfitBlackLists, oldStartLv, 1000,
                                210);
    // With three cards, OnStartBlackList gets 0, 0.25 and 0.5 in turn and the last card's
    // SetEndBossDefeat gets 1.0. The earlier cards show their stamp at once.
    float n = static_cast<float>(cards.size());
    for (size_t i = 0; i < cards.size(); ++i) {
        if (i + 1 < cards.size()) {
            cards[i]->ShowDefeatNow();
        } else {
            // The end of the last stamp unlocks the buttons. An empty row has no such card, so
            // OpenAfter calls RunOpening for it.
            cards[i]->onEndBossDefeat = [this] { RunOpening(); };
            cards[i]->SetEndBossDefeat((n + 1) * 0.25f);
        }
        cards[i]->OnStartBlackList(static_cast<float>(i) * 0.25f);
    }
}

engine::Sequence CompleteBlackListPanel::OpenAfter() {
    co_await engine::Wait(0.25f);
    // Over the win panel, which opens in the same frame.
    completeBlackListPanel->transform()->SetAsLastSibling();
    // Makes one further spin available after the first payout; accepting it clears the flag.
    isSpinAgain = true;
    Show(spinAgain, false);
    Show(tradeCompleteBlackList, false);
    Show(spinCompleteBlackList, true);
    // A saved 0 means the free refresh is still available, and also applies when nothing has been
    // saved yet; 1 means it is used.
    bool free = PlayerPrefs::GetInt(GPV::isFreeRefresh, 0) == 0;
    Show(freeRefreshCompleteBlackList, free);
    Show(watchAdsRefreshCompleteBlackList, !free);
    // If RunOpening has already run, the buttons are growing or in place, and shrinking them again
    // would leave them invisible.
    if (!isRun) {
        claimCompleteBlackList->transform()->SetLocalScale({0, 0, 1});
        refreshCompleteBlackList->transform()->SetLocalScale({0, 0, 1});
    }
    Show(backCompleteBlackList, false);
    for (int k = 0; k < kGold; ++k)
        if (goldBonusTxt[static_cast<size_t>(k)]) goldBonusTxt[static_cast<size_t>(k)]->text = std::to_string(curGoldBonus[static_cast<size_t>(k)]);
    // A list with no boss to stamp has no stamp to end the opening.
    if (cards.empty()) RunOpening();
}

void CompleteBlackListPanel::RunOpening() {
    isRun = true;
    for (engine::GameObject* b : {claimCompleteBlackList, refreshCompleteBlackList}) {
        // Drops any scale tween still running on the button so that two do not fight over the same
        // value. Presses count from here on, even while the button is still growing.
        engine::KillTweens(b->transform());
        engine::TweenScale(b->transform(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

void CompleteBlackListPanel::DrawBowPrize() {
    // The id is kept because it is used three times: for the wheel's icon, for the trade offer and
    // for the payout.
    rdBowCompleteBlackList = engine::Random::Range(1, 12);
    PutBow(bowCompleteBlackList, rdBowCompleteBlackList, 96);
}

// --- refreshing the prizes -----------------------------------------------------------------------

void CompleteBlackListPanel::PressedRefreshBtnCompleteBlackListPanel() {
    // The prizes stay as the turning wheel shows them.
    if (!isRun || isRandomGift || !Shown(completeBlackListPanel)) return;
    // The free refresh is applied at once. Afterwards the button shows its video face, and the
    // next press takes the path below.
    if (PlayerPrefs::GetInt(GPV::isFreeRefresh, 0) == 0) {
        Show(freeRefreshCompleteBlackList, false);
        Show(watchAdsRefreshCompleteBlackList, true);
        // The day's free refresh and the new amounts land in the same commit.
        PlayerPrefs::SetInt(GPV::isFreeRefresh, 1);
        RefreshBonus();
        return;
    }
    // The prizes change only if the reward arrives while the panel is still shown; without a
    // bridge controller the press does nothing.
    if (BridgeController::instance)
        BridgeController::instance->ShowRewardedAd(WhileShownEvent(completeBlackListPanel, [this] { RefreshBonus(); }),
                                                   nullptr);
}

void CompleteBlackListPanel::RefreshBonus() {
    ++countRefresh;
    for (size_t k = 0; k < kGold; ++k) {
        // The count has already been raised, so refreshes one to three use factor 2 and the fourth
        // onward factor 4. A base of 100 is drawn between 200 and 400, later between 400 and 800.
        // The draw starts from goldBonus and not from the current amount, so refreshes do not
        // compound.
        int lo = (countRefresh < 4 ? 2 : 4) * goldBonus[k];
        curGoldBonus[k] = engine::Random::Range(lo, 2 * lo);
        if (goldBonusTxt[k]) goldBonusTxt[k]->text = std::to_string(curGoldBonus[k]);
    }
    DrawBowPrize();
}

// --- the spin ------------------------------------------------------------------------------------

void CompleteBlackListPanel::PressedClaimBtnCompleteBlackList() {
    if (!isRun || isRandomGift || !Shown(spinCompleteBlackList)) return;
    isSpinAgain = true;
    StartSequence(RandomGiftCompleteBlackList(0.25f));
    // isRandomGift turns true only after the delay, so hiding the button is what stops a second
    // press from starting another spin in the meantime.
    Show(spinCompleteBlackList, false);
}

void CompleteBlackListPanel::ShowHighlight(int position) {
    if (position < 0 || position >= PrizeWheel::kPositions) return;
    engine::GameObject* g = gift[static_cast<size_t>(position)];
    engine::UIImage* img = giftImg[static_cast<size_t>(position)];
    if (!g || !img) return;
    g->SetActive(true);
    // The flash of an earlier win may still be running or may have left a tint, so the tween is
    // stopped and the colour returned to opaque white.
    engine::KillTweens(img);
    img->color = engine::Color{1, 1, 1, 1};
}

engine::Sequence CompleteBlackListPanel::RandomGiftCompleteBlackList(float waitTime) {
    co_await engine::Wait(waitTime);
    wheel.Start(engine::Random::Value());
    ShowHighlight(wheel.shown);
    curTime = 0;
    // Set after the wheel has started and the timer is zero, because Update begins stepping as
    // soon as it sees this flag.
    isRandomGift = true;
    UIEffect::isRandomGift = true;
}

// Drives the turning wheel: it waits for the step time, moves one position, and hands over to
// EndRandomGiftCompleteBlackList when the wheel is done.
void CompleteBlackListPanel::Update() {
    if (!isRandomGift) return;
    if (wheel.Done()) {
        // Cleared before the sequence starts, so the next frame cannot start the ending a second
        // time.
        isRandomGift = false;
        StartSequence(EndRandomGiftCompleteBlackList());
        return;
    }
    curTime += engine::Time::deltaTime;
    if (curTime <= PrizeWheel::kStepSeconds) return;
    // The remainder is dropped, and a frame makes one step at most. If a step took 0.05 s and
    // frames 0.02 s, the wheel would move on the third frame, at 0.06, and count from zero again.
    // A long frame therefore slows the wheel and does not skip positions.
    curTime = 0;
    wheel.Step();
    ShowHighlight(wheel.shown);
    // A negative value means there is no previous highlight to put out.
    if (wheel.hidden >= 0) Show(gift[static_cast<size_t>(wheel.hidden)], false);
    panel::PlayOther(&SoundBank::spin);
}

engine::Sequence CompleteBlackListPanel::EndRandomGiftCompleteBlackList() {
    isRandomGift = false;
    UIEffect::isRandomGift = false;
    // Fixes the winning position, which the trade, the payout and the won mark then read from the
    // wheel. The offer follows 1.75 seconds later, leaving time for the flash.
    int won = wheel.Finish();
    co_await engine::Wait(0.25f);
    if (TweenUI* flash = gift[static_cast<size_t>(won)]->GetComponent<TweenUI>()) flash->OnStartTweenColor();
    co_await engine::Wait(1.5f);
    OnTradeCompleteBlackList();
}

// --- the trade and the payouts -------------------------------------------------------------------

void CompleteBlackListPanel::OnTradeCompleteBlackList() {
    GameController* gc = GameController::instance;
    int w = wheel.giftRewarded;
    // -1 stands for no bow on offer. It stays that way without a game controller, once the bonus
    // count has reached 5, or when either hook is unset; the offer is then gold.
    tradeBow_ = -1;
    if (gc && gc->countWatchAdsBonus < 5 && nextWatchAdsBonusBow && grantWatchAdsBonus)
        tradeBow_ = nextWatchAdsBonusBow();
    bool bowPrize = w == PrizeWheel::kBow;
    // What the spin won, kept on "no".
    Show(coinFromTrade, !bowPrize);
    Show(bowFromTrade, bowPrize);
    if (bowPrize)
        PutBow(bowFromTradeHolder, rdBowCompleteBlackList, 110);
    else if (coinFromTradeTxt)
        coinFromTradeTxt->text = std::to_string(curGoldBonus[static_cast<size_t>(w)]);
    // What a video turns it into: the next video-bonus bow while there is one today, else double.
    Show(bowToTradeParent, tradeBow_ >= 0);
    Show(coinToTrade, tradeBow_ < 0);
    if (tradeBow_ >= 0)
        PutBow(bowToTrade, tradeBow_, 110);
    else if (coinToTradeTxt)
        coinToTradeTxt->text = std::to_string(TradeGold());
    // Shown after both boxes are filled, so an earlier offer's contents do not appear. Being shown
    // is also what lets the yes and no handlers act.
    Show(tradeCompleteBlackList, true);
}

// Supplies both the amount on the offer and the amount paid for it, so the two agree. A gold prize
// of 700 gives 1400, the bow gives a fixed sum, and no prize gives 0.
int CompleteBlackListPanel::TradeGold() const {
    int w = wheel.giftRewarded;
    if (w == PrizeWheel::kBow) return kTradeBowGold;
    if (w < 0 || w >= kGold) return 0;
    // 2LL makes the doubling run in 64 bits, so a large amount reaches the clamp intact instead of
    // overflowing an int first.
    return Clamped(2LL * curGoldBonus[static_cast<size_t>(w)], 0, kGoldLimit, "black-list trade");
}

void CompleteBlackListPanel::Pay(int gold) {
    // Without a GoldChange instance nothing is paid and the amount is only logged.
    if (GoldChange::instance)
        GoldChange::instance->ShowSavedGoldAward(gold);
    else
        engine::LogWarning("black list: no gold change to pay " + std::to_string(gold));
}

void CompleteBlackListPanel::PressedNoTrade() {
    if (!Shown(tradeCompleteBlackList)) return;
    // Hidden before paying, so a second press fails the check above and cannot pay twice.
    Show(tradeCompleteBlackList, false);
    EndCompleteBlackList();
    AfterPayout();
}

// Pays the prize as won. The bow is handed over only while its icon is active on screen and the
// match UI exists; otherwise fixed gold replaces it. A position that is neither bow nor gold pays
// nothing.
void CompleteBlackListPanel::EndCompleteBlackList() {
    int w = wheel.giftRewarded;
    if (w == PrizeWheel::kBow) {
        if (bowCompleteBlackList && bowCompleteBlackList->gameObject()->activeInHierarchy() && MatchUi::instance)
            MatchUi::instance->GetBowUnlockBowStorePanel(rdBowCompleteBlackList);
        else
            Pay(kBowPrizeFallback);
    } else if (w >= 0 && w < kGold) {
        Pay(curGoldBonus[static_cast<size_t>(w)]);
    }
}

void CompleteBlackListPanel::PressedYesTrade() {
    if (!Shown(tradeCompleteBlackList)) return;
    ZQ::Sdk::showVideo(WhileShown(tradeCompleteBlackList, [this](AdState s) {
        // Any result but success leaves the offer open, so the player can try again or decline.
        if (s != AdState::SUCC) return;
        Show(tradeCompleteBlackList, false);
        // Follows the choice stored when the offer was filled, so that the payout takes the same
        // branch as the box on display.
        if (tradeBow_ >= 0 && grantWatchAdsBonus)
            grantWatchAdsBonus();
        else
            Pay(TradeGold());
        AfterPayout();
    }));
}

void CompleteBlackListPanel::AfterPayout() {
    // After the first spin this offers another one; after the second the flag is false and only
    // the back button appears.
    Show(spinAgain, isSpinAgain);
    Show(backCompleteBlackList, true);
    int w = wheel.giftRewarded;
    if (w >= 0 && w < PrizeWheel::kPositions) Show(giftRewardedImg[static_cast<size_t>(w)], true);
}

void CompleteBlackListPanel::PressedSpinAgainCompleteBlackListPanel() {
    if (isRandomGift || !Shown(spinAgain) || !BridgeController::instance) return;
    BridgeController::instance->ShowRewardedAd(WhileShownEvent(spinAgain, [this] {
        // Cleared before the new spin so that its payout does not offer a third. Hiding the button
        // below also makes the guard drop a repeated reward.
        isSpinAgain = false;
        AddToSavedCount(GPV::countWatchAds, 1);
        Show(spinAgain, false);
        // Puts out the highlight left on the last winning position; Mod turns the wheel's counter
        // into an array index. The won mark stays, so both wins remain visible.
        Show(gift[static_cast<size_t>(PrizeWheel::Mod(wheel.curGift))], false);
        StartSequence(RandomGiftCompleteBlackList(0.25f));
    }),
                                               nullptr);
}

void CompleteBlackListPanel::PressedBackBtnCompleteBlackListPanel() {
    // Refused while the wheel turns, so a spin in progress is not cut off before its prize is
    // paid.
    if (!Shown(backCompleteBlackList) || isRandomGift) return;
    ClearBlackListCards(contentCompleteBlackList);
    // The card objects have just been cleared, so the pointers to them must go as well.
    cards.clear();
    isRun = false;
    completeBlackListPanel->SetActive(false);
    // Forgets the prize, so that a later payout or trade amount cannot be based on this round.
    wheel.giftRewarded = PrizeWheel::kNone;
    Show(gift[static_cast<size_t>(PrizeWheel::Mod(wheel.curGift))], false);
    for (engine::GameObject* m : giftRewardedImg) Show(m, false);
    // Optional hook, called last, when the panel is hidden and its state has been reset.
    if (homeRefresh) homeRefresh();
}

} // namespace game
