#include "game/presentation/GoldChange.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/draw/ParticleSystem.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/CoinEffect.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SoundAndAudioManager.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using namespace menu;

namespace {

void PlayCoin() {
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    if (gc && sm && gc->music != 0) sm->SetAudioOther(sm->clips().coinAdd);
}

// Step 1 of a change: the balance, the total earned and both saved.
void Credit(GameController& gc, int coinAdd) {
    gc.gold = AddGold(gc.gold, coinAdd);
    if (coinAdd > 0) {
        gc.maxGold = AddGold(gc.maxGold, coinAdd, GPV::maxGold);
        PlayerPrefs::SetInt(GPV::maxGold, gc.maxGold);
    }
    PlayerPrefs::SetInt(GPV::gold, gc.gold);
}

} // namespace

void GoldChange::Awake() { instance = this; }

void GoldChange::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GoldChange::SetCounter(int gold) {
    if (counter) counter->text = std::to_string(gold);
}

void GoldChange::RunEffectGold(int goldAdded, bool) { EffectCoinMoneyPanel(goldAdded, false); }

void GoldChange::EffectCoinMoneyPanel(int coinAdd, bool) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // The counter counts from what it shows: gold still flying is not on it yet.
    int from = gc->gold - goldInFlight;
    int before = gc->gold;
    Credit(*gc, coinAdd);
    // The stores' unlock buttons refresh here once the stores are built. Counts what was really
    // added: a balance at its limit takes no more.
    StartSequence(GoldCountUp(from, gc->gold - before));
}

engine::Sequence GoldChange::GoldCountUp(int from, int coinAdd) {
    // Counts running together each count from their own start; the last to end writes the balance,
    // so coins landing during another count are never lost from the text. A count that shows no
    // step (a charge of 1 to 9) leaves the text alone. Counts stop only with this object.
    ++counting_;
    bool stepped = false;
    int shown = from;
    if (coinAdd > 9 || coinAdd < -9) {
        for (int i = 0; i < 10; ++i) {
            co_await engine::Wait(0.025f);
            PlayCoin();
            shown += i < 9 ? coinAdd / 10 : coinAdd - 9 * (coinAdd / 10);
            SetCounter(shown);
            stepped = true;
        }
    } else {
        for (int i = 0; i < coinAdd; ++i) {
            co_await engine::Wait(0.025f);
            PlayCoin();
            SetCounter(++shown);
            stepped = true;
        }
    }
    countStepped_ = countStepped_ || stepped;
    if (--counting_ > 0 || !countStepped_) co_return;
    countStepped_ = false;
    if (GameController* gc = GameController::instance) SetCounter(gc->gold - goldInFlight);
}

void GoldChange::EarnGoldInFlight(int gold) {
    GameController* gc = GameController::instance;
    if (!gc || gold == 0) return;
    // Saved the moment it is won: quitting while the coins fly loses nothing.
    Credit(*gc, gold);
    goldInFlight += gold;
}

void GoldChange::LandGoldInFlight(int gold, bool countUp) {
    GameController* gc = GameController::instance;
    if (!gc || gold == 0) return;
    goldInFlight = std::max(0, goldInFlight - gold);
    int shownNow = gc->gold - goldInFlight;
    if (!countUp) {
        SetCounter(shownNow);
        return;
    }
    StartSequence(GoldCountUp(shownNow - gold, gold));
}

// --- the award panel -----------------------------------------------------------------------------

