/*
 * Runs the bow store: it shows a bow's stats and preview, equips and upgrades bows, pays the video
 * bonus and acts as host for the scroll's lottery. Two ids must be kept apart. bowSelected is the
 * bow on display, which may be locked, while the GameController's currentBow is the bow in hand,
 * which changes only when a usable slot is pressed and is the one an upgrade applies to. Pieces
 * and levels are read from the UpgradeManager whenever they are needed, so after a change the
 * texts, buttons and slots have to be refreshed by hand.
 */
#include "game/progression/BowStorePanel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/progression/StoreStats.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// Null for an id the catalogue does not hold; the callers test for it and leave the display as it
// was.
const BowTemplate* Bow(int id) { return GameContent::Get().bows.Find(id); }
// With no UpgradeManager, levels and pieces both read as 0, so store bows look locked and upgrades
// unavailable.
int Level(int id) { return UpgradeManager::instance ? UpgradeManager::instance->Level(id) : 0; }
int Pieces(int id) { return UpgradeManager::instance ? UpgradeManager::instance->Pieces(id) : 0; }

// At most seven significant digits, no trailing zeros: 13, 16.9.
std::string Decimal(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Only the first {0} is replaced, and a text without the mark comes back unchanged.
std::string Replace(std::string s, const std::string& value) {
    size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, value);
    return s;
}

} // namespace

// Tests the hierarchy, so the store also counts as closed while a parent of it is inactive.
bool BowStorePanel::IsOpen() const { return bowStorePanel && bowStorePanel->activeInHierarchy(); }

// Gives null for a null transform or one that carries no BowUI, which lets the lottery methods
// pass over such entries.
BowUI* BowStorePanel::SlotOf(Transform* t) const {
    BowUI* slot = t ? t->gameObject()->GetComponent<BowUI>() : nullptr;
    return slot;
}

// --- opening and building ----------------------------------------------------------------------

void BowStorePanel::PressedBowStoreBtnMainPanel() {
    GameController* gc = GameController::instance;
    if (!gc || !bowStorePanel) return;
    Show(mainPanel, false);
    Show(bowStorePanel, true);
    if (goldPanel) goldPanel->transform()->SetAsLastSibling(); // the gold stays in view over the store
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    ShowCurrentBow();
}

// Brings the store to the bow in hand. The slots are refreshed first, and bowSelected is set
// before SetTexts, which reads it for the title, the upgrade state and both pop-ups.
void BowStorePanel::ShowCurrentBow() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    OnStartBowStorePanel();
    bowSelected = gc->currentBow;
    SetTexts();
    SetValueInfoBowSelecetedBowStorePanel(gc->currentBow);
    // Here the bars jump to their values; pressing a slot animates them instead. A full bar stands
    // for 60 health or 25 damage, so 45 health fills 0.75 and 16.9 damage fills 0.676.
    if (progressHpBowStore) progressHpBowStore->fillAmount = ShownHealth(gc->currentOutfit) / 60;
    if (const BowTemplate* b = Bow(gc->currentBow); b && progressDmgBowStore)
        progressDmgBowStore->fillAmount =
            std::min(UpgradeManager::UpgradedDamage(b->damage, Level(gc->currentBow)) / 25, 1.0f);
    SetValueUpgradeBowSelectedBowStorePanel(gc->currentBow);
    ShowPreview(gc->currentBow);
    if (bowSelectedTxtBowStorePanel)
        if (const BowTemplate* b = Bow(gc->currentBow)) bowSelectedTxtBowStorePanel->text = panel::BowName(b->id);
    // The store opens on the page of the bow in hand.
    if (scroll && gc->currentBow >= 0 && gc->currentBow < kStoreBowCount) scroll->ShowPage(gc->currentBow / 6);
    // The bubble stays away until a slot is pressed. Its parent is cleared along with it, so
    // LateUpdate has nothing to follow.
    Show(infoObjBowStorePanel, false);
    bubbleParent_ = nullptr;
}

