// The outfit store's operations: opening and closing, the slots judged against the missions and
// the outfits won, wearing, the shown outfit's stats, the gold upgrade and the video bonus.
#include "game/progression/OutfitStorePanel.h"
#include "game/progression/OutfitMissions.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/Automation.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/GameContent.h"
#include "game/match/MatchUi.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/progression/AccessoryUI.h"
#include "game/progression/StoreStats.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"

namespace game {

using engine::PlayerPrefs;
using GPV = GamePlayVariable;
using panel::Show;

namespace {

// Drives the outfit store on top of shared state: the won ids in MatchUi, the worn outfit and gold
// in GameController, and the levels in UpgradeManager. Opening rebuilds each slot's state and the
// locked list, then paints the figure, stats, price and worn mark; pressing a slot repaints them
// for that slot and wears it if usable. The random unlock reads its candidates from the locked
// list, saves the prize, then reveals it. Slot IDs and won ids start at 1 while outfit indices
// start at 0, so ID 1 is index 0, and outfitUI is indexed by outfit index.
bool Has(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Returns a reference to the live list, so an unlock is seen on the next call. Without a MatchUi
// it is a static empty list, which keeps the reference valid and makes each ordinary outfit count
// as not won.
const std::vector<int>& Won() {
    static const std::vector<int> none;
    return MatchUi::instance ? MatchUi::instance->outfitUnlockeds : none;
}

int LanguageIndex() { return GameController::instance ? GameController::instance->language : 0; }

// A null root, an unknown path or an object without a text component leaves everything as it was,
// so a layout that lacks one label does not stop the others from being set.
void SetText(engine::GameObject* root, const char* path, const std::string& s) {
    if (!root) return;
    if (engine::Transform* t = root->transform()->Find(path))
        if (auto* text = t->gameObject()->GetComponent<engine::UIText>()) text->text = s;
}

} // namespace

// The first panel to wake owns the instance; a later one returns before it registers anything. The
// automation section captures no panel and reads the instance at each call, giving an empty object
// when there is none.
void OutfitStorePanel::Awake() {
    if (!instance) instance = this;
    if (instance != this) return;
    engine::Automation::SetSection("OutfitStore", [] {
        nlohmann::json j = nlohmann::json::object();
        OutfitStorePanel* s = instance;
        if (!s) return j;
        j["shown"] = s->outfitPanel && s->outfitPanel->activeInHierarchy();
        j["page"] = s->curContent();
        j["unlockShown"] = s->scroll && s->scroll->unlock && s->scroll->unlock->gameObject()->activeInHierarchy();
        j["unlockLive"] = s->scroll && s->scroll->unlock && s->scroll->unlock->interactable;
        j["lottery"] = s->scroll && s->scroll->Busy();
        j["selected"] = s->curOutfitSelectedOutfitPanel ? s->curOutfitSelectedOutfitPanel->ID : 0;
        j["priceTxt"] = s->priceText();
        j["price"] = s->UpgradePrice(s->shownUpgrade_); // 0 with no outfit shown
        j["upgradeLive"] = s->upgradeLive();
        j["shownName"] = s->outfitSelectedTxtOutfitPanel ? s->outfitSelectedTxtOutfitPanel->text : "";
        j["infoPanel"] = s->infoCharOutfitPanel && s->infoCharOutfitPanel->activeInHierarchy();
        j["infoBubble"] = s->infoObjOutfitPanel && s->infoObjOutfitPanel->activeInHierarchy();
        j["missionTxt"] = s->missionInfoCharOutfitPanel ? s->missionInfoCharOutfitPanel->text : "";
        j["watchAds"] = s->watchAdsOutfitPanel && s->watchAdsOutfitPanel->activeInHierarchy();
        nlohmann::json hp = nlohmann::json::array();
        // Each health segment is reported as the position of its colour in colorLevelHp. A null
        // image or a colour outside the list gives the list's size: with 4 colours, 0 to 3 are
        // matches and 4 means no match.
        for (engine::UIImage* i : s->progressHpOutfitStore) {
            auto it = std::find_if(s->colorLevelHp.begin(), s->colorLevelHp.end(),
                                   [&](const engine::Color& c) { return i && c == i->color; });
            hp.push_back(static_cast<int>(it - s->colorLevelHp.begin()));
        }
        j["hpSegments"] = hp;
        nlohmann::json slots = nlohmann::json::array();
        // Level and mission texts are reported only while their objects are switched on, so a
        // stale text left in a hidden label comes out as an empty string.
        for (AccessoryUI* a : s->outfitUI)
            if (a)
                slots.push_back({{"id", a->ID},
                                 {"canUse", a->canUse},
                                 {"level", a->levelOutfitTxt && a->levelOutfitTxt->gameObject()->activeSelf()
                                               ? a->levelOutfitTxt->text
                                               : ""},
                                 {"mission", a->mission && a->mission->transform()->parent()->gameObject()->activeSelf()
                                                 ? a->mission->text
                                                 : ""}});
        j["slots"] = slots;
        return j;
    });
}

// Only the owning panel cleans up, so destroying a duplicate leaves the live store registered. The
// equip callback captures this panel and has to go with it, or MatchUi would call into a destroyed
// object.
void OutfitStorePanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("OutfitStore");
    if (MatchUi* ui = MatchUi::instance) ui->onEquipOutfitStore = nullptr;
}

void OutfitStorePanel::LateUpdate() {
    // Gold that moves while the store is open (the video bonus landing) can make the upgrade payable.
    GameController* gc = GameController::instance;
    // A closed store is skipped, since opening it repaints the price anyway.
    if (!gc || !outfitPanel || !outfitPanel->activeInHierarchy()) return;
    // The repaint records the current gold in lastGold_, so one change of gold costs one repaint
    // and not one per frame.
    if (gc->gold != lastGold_) SetValueUpgradeOutfitSelectedOufitStorePanel(shownUpgrade_);
}

// --- looks by outfit -----------------------------------------------------------------------------

bool OutfitStorePanel::Usable(int index) const {
    // The range test comes first, which lets callers pass -1 for no outfit and get false.
    if (index < 0 || index >= GameContent::Get().outfits.size()) return false;
    // Ordinary outfits, indices 0 to kOrdinary - 1, depend on the won list. The one at kOrdinary
    // needs VIP access instead, and the won list is not asked about it.
    if (index < OutfitCatalogue::kOrdinary) return Has(Won(), index + 1);
    if (index == OutfitCatalogue::kOrdinary)
        return GameController::instance && GameController::instance->isVipAccess == 1;
    return true; // the Christmas outfit
}

// Health is the base plus the outfit's own bonus, plus hpUpgraded once per level: at level 3 with
// hpUpgraded 2, the upgrades add 6. No outfit, or an index out of range, gives the bare base.
float OutfitStorePanel::Health(int index) const {
    if (index < 0 || index >= GameContent::Get().outfits.size()) return kBaseHealth;
    const OutfitTemplate& t = GameContent::Get().outfits.Get(index);
    int level = UpgradeManager::instance ? UpgradeManager::instance->OutfitLevelOf(index) : 0;
    float h = static_cast<float>(t.hpAdded + kBaseHealth);
    if (level > 0) h += t.hpUpgraded * static_cast<float>(level);
    return h;
}

// Damage comes from the equipped bow and its upgrade level, so choosing another outfit leaves it
// unchanged. A bow id that is not found gives 0.
float OutfitStorePanel::Damage() const {
    GameController* gc = GameController::instance;
    const BowTemplate* bow = GameContent::Get().bows.Find(gc ? gc->currentBow : 0);
    if (!bow) return 0;
    int level = UpgradeManager::instance ? UpgradeManager::instance->Level(bow->id) : 0;
    return UpgradeManager::UpgradedDamage(bow->damage, level);
}

// The price of the next upgrade, worked out from the level the outfit has now. An index out of
// range gives 0, so a caller that treats a low price as payable must check the index first.
long long OutfitStorePanel::UpgradePrice(int index) {
    if (index < 0 || index >= GameContent::Get().outfits.size()) return 0;
    int level = UpgradeManager::instance ? UpgradeManager::instance->OutfitLevelOf(index) : 0;
    return UpgradeManager::OutfitUpgradePrice(GameContent::Get().outfits.Get(index).costUpgrade, level);
}

// The static empty string gives the returned reference something to point at when the price label
// is missing.
const std::string& OutfitStorePanel::priceText() const {
    static const std::string none;
    return goldEnoughUpgradeOutfitStore ? goldEnoughUpgradeOutfitStore->text : none;
}

bool OutfitStorePanel::upgradeLive() const { return upgradeBtnOutfitStore && upgradeBtnOutfitStore->interactable; }

int OutfitStorePanel::curContent() const { return scroll ? scroll->curContent : 0; }

// IDs start at 1, so one is taken off before dividing: if kPerPage were 9, ID 9 would be on page 0
// and ID 10 on page 1. The outfits past kOrdinary share page kPages.
int OutfitStorePanel::PageOf(const AccessoryUI& slot) const {
    return slot.ID <= OutfitCatalogue::kOrdinary ? (slot.ID - 1) / OutfitCatalogue::kPerPage
                                                 : OutfitCatalogue::kPages;
}

// --- opening, building, closing ------------------------------------------------------------------

void OutfitStorePanel::PressedOutFitBtnMainPanel() {
    GameController* gc = GameController::instance;
    Show(mainPanel, false);
    Show(outfitPanel, true);
    if (goldPanel) goldPanel->transform()->SetAsLastSibling();
    Show(infoCharOutfitPanel, false);
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    Show(watchAdsOutfitPanel, true);
    SetLanguageTexts();
    OnStartOutfitPanel();
    const int worn = gc ? gc->currentOutfit : -1;
    DressFigure(worn);
    if (outfitSelectedTxtOutfitPanel)
        outfitSelectedTxtOutfitPanel->text =
            worn >= 0 && worn < GameContent::Get().outfits.size() ? panel::OutfitName(worn) : "";
    SetNote(nullptr);
    // The health fill counts the level alone, the damage fill the bow.
    const int level = worn >= 0 && UpgradeManager::instance ? UpgradeManager::instance->OutfitLevelOf(worn) : 0;
    if (progressHpOutfit) progressHpOutfit->fillAmount = std::min(1.0f, static_cast<float>(kBaseHealth + level) / 60);
    // A damage of 10 fills 0.4 of the bar, and 25 or more fills it completely.
    if (progressDmgOutfit) progressDmgOutfit->fillAmount = std::min(1.0f, Damage() / 25);
    SetValueUpgradeOutfitSelectedOufitStorePanel(worn);
    // The worn outfit is marked, and its page is the one shown.
    curOutfitSelectedOutfitPanel =
        worn >= 0 && static_cast<size_t>(worn) < outfitUI.size() ? outfitUI[static_cast<size_t>(worn)] : nullptr;
    ColourWorn();
    if (scroll) scroll->ShowPage(curOutfitSelectedOutfitPanel ? PageOf(*curOutfitSelectedOutfitPanel) : 0);
    // The callback is set while the store is open and cleared on closing and in OnDestroy, because
    // it holds a bare pointer to this panel.
    if (MatchUi* ui = MatchUi::instance) ui->onEquipOutfitStore = [this] { OnEquipped(); };
}

// Judges each slot again and rebuilds outfitLockeds from nothing. The list takes the order of
// outfitUI, and CandidatesOfPage relies on that order being ascending by ID.
void OutfitStorePanel::OnStartOutfitPanel() {
    Show(infoObjOutfitPanel, false);
    outfitLockeds.clear();
    GameController* gc = GameController::instance;
    for (AccessoryUI* slot : outfitUI) {
        if (!slot) continue;
        if (slot->ID <= OutfitCatalogue::kOrdinary) {
            if (Has(Won(), slot->ID)) {
                slot->UpdateMission(true, 0);
            } else {
                size_t page = static_cast<size_t>((slot->ID - 1) / OutfitCatalogue::kPerPage);
                // The second argument is the page's entry in valueAccessory. A page beyond the end
                // of that list counts as 0, the same as a page whose outfits are earned by
                // missions.
                slot->UpdateMission(false, page < valueAccessory.size() ? valueAccessory[page] : 0);
                outfitLockeds.push_back(slot);
            }
            continue;
        }
        // The special outfits have no place in the won list or in outfitLockeds, so the random
        // unlock cannot draw them. Their mask, canUse, colour and level are set directly here.
        bool usable = slot->isNoel || (slot->isVipAccess && gc && gc->isVipAccess == 1);
        Show(slot->mask, !usable);
        slot->canUse = usable;
        slot->SetColorShopSlot();
        slot->SetLevelOutfit();
    }
    if (scroll) scroll->SetValueContentScroll();
    SetValueInfoOutfitSelectedOutfitStorePanel(gc ? gc->currentOutfit : -1, false);
}

// Refreshes the looks of the ordinary slots against the won list and records the newly earned
// outfits in MatchUi. outfitLockeds is not touched; OnStartOutfitPanel rebuilds it at the next
// opening.
void OutfitStorePanel::UpdateListOutfitUnlockeds() {
    MatchUi* ui = MatchUi::instance;
    if (!ui) return;
    // The same judgement whether the store is built or not (UIManager asks it directly then).
    ui->newOutfits = OutfitsEarnedByMissions(ui->outfitUnlockeds);
    for (AccessoryUI* slot : outfitUI) {
        if (!slot || slot->ID > OutfitCatalogue::kOrdinary) continue;
        size_t page = static_cast<size_t>((slot->ID - 1) / OutfitCatalogue::kPerPage);
        if (Has(ui->outfitUnlockeds, slot->ID)) slot->UpdateMission(true, 0);
        else slot->UpdateMission(false, page < valueAccessory.size() ? valueAccessory[page] : 0);
    }
}

void OutfitStorePanel::PressedBackBtnOutFitPanel() {
    // Not while the highlight hops: the outfit it reveals is already won, and must be shown.
    if (scroll && scroll->Busy()) return;
    Show(infoCharOutfitPanel, false);
    Show(outfitPanel, false);
    Show(mainPanel, true);
    if (MatchUi* ui = MatchUi::instance) {
        // The equip callback is dropped before MatchUi does its own work, so an equip from here on
        // does not reach the closed store.
        ui->onEquipOutfitStore = nullptr;
        ui->UpdateListOutfitUnlockeds();
        ui->OnHome();
    }
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

// --- selecting and wearing -----------------------------------------------------------------------

void OutfitStorePanel::PressedOutfitBtnOutfitPanel(AccessoryUI* slot) {
    GameController* gc = GameController::instance;
    if (!slot || !gc) return;
    const int index = slot->ID - 1;
    DressFigure(index);
    if (missionInfoCharOutfitPanel) missionInfoCharOutfitPanel->text = slot->Sentence(LanguageIndex());
    SetValueUpgradeOutfitSelectedOufitStorePanel(index);
    SetValueInfoOutfitSelectedOutfitStorePanel(index, false);
    if (outfitSelectedTxtOutfitPanel) outfitSelectedTxtOutfitPanel->text = slot->nameOutfit;
    if (progressTxtInfoOutfitPanel)
        progressTxtInfoOutfitPanel->text = ProgressText(slot->valueCurrent, slot->valueMission);
    // Progress is a clamped share of the mission: 3 of 4 gives 0.75 and 5 of 4 gives 1. A mission
    // value of 0 gives an empty bar and avoids dividing by zero.
    if (progressInfoCharOutfitPanel)
        progressInfoCharOutfitPanel->fillAmount =
            slot->valueMission > 0 ? std::clamp(static_cast<float>(slot->valueCurrent) / static_cast<float>(slot->valueMission), 0.0f, 1.0f)
                                   : 0.0f;
    if (nameInfoCharOutfitPanel) nameInfoCharOutfitPanel->text = slot->nameOutfit;
    SetNote(slot);
    // The slot being left gets its plain colour back while the pointer still names it; the pointer
    // moves to the new slot afterwards.
    if (curOutfitSelectedOutfitPanel && curOutfitSelectedOutfitPanel != slot) curOutfitSelectedOutfitPanel->SetColorShopSlot();
    curOutfitSelectedOutfitPanel = slot;
    if (slot->canUse) {
        Show(infoObjOutfitPanel, false);
        // The live value and the stored preference are written together, and ColourWorn runs after
        // them because it reads currentOutfit to find the slot to tint.
        gc->currentOutfit = index;
        PlayerPrefs::SetInt(GPV::curOutfit, index);
        ColourWorn();
        return;
    }
    // A locked slot with a mission gets the bubble that opens its mission; nothing is worn.
    if (slot->missionToAchiveOutFit == MissionToAchiveOutFit::None) {
        Show(infoObjOutfitPanel, false);
        return;
    }
    size_t page = static_cast<size_t>(PageOf(*slot));
    // Special outfits are on page kPages, which may lie outside valueAccessory, hence the size
    // test before the read.
    if (page < valueAccessory.size() && valueAccessory[page] > 0) {
        Show(infoObjOutfitPanel, false); // sold by the random unlock, not earned
        return;
    }
    if (infoObjOutfitPanel && slot->pick) {
        // One bubble serves all slots: it is moved under the pressed slot's pick transform and
        // centred there again each time.
        infoObjOutfitPanel->transform()->SetParent(slot->pick, false);
        infoObjOutfitPanel->GetComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 0}, {46, 46});
        Show(infoObjOutfitPanel, true);
    }
}