void GoldChange::BuildGoldAwardPanel() {
    EffectGoldGiftPanel = Panel(transform(), "EffectGoldGiftPanel");
    auto* dim = engine::UIImage::Create(EffectGoldGiftPanel->transform(), "dim", Anchor::Center, {0, 0},
                                        {1280, 720}, Color::Rgb(0x000000, 0.45f));
    dim->rectTransform()->Stretch();
    dim->cornerRadius = 0;
    auto* boxImg = engine::UIImage::Create(EffectGoldGiftPanel->transform(), "box", Anchor::Center, {0, 0},
                                           {480, 400}, kCard);
    boxImg->cornerRadius = 30;
    boxImg->borderWidth = 5;
    boxImg->borderColor = kGold;
    engine::GameObject* box = boxImg->gameObject();
    Label(box->transform(), "titleTxt", "", 40, Anchor::Top, {0, -22}, {440, 56}, {1, 1, 1, 1})->bold = true;
    // A ring of rays behind the coin.
    auto* rays = engine::UIImage::Create(box->transform(), "rays", Anchor::Center, {0, 10}, {260, 260});
    rays->shape = engine::ImageShape::Shapes;
    rays->raycastTarget = false;
    for (int i = 0; i < 12; ++i) {
        float a = 3.14159265f * static_cast<float>(i) / 6;
        rays->shapes.push_back(
            {engine::Shape::Polygon({{0, 0},
                                     {0.5f * std::cos(a - 0.12f), 0.5f * std::sin(a - 0.12f)},
                                     {0.5f * std::cos(a + 0.12f), 0.5f * std::sin(a + 0.12f)}}),
             Color::Rgb(0xffe27a, 0.5f)});
    }
    MakeIcon(box->transform(), "coin", Icon::Coin, Anchor::Center, {0, 10}, {170, 170});
    goldAddEffectGoldGift =
        Label(box->transform(), "goldAddTxt", "+0", 68, Anchor::Bottom, {0, 14}, {440, 90}, kGold);
    goldAddEffectGoldGift->bold = true;
    goldAddEffectGoldGift->outline = 4;
    // Sparks over the coin while the panel opens.
    engine::GameObject* fx = world()->CreateObject("effectGoldGoldGift");
    CoinEffect::AddGoldSparks(fx, 48, 1.2f, 600);
    effectGoldGoldGift = fx;
    auto* end = EffectGoldGiftPanel->AddComponent<EndAnimation>();
    end->goldAddCoin = goldAddEffectGoldGift;
    EffectGoldGiftPanel->SetActive(false);
}

void GoldChange::ShowGoldAward(int gold) {
    if (!EffectGoldGiftPanel || !goldAddEffectGoldGift) return;
    // An award still opening is credited before the next one takes the panel.
    if (awardSeq_) StopSequence(awardSeq_);
    awardSeq_ = 0;
    if (EffectGoldGiftPanel->activeSelf())
        if (auto* end = EffectGoldGiftPanel->GetComponent<EndAnimation>()) end->OnEndAnimation();
    std::string amount = "+";
    amount += std::to_string(gold);
    goldAddEffectGoldGift->text = amount;
    if (SoundAndAudioManager* sm = SoundAndAudioManager::instance) sm->SetAudioOther(sm->clips().openBox);
    EffectGoldGiftPanel->SetActive(false); // a second award restarts the opening
    EffectGoldGiftPanel->SetActive(true);
    EffectGoldGiftPanel->transform()->SetAsLastSibling();
    if (auto* ps = effectGoldGoldGift ? effectGoldGoldGift->GetComponent<engine::ParticleSystem>() : nullptr)
        ps->Emit(30);
    awardSeq_ = StartSequence(GoldAwardOpening());
}

void GoldChange::ShowSavedGoldAward(int gold) {
    if (gold <= 0) return;
    EarnGoldInFlight(gold);
    auto* end = EffectGoldGiftPanel ? EffectGoldGiftPanel->GetComponent<EndAnimation>() : nullptr;
    if (!end || !goldAddEffectGoldGift) {
        LandGoldInFlight(gold, true);
        return;
    }
    ShowGoldAward(gold);
    end->savedGold = gold;
}

engine::Sequence GoldChange::GoldAwardOpening() {
    engine::GameObject* panel = EffectGoldGiftPanel;
    engine::Transform* box = panel->transform()->Find("box");
    if (box) {
        engine::KillTweens(box);
        box->SetLocalScale({0.2f, 0.2f, 1});
        engine::TweenScale(box, 1.0f, 0.45f).SetEase(engine::Ease::OutBack);
    }
    co_await engine::Wait(1.2f);
    awardSeq_ = 0;
    if (!panel->activeSelf()) co_return;
    if (auto* end = panel->GetComponent<EndAnimation>()) end->OnEndAnimation();
}

} // namespace game