void BowStorePanel::OnStartBowStorePanel() {
    GameController* gc = GameController::instance;
    Show(watchAdsBowStorePanel, true);
    // Rebuilt from nothing at each opening, because pieces may have been won since the last one.
    bowlockeds.clear();
    for (BowUI* slot : bowUI) {
        if (!slot) continue;
        if (slot->ID < kStoreBowCount) {
            // Owning a store bow means holding at least one piece of it. That first piece is the
            // bow itself and does not count towards upgrades.
            bool held = Pieces(slot->ID) > 0;
            slot->UpdateMission(held);
            if (!held) bowlockeds.push_back(slot);
            continue;
        }
        // Special bows do not go by pieces: the first matching flag decides which saved state
        // unlocks the bow, and a bow with none of the three flags stays usable.
        bool usable = true; // the Christmas bows are held from the first run
        if (slot->isVipAccess)
            usable = gc && gc->isVipAccess == 1;
        else if (slot->isStarterPack)
            usable = PlayerPrefs::GetInt(GPV::isStarterPack, 0) == 1;
        else if (slot->isDailyMission)
            usable = PlayerPrefs::GetInt(GPV::isRewarded, 0) == 1;
        // The cover, canUse and the slot's colour change together. canUse is the one that decides
        // whether a press equips the bow.
        Show(slot->mask, !usable);
        slot->canUse = usable;
        if (slot->shopSlotImg) slot->shopSlotImg->color = usable ? colours.unLockColor : colours.lockColor;
        slot->SetInfoBow();
    }
    if (scroll) scroll->SetValueContentScroll();
}

void BowStorePanel::ShowPreview(int id) {
    const BowTemplate* b = Bow(id);
    if (!b) return;
    // The picture split in two: the bow (string, limb, grip) and the arrow that leaves it.
    if (bowSelectedImg && arrowSelectedImg) {
        // BowIcon first draws the whole picture into the bow image, then parts 2 to 4 go to the
        // arrow image. The copy is needed because assigning to the bow's shapes replaces the list
        // being read. The indices rely on the order in which BowIcon adds its parts, so a change
        // there must be matched here. With fewer than six parts the picture stays whole.
        panel::BowIcon(bowSelectedImg, b->look.bowColor, b->look.arrowColor);
        std::vector<engine::ShapePart> parts = bowSelectedImg->shapes;
        if (parts.size() >= 6) {
            bowSelectedImg->shapes = {parts[0], parts[1], parts[5]};
            arrowSelectedImg->shapes = {parts[2], parts[3], parts[4]};
        }
    }
    if (animBowSelectedBowStore) animBowSelectedBowStore->OnStartMove();
    if (character) {
        GameController* gc = GameController::instance;
        const OutfitCatalogue& outfits = GameContent::Get().outfits;
        int worn = gc ? gc->currentOutfit : -1;
        // An outfit index outside the catalogue gives an empty skin name instead of reading past
        // the end.
        std::string skin = worn >= 0 && worn < outfits.size() ? outfits.Get(worn).idAnim : std::string();
        character->OnStart(skin, b->idAnim, true);
    }
}

// --- a slot chosen ---------------------------------------------------------------------------------

void BowStorePanel::SelectSlot(Transform* t) {
    if (BowUI* slot = SlotOf(t)) PressedBowBtnBowStorePanel(slot);
}