// The note is chosen in a fixed order: nothing for a usable slot or none at all, then the VIP
// note, then the random unlock note for a priced page, and last the mission with its progress. VIP
// is tested before the page price, so a VIP slot keeps its own note whatever its page costs.
void OutfitStorePanel::SetNote(const AccessoryUI* slot) {
    if (!noteOutfitPanel) return;
    const char* key = nullptr;
    if (!slot || slot->canUse) {
        noteOutfitPanel->text.clear();
        return;
    }
    size_t page = static_cast<size_t>(PageOf(*slot));
    if (slot->isVipAccess)
        key = "outfitTierNote";
    else if (page < valueAccessory.size() && valueAccessory[page] > 0)
        key = "outfitRandomNote";
    if (key) {
        noteOutfitPanel->text = LanguageManager::ExtraText(key);
        return;
    }
    // Earned by its mission: the sentence and how far the player has come.
    noteOutfitPanel->text = slot->Sentence(LanguageIndex());
    noteOutfitPanel->text += "  ";
    noteOutfitPanel->text += ProgressText(slot->valueCurrent, slot->valueMission);
}

void OutfitStorePanel::PressedInfoBtnOutfitPanel() { Show(infoCharOutfitPanel, true); }

void OutfitStorePanel::PressedCloseInfoOutfitPanel() { Show(infoCharOutfitPanel, false); }