// A press does two things in order. First it displays the bow, locked or not: preview, name,
// upgrade state and stats. Then, if the slot is usable, it equips and saves the bow and opens
// either the bubble or, for a special bow, the info pop-up.
void BowStorePanel::PressedBowBtnBowStorePanel(BowUI* slot) {
    GameController* gc = GameController::instance;
    if (!slot || !gc) return;
    ShowPreview(slot->ID);
    bowSelected = slot->ID;
    if (bowSelectedTxtBowStorePanel) bowSelectedTxtBowStorePanel->text = slot->nameBow;
    SetValueUpgradeBowSelectedBowStorePanel(slot->ID);
    SetValueInfoBowSelecetedBowStorePanel(slot->ID);
    // An earlier animation is stopped first; otherwise two sequences would write to the same bar
    // after quick presses on different slots.
    if (hpAnim_) StopSequence(hpAnim_);
    hpAnim_ = StartSequence(SetAnimProgressInfoHpBowStorePanel(ShownHealth(gc->currentOutfit) / 60, 0));
    if (const BowTemplate* b = Bow(slot->ID)) {
        if (dmgAnim_) StopSequence(dmgAnim_);
        float d = UpgradeManager::UpgradedDamage(b->damage, Level(slot->ID));
        dmgAnim_ = StartSequence(SetAnimProgressInfoDamageBowStorePanel(std::min(d / 25, 1.0f), 0));
    }
    if (infoNameBowStorePanel) infoNameBowStorePanel->text = slot->nameBow;
    // A locked bow can be looked at but not equipped: currentBow and the saved choice keep their
    // values.
    if (!slot->canUse) {
        Show(infoObjBowStorePanel, false);
        bubbleParent_ = nullptr;
        return;
    }
    // The choice is saved on the press itself, with no confirmation step.
    gc->currentBow = slot->ID;
    PlayerPrefs::SetInt(GPV::curBow, slot->ID);
    if (slot->IsSpecial()) {
        Show(infoObjBowStorePanel, false);
        bubbleParent_ = nullptr;
        // This pop-up describes bowSelected, which is why that was set before this call.
        PressedInfoBtnBowStorePanel();
        return;
    }
    bubbleParent_ = slot->pick;
    if (infoObjBowStorePanel) {
        infoObjBowStorePanel->transform()->SetAsLastSibling();
        infoObjBowStorePanel->SetActive(true);
    }
    // Places the bubble at once, so it does not spend a frame at the previous slot.
    LateUpdate();
}

// Keeps the bubble on the chosen slot's pick. The position goes through screen coordinates, so the
// two need not share a parent.
void BowStorePanel::LateUpdate() {
    if (!bubbleParent_ || !infoObjBowStorePanel || !infoObjBowStorePanel->activeSelf()) return;
    auto* pick = bubbleParent_->gameObject()->GetComponent<engine::RectTransform>();
    auto* bubble = infoObjBowStorePanel->GetComponent<engine::RectTransform>();
    if (pick && bubble) bubble->SetScreenPosition(pick->screenPosition());
}

void BowStorePanel::FillInfoPanel(int id) {
    const BowTemplate* b = Bow(id);
    // The sign is tested before the cast, as a negative id would turn into a huge index.
    BowUI* slot = id >= 0 && static_cast<size_t>(id) < bowUI.size() ? bowUI[static_cast<size_t>(id)] : nullptr;
    if (!b || !slot) return;
    if (infoNameBowStorePanel) infoNameBowStorePanel->text = panel::BowName(id);
    // The first matching flag wins, so the order decides the text for a slot that carries more
    // than one.
    const char* how = slot->isVipAccess      ? "bowInfoVip"
                      : slot->isStarterPack  ? "bowInfoStarter"
                      : slot->isNoel         ? "bowInfoNoel"
                      : slot->isDailyMission ? "bowInfoMission"
                                             : "bowInfoStore";
    if (infoHowBowStorePanel) infoHowBowStorePanel->text = panel::Extra(how);
}

void BowStorePanel::PressedInfoBtnBowStorePanel() {
    FillInfoPanel(bowSelected);
    if (infoCharBowStorePanel) {
        infoCharBowStorePanel->transform()->SetAsLastSibling();
        infoCharBowStorePanel->SetActive(true);
    }
}

void BowStorePanel::PressedOkInfoPanel() { Show(infoCharBowStorePanel, false); }

// --- stats and upgrade state -----------------------------------------------------------------------

void BowStorePanel::SetValueInfoBowSelecetedBowStorePanel(int ID, bool) {
    const BowTemplate* b = Bow(ID);
    GameController* gc = GameController::instance;
    if (!b || !gc) return;
    float d = UpgradeManager::UpgradedDamage(b->damage, Level(ID));
    float h = ShownHealth(gc->currentOutfit);
    // Each stat is rounded and turned into ten values, one per segment, which HpColour maps to
    // colours. The numbers beside the segments show the unrounded stat.
    std::array<int, 10> hs = CaculateProgressDamageAndHPOutfitStore(RoundForBar(h));
    std::array<int, 10> ds = CaculateProgressDamageAndHPOutfitStore(RoundForBar(d));
    for (size_t i = 0; i < 10; ++i) {
        if (progressHealthBowStore[i]) progressHealthBowStore[i]->color = colours.HpColour(hs[i]);
        if (progressDamageBowStore[i]) progressDamageBowStore[i]->color = colours.HpColour(ds[i]);
    }
    if (infoDamageBowStorePanel) infoDamageBowStorePanel->text = Decimal(d);
    if (infoHealthBowStorePanel) infoHealthBowStorePanel->text = Decimal(h);
    int arrows = b->ArrowsPerShot();
    if (infoRangeBowStorePanel) infoRangeBowStorePanel->text = std::to_string(arrows);
    // Switches on the icons whose index is below the arrow count, so three arrows light icons 0 to
    // 2 and hide the rest.
    for (size_t i = 0; i < amountArrowBowStore.size(); ++i) Show(amountArrowBowStore[i], static_cast<int>(i) < arrows);
}

void BowStorePanel::SetValueUpgradeBowSelectedBowStorePanel(int ID) {
    // One piece is the bow itself, so only p - 1 can be spent. With 4 pieces and a need of 3 the
    // text is "3/3" and the buttons work; with 3 pieces it is "2/3" and they do not. An unowned
    // bow shows 0 of the need, and a level above 5 shows the maximum text.
    int p = Pieces(ID), L = Level(ID);
    int need = UpgradeManager::PiecesForNextLevel(L);
    std::string text;
    bool can = false;
    if (p <= 0 || L > 5) {
        text = L > 5 ? panel::Extra("bowStoreMaxLevel") : "0/" + std::to_string(need);
    } else {
        text = std::to_string(p - 1) + "/" + std::to_string(need);
        can = p - 1 >= need;
    }
    // The info area and the bubble show the same count and the same button state, so they are
    // written together.
    for (engine::UIText* t : {pieceBowBowStore, infoPieceBowBowStore})
        if (t) t->text = text;
    for (engine::Button* b : {upgradeBtnBowStore, infoUpgradeBtnBowStore}) {
        if (!b) continue;
        b->interactable = can;
        if (auto* img = b->GetComponent<engine::UIImage>()) img->color = can ? colours.enoughUpgrade : colours.notCanUpgrade;
    }
}

// Fills the bar in seven steps of 0.02 s, about 0.14 s in all. With a target of 0.7 and a start of
// 0 each step adds 0.1, and the clamp keeps rounding from carrying the bar past the target.
engine::Sequence BowStorePanel::SetAnimProgressInfoHpBowStorePanel(float progress, float start) {
    engine::UIImage* fill = progressHpBowStore;
    if (!fill) co_return;
    fill->fillAmount = 0;
    for (int i = 0; i < 7; ++i) {
        float next = fill->fillAmount + (progress - start) / 7;
        fill->fillAmount = next > progress ? progress : next;
        co_await engine::Wait(0.02f);
    }
}

// The damage bar's counterpart, with the same step count and pace. It is a sequence of its own so
// that the two bars can be stopped separately, through hpAnim_ and dmgAnim_.
engine::Sequence BowStorePanel::SetAnimProgressInfoDamageBowStorePanel(float progress, float start) {
    engine::UIImage* fill = progressDmgBowStore;
    if (!fill) co_return;
    fill->fillAmount = start;
    for (int i = 0; i < 7; ++i) {
        float next = fill->fillAmount + (progress - start) / 7;
        fill->fillAmount = next > progress ? progress : next;
        co_await engine::Wait(0.02f);
    }
}