// Every slot is reset before one is tinted, so at most one carries the worn colour. The worn
// outfit must also be usable: if VIP access has ended, its slot is left unmarked.
void OutfitStorePanel::ColourWorn() {
    GameController* gc = GameController::instance;
    for (AccessoryUI* a : outfitUI)
        if (a) a->SetColorShopSlot();
    const int worn = gc ? gc->currentOutfit : -1;
    if (worn >= 0 && static_cast<size_t>(worn) < outfitUI.size() && outfitUI[static_cast<size_t>(worn)] &&
        outfitUI[static_cast<size_t>(worn)]->canUse)
        if (engine::UIImage* img = outfitUI[static_cast<size_t>(worn)]->shopSlotImg) img->color = useColorOutfitPanel;
}

// Previews an outfit together with the equipped bow, without changing what is worn. A bow that is
// not found falls back to weapon "0".
void OutfitStorePanel::DressFigure(int index) {
    if (!animOutfit) return;
    GameController* gc = GameController::instance;
    const BowTemplate* bow = GameContent::Get().bows.Find(gc ? gc->currentBow : 0);
    // No outfit is skin "0"; index 0 is a real outfit.
    const std::string skin =
        index >= 0 && index < GameContent::Get().outfits.size() ? GameContent::Get().outfits.Get(index).idAnim : "0";
    animOutfit->SetSkinAndWeapon(skin, bow ? bow->idAnim : "0");
    animOutfit->OnCompleteTweenEndAnim();
}