// level is the level reached, not the one before. The gain shown is a fixed share of the bow's
// base damage, so it is the same at every level.
void BowStorePanel::FillUpgradePanel(int id, int level) {
    const BowTemplate* b = Bow(id);
    if (!b) return;
    if (nameUpgradePanel) {
        nameUpgradePanel->text = panel::BowName(id) + " +" + std::to_string(level);
        nameUpgradePanel->color = colours.LevelColour(level);
    }
    if (damageAddedTxtUpgradePanel)
        damageAddedTxtUpgradePanel->text = Replace(panel::Extra("bowStoreDamageGain"),
                                                   Decimal(b->damage * UpgradeManager::kDamagePerLevel));
    if (bowUpgradePanelImg) panel::BowIcon(bowUpgradePanelImg, b->look.bowColor, b->look.arrowColor);
}

// Upgrades the bow in hand, not bowSelected.
void BowStorePanel::PressedUpgraBowBowStore() {
    GameController* gc = GameController::instance;
    UpgradeManager* um = UpgradeManager::instance;
    const BowTemplate* b = gc ? Bow(gc->currentBow) : nullptr;
    if (!b || !um) return;
    // The level is read before UpgradeBow raises it, so L + 1 further down is the new level.
    int id = gc->currentBow, L = um->Level(id);
    // Pieces spent and level raised together, or nothing when it cannot be paid for.
    if (!um->UpgradeBow(id)) {
        // When the upgrade is refused, only the count and the buttons are brought up to date; no
        // pop-up, sound or animation follows.
        SetValueUpgradeBowSelectedBowStorePanel(id);
        return;
    }
    FillUpgradePanel(id, L + 1);
    if (upgradeBowPanel) {
        upgradeBowPanel->transform()->SetAsLastSibling();
        upgradeBowPanel->SetActive(true);
        if (Transform* card = upgradeBowPanel->transform()->Find("card")) {
            // The pop-up's card grows from 0.7 to full size in 0.25 s, going slightly past it on
            // the way because of the OutBack easing.
            card->SetLocalScale({0.7f, 0.7f, 1});
            engine::TweenScale(card, 1.0f, 0.25f).SetEase(engine::Ease::OutBack);
        }
    }
    // The pieces and the level have both changed, so the count, the stats and the slot's own label
    // are refreshed here; they do not follow the UpgradeManager by themselves.
    SetValueUpgradeBowSelectedBowStorePanel(id);
    SetValueInfoBowSelecetedBowStorePanel(id);
    if (static_cast<size_t>(id) < bowUI.size() && bowUI[static_cast<size_t>(id)]) bowUI[static_cast<size_t>(id)]->SetInfoBow();
    if (character) character->OnUpgradeAnim();
    panel::PlayOther(&SoundBank::upgrade);
}

void BowStorePanel::PressedOkUpgradePanel() { Show(upgradeBowPanel, false); }

void BowStorePanel::PressedBackBtnBowStorePanel() {
    if (scroll && scroll->Busy()) return; // the prize is revealed before the store closes
    Show(upgradeBowPanel, false);
    Show(infoCharBowStorePanel, false);
    Show(bowStorePanel, false);
    Show(mainPanel, true);
    if (ui) ui->OnHome();
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

void BowStorePanel::PressedWatchVideoBowStorePanel() {
    // Only a video that ends with SUCC is counted and paid. Any other result leaves the button in
    // place for another try, while success hides it until the store is opened again.
    ZQ::Sdk::showVideo(WhileShown(bowStorePanel, [this](AdState state) {
        if (state != AdState::SUCC) return;
        AddToSavedCount(GPV::countWatchAds, 1);
        Show(watchAdsBowStorePanel, false);
        if (GoldChange::instance) GoldChange::instance->ShowGoldAward(kVideoGold);
    }));
}

// --- the lottery's host -------------------------------------------------------------------------

void BowStorePanel::CandidatesOfPage(int page, std::vector<Transform*>& out) {
    // The result replaces whatever was in the list. Page 2 covers ids 12 to 17, the same
    // six-to-a-page rule the builder uses to place the slots.
    out.clear();
    // Every bow of the page, owned or not: an owned one wins a spare piece.
    for (BowUI* slot : bowUI)
        if (slot && slot->ID >= page * 6 && slot->ID < page * 6 + 6) out.push_back(slot->transform());
}

// Records the won piece. It has to run before RevealPrize, which reads the piece count again to
// refresh the display.
void BowStorePanel::SavePrize(Transform* t) {
    if (BowUI* slot = SlotOf(t); slot && ui) ui->SaveBowPiece(slot->ID);
}

void BowStorePanel::RevealPrize(Transform* t) {
    BowUI* slot = SlotOf(t);
    if (!slot || !ui) return;
    // Makes the bow equippable right away, without waiting for the next opening to rebuild the
    // slot states.
    slot->canUse = true;
    // For a bow that was already owned nothing matches, and the list stays as it is.
    bowlockeds.erase(std::remove(bowlockeds.begin(), bowlockeds.end(), slot), bowlockeds.end());
    // Refreshes the bow on display, which may or may not be the one just won; its count could have
    // changed.
    SetValueUpgradeBowSelectedBowStorePanel(bowSelected);
    ui->ShowBowUnlock(slot->ID);
    slot->SetInfoBow();
}

void BowStorePanel::LooksBeforeLottery(const std::vector<Transform*>& candidates) {
    // The bubble is put away so it does not lie over the slots while the draw runs through them.
    Show(infoObjBowStorePanel, false);
    bubbleParent_ = nullptr;
    for (Transform* t : candidates)
        if (BowUI* slot = SlotOf(t)) slot->SetColorBeforeRandom();
}

// Undoes SetColorBeforeRandom, so it should be given the same candidates as LooksBeforeLottery.
void BowStorePanel::LooksAfterLottery(const std::vector<Transform*>& candidates) {
    for (Transform* t : candidates)
        if (BowUI* slot = SlotOf(t)) slot->SetColorBow();
}

// --- texts ---------------------------------------------------------------------------------------

void BowStorePanel::SetTexts() {
    const ContentLanguage& c = panel::Words();
    auto set = [](engine::UIText* t, const std::string& s) {
        if (t) t->text = s;
    };
    set(titleTxt, c.bowStore);
    // nameBow is updated along with the visible label, because pressing a slot copies that string
    // into the title and the info pop-up.
    for (BowUI* slot : bowUI) {
        if (!slot) continue;
        slot->nameBow = panel::BowName(slot->ID);
        set(slot->nameBowTxt, slot->nameBow);
    }
    if (bowSelectedTxtBowStorePanel) bowSelectedTxtBowStorePanel->text = panel::BowName(bowSelected);
    set(damageLabel, panel::Extra("bowStoreDamage"));
    set(healthLabel, panel::Extra("bowStoreHealth"));
    set(arrowsLabel, panel::Extra("bowStoreArrows"));
    set(piecesLabel, panel::Extra("bowStorePieces"));
    set(upgradeTxt, panel::Extra("bowStoreUpgrade"));
    set(infoUpgradeTxt, panel::Extra("bowStoreUpgrade"));
    set(upgradedTitle, panel::Extra("bowStoreUpgraded"));
    set(upgradeOkTxt, c.ok);
    set(infoOkTxt, c.ok);
    set(videoTxt, Replace(panel::Extra("bowStoreVideo"), std::to_string(kVideoGold)));
    // Every text filled, even those of the pop-ups not open yet.
    SetValueUpgradeBowSelectedBowStorePanel(bowSelected);
    FillInfoPanel(bowSelected);
    // Filled in advance with the next level, the one an upgrade would reach; a real upgrade writes
    // it again with its own bow and level.
    FillUpgradePanel(bowSelected, Level(bowSelected) + 1);
}

} // namespace game