void OutfitStorePanel::OnEquipped() {
    // The new-item panel's equip button wore an outfit while the store is open.
    GameController* gc = GameController::instance;
    if (!outfitPanel || !outfitPanel->activeInHierarchy() || !gc) return;
    // The slots are judged again first, so a newly won outfit has its state brought up to date
    // before ColourWorn looks at canUse.
    OnStartOutfitPanel();
    DressFigure(gc->currentOutfit);
    SetValueUpgradeOutfitSelectedOufitStorePanel(gc->currentOutfit);
    SetValueInfoOutfitSelectedOutfitStorePanel(gc->currentOutfit, false);
    ColourWorn();
}

// --- stats, price and upgrade --------------------------------------------------------------------

void OutfitStorePanel::SetValueInfoOutfitSelectedOutfitStorePanel(int ID, bool) {
    // Paints one ten-segment bar, with a colour level for each segment worked out from the whole
    // value.
    auto paint = [this](std::array<engine::UIImage*, 10>& bar, float value) {
        // The value is rounded, not cut: 12.7 counts as 13. Under the default rounding mode an
        // exact half goes to the even number, so 12.5 counts as 12.
        std::array<int, 10> s = CaculateProgressDamageAndHPOutfitStore(static_cast<int>(std::nearbyint(value)));
        // Segment levels are clamped to the colours available: with 4 colours a level of 5 uses
        // colour 3. An empty colour list leaves the bar as it is.
        for (size_t i = 0; i < bar.size(); ++i)
            if (bar[i] && !colorLevelHp.empty())
                bar[i]->color = colorLevelHp[static_cast<size_t>(std::clamp(s[i], 0, static_cast<int>(colorLevelHp.size()) - 1))];
    };
    paint(progressHpOutfitStore, Health(ID));
    paint(progressDamageOutfitStore, Damage());
}

void OutfitStorePanel::SetValueUpgradeOutfitSelectedOufitStorePanel(int ID) {
    GameController* gc = GameController::instance;
    // The shown outfit and the gold are recorded before the check for missing widgets. Recorded
    // later, lastGold_ would stay behind and LateUpdate would call this again on every frame.
    shownUpgrade_ = ID;
    lastGold_ = gc ? gc->gold : 0;
    if (!upgradeBtnOutfitStore || !goldEnoughUpgradeOutfitStore) return;
    const int level = ID >= 0 && UpgradeManager::instance ? UpgradeManager::instance->OutfitLevelOf(ID) : 0;
    bool live = false;
    // A valid outfit below the top level shows a price and the coin. At the top level, or with no
    // outfit, the text takes the price's place and live stays false.
    if (ID >= 0 && ID < GameContent::Get().outfits.size() && level < UpgradeManager::kOutfitLevelMax) {
        const long long price = UpgradePrice(ID);
        goldEnoughUpgradeOutfitStore->text = std::to_string(price);
        // A locked outfit still shows its price, but the button is live only when the outfit is
        // usable and the gold covers it. Gold equal to the price is enough.
        live = Usable(ID) && gc && price <= gc->gold;
        Show(coinUpgradeOutfitStore, true);
    } else {
        goldEnoughUpgradeOutfitStore->text = LanguageManager::ExtraText("comingSoon");
        Show(coinUpgradeOutfitStore, false);
    }
    upgradeBtnOutfitStore->interactable = live;
    auto* img = upgradeBtnOutfitStore->GetComponent<engine::UIImage>();
    if (img) img->color = live ? enoughUpgrade : notCanUpgrade;
    // Faded as well as dead: a button that cannot be paid never looks like one that can.
    upgradeBtnOutfitStore->disabledColor = {0.85f, 0.85f, 0.85f, 0.45f};
}

// Upgrades the worn outfit, taken from currentOutfit. Usability, level and gold are all checked
// here before any gold moves, whatever state the button is in.
void OutfitStorePanel::PressedUpgradeOutfitStore() {
    GameController* gc = GameController::instance;
    UpgradeManager* upgrades = UpgradeManager::instance;
    GoldChange* gold = GoldChange::instance;
    if (!gc || !upgrades || !gold) return;
    const int ID = gc->currentOutfit;
    if (!Usable(ID) || upgrades->OutfitLevelOf(ID) >= UpgradeManager::kOutfitLevelMax) return;
    // The price is read before UpgradeOutfit runs, because UpgradePrice works from the current
    // level and would give the following step's price afterwards.
    const long long price = UpgradePrice(ID);
    if (price > gc->gold) return;
    // The gold and the level are saved in this frame, so they reach the file in one commit.
    gold->EffectCoinMoneyPanel(-static_cast<int>(price), true);
    upgrades->UpgradeOutfit(ID);
    // The price, the bars and the slot's level label are repainted once both the gold and the
    // level have changed, so they show the new state.
    SetValueUpgradeOutfitSelectedOufitStorePanel(ID);
    SetValueInfoOutfitSelectedOutfitStorePanel(ID, false);
    if (static_cast<size_t>(ID) < outfitUI.size() && outfitUI[static_cast<size_t>(ID)])
        outfitUI[static_cast<size_t>(ID)]->SetLevelOutfit();
    if (animOutfit) animOutfit->OnUpgradeAnim();
    panel::PlayOther(&SoundBank::upgrade);
}

// True as soon as one won outfit below the top level costs less than the gold held. It reads no
// widgets, so it can answer while the store is closed.
bool OutfitStorePanel::SetNoticeOutfitStorePanel() {
    GameController* gc = GameController::instance;
    if (!gc) return false;
    const int count = GameContent::Get().outfits.size();
    for (int id : Won()) {
        const int index = id - 1;
        // An id with no outfit behind it is skipped, because UpgradePrice returns 0 for it and
        // that would look affordable to anyone with gold.
        if (index < 0 || index >= count) continue;
        if (UpgradeManager::instance && UpgradeManager::instance->OutfitLevelOf(index) >= UpgradeManager::kOutfitLevelMax)
            continue;
        if (UpgradePrice(index) < gc->gold) return true;
    }
    return false;
}

// --- the video bonus -----------------------------------------------------------------------------

void OutfitStorePanel::PressedWatchVideooutfitPanel() {
    // The button is copied to a local so that the callback captures that pointer and not the
    // panel.
    engine::GameObject* button = watchAdsOutfitPanel;
    ZQ::Sdk::showVideo(WhileShown(outfitPanel, [button](AdState s) {
        // Only a video that ends in success counts and pays. Any other result leaves the button in
        // place, so the player can try again.
        if (s != AdState::SUCC) return;
        AddToSavedCount(GPV::countWatchAds, 1);
        // Hidden after paying; PressedOutFitBtnMainPanel shows it again at the next opening.
        Show(button, false);
        if (GoldChange* g = GoldChange::instance) g->ShowGoldAward(kVideoBonusGold);
    }));
}

// --- the store scroll ---------------------------------------------------------------------------

namespace {
// Turns the scroll's transforms into slots. A null transform or one without an AccessoryUI gives
// null, which the callers below treat as nothing to do.
AccessoryUI* SlotOf(engine::Transform* t) { return t ? t->gameObject()->GetComponent<AccessoryUI>() : nullptr; }
} // namespace

// Pages count from 0: if kPerPage were 9, page 1 would take IDs 10 to 18. Won outfits are absent
// because outfitLockeds holds only locked ones, and a page fully won gives an empty list.
void OutfitStorePanel::CandidatesOfPage(int page, std::vector<engine::Transform*>& out) {
    out.clear();
    // The page's ordinary outfits not won yet, in id order.
    for (AccessoryUI* slot : outfitLockeds) {
        if (slot->ID <= page * OutfitCatalogue::kPerPage) continue;
        // Stopping at the first ID past the page is correct only while outfitLockeds is in
        // ascending order.
        if (slot->ID > page * OutfitCatalogue::kPerPage + OutfitCatalogue::kPerPage) break;
        out.push_back(slot->transform());
    }
}

void OutfitStorePanel::SelectSlot(engine::Transform* slot) { PressedOutfitBtnOutfitPanel(SlotOf(slot)); }

void OutfitStorePanel::OpenInfoPanel() { PressedInfoBtnOutfitPanel(); }

// Makes the win real without showing it: the id is saved, canUse is set and the slot leaves
// outfitLockeds, so a later draw cannot pick it again. The slot's looks wait for RevealPrize.
void OutfitStorePanel::SavePrize(engine::Transform* t) {
    AccessoryUI* slot = SlotOf(t);
    MatchUi* ui = MatchUi::instance;
    if (!slot || !ui) return;
    // Saved in the frame the price is charged; the highlight only shows what is already won.
    ui->SaveOutfitUnlock(slot->ID);
    slot->canUse = true;
    // Removing this way keeps the remaining slots in order, which CandidatesOfPage needs.
    outfitLockeds.erase(std::remove(outfitLockeds.begin(), outfitLockeds.end(), slot), outfitLockeds.end());
}

// Brings the slot's looks up to what SavePrize stored. ColourWorn comes last because it resets the
// colour of every slot and then marks the worn one again.
void OutfitStorePanel::RevealPrize(engine::Transform* t) {
    AccessoryUI* slot = SlotOf(t);
    MatchUi* ui = MatchUi::instance;
    if (!slot || !ui) return;
    ui->GetOutfitUnlockOutfitPanel(slot->ID); // already saved: it is only shown
    slot->UpdateMission(true, 0);
    slot->SetLevelOutfit();
    ColourWorn();
}

void OutfitStorePanel::LooksBeforeLottery(const std::vector<engine::Transform*>&) {}

// The list of slots is not needed, since ColourWorn repaints the whole store and so clears
// whatever colours the highlight left.
void OutfitStorePanel::LooksAfterLottery(const std::vector<engine::Transform*>&) { ColourWorn(); }

// --- texts ---------------------------------------------------------------------------------------

void OutfitStorePanel::SetLanguageTexts() {
    for (AccessoryUI* slot : outfitUI) {
        if (!slot) continue;
        slot->nameOutfit = panel::OutfitName(slot->ID - 1);
        if (slot->nameOutfitTxt) slot->nameOutfitTxt->text = slot->nameOutfit;
    }
    auto extra = [](const char* k) -> const std::string& { return LanguageManager::ExtraText(k); };
    engine::Transform* shown = outfitPanel ? outfitPanel->transform()->Find("card/shown") : nullptr;
    if (shown) {
        SetText(shown->gameObject(), "hpRow/label", extra("outfitHealth"));
        SetText(shown->gameObject(), "damageRow/label", extra("outfitDamage"));
        SetText(shown->gameObject(), "upgradeBtn/Text", extra("outfitUpgrade"));
    }
    SetText(outfitPanel, "card/backBtn/Text", extra("close"));
    if (LanguageManager* lm = LanguageManager::instance)
        SetText(outfitPanel, "card/scroll/unlock/caption", lm->Content().unLockRandom);
    SetText(infoCharOutfitPanel, "card/missionTitle", extra("outfitMission"));
    SetText(infoCharOutfitPanel, "card/closeBtn/Text", extra("close"));
    // The mission sentence is rebuilt for the slot selected last; with none selected the text
    // stays as it is.
    if (curOutfitSelectedOutfitPanel && missionInfoCharOutfitPanel)
        missionInfoCharOutfitPanel->text = curOutfitSelectedOutfitPanel->Sentence(LanguageIndex());
    // The price text's "coming soon" follows the language too.
    SetValueUpgradeOutfitSelectedOufitStorePanel(shownUpgrade_);
}

} // namespace game
