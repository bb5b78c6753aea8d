// The menu's panels that start-up does not build: each is built the first time something opens
// it or asks for it, then joins the menu exactly as the start-up's own panels did (its place among
// the canvas's children, the buttons' press look, the guard against a finger held from before,
// its layout for the window of the moment, its texts in the current language).
#include <vector>

#include "engine/core/World.h"
#include "game/frontend/UIManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/BowStorePanel.h"
#include "game/progression/CoinStorePanel.h"
#include "game/progression/OutfitStorePanel.h"

namespace game {

namespace {

engine::UIText* TextAt(engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
}

} // namespace

void UIManager::Adopt(int slot, engine::GameObject* panel) {
    if (!panel) return;
    slots_.Place(slot, *panel);
    menu::AddPressLookToAll(panel);
    menu::IgnorePressesFromBefore(panel);
    // Laid out for the window as it is now; later changes of size reach it as they reach the rest.
    if (!canvas) return;
    canvas->Refresh();
    std::vector<CanvasShapeLayout*> layouts;
    panel->GetComponentsInChildren(layouts, true);
    for (CanvasShapeLayout* l : layouts)
        if (l->layout) l->layout(canvas->size());
}

BowStorePanel* UIManager::BowStore() {
    if (bowStore || !built_ || !canvas) return bowStore;
    bowStore = BowStorePanel::Build(transform(), *this, mainPanel, goldPanel);
    bowStorePanel = bowStore->gameObject();
    Adopt(bowStoreSlot_, bowStorePanel);
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->bowStoreBowStorePanel = TextAt(bowStorePanel, "card/titleTxt");
        if (lm->bowStoreBowStorePanel) lm->bowStoreBowStorePanel->text = lm->Content().bowStore;
    }
    // As the start-up left it: the slots filled, the equipped bow shown.
    if (startedUp) bowStore->ShowCurrentBow();
    else bowStore->SetTexts();
    return bowStore;
}

OutfitStorePanel* UIManager::OutfitStore() {
    if (outfitStore || !built_ || !canvas) return outfitStore;
    outfitStore = BuildOutfitStorePanel(transform(), mainPanel);
    outfitStore->goldPanel = goldPanel;
    outfitPanel = outfitStore->outfitPanel;
    Adopt(outfitStoreSlot_, outfitPanel);
    // The store's own object stands just before its panel, where it was built.
    outfitStore->transform()->SetSiblingIndex(outfitPanel->transform()->GetSiblingIndex());
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->outfitOutFitPanel = TextAt(outfitPanel, "card/titleTxt");
        if (lm->outfitOutFitPanel) lm->outfitOutFitPanel->text = lm->Content().outfit;
    }
    // As the start-up left it: the names in the current language, the missions judged.
    outfitStore->SetLanguageTexts();
    if (startedUp) outfitStore->UpdateListOutfitUnlockeds();
    return outfitStore;
}

CoinStorePanel* UIManager::CoinStore() {
    if (rewards.coinStore || !built_ || !canvas) return rewards.coinStore;
    CoinStorePanel& store = *(rewards.coinStore = CoinStorePanel::Build(transform()));
    coinStorePanel = store.coinStorePanel;
    Adopt(coinStoreSlot_, coinStorePanel);
    store.mainPanel = mainPanel;
    store.onClosed = [this] {
        UpdateListOutfitUnlockeds();
        OnHome();
        // A store that was open under the coin store refreshes itself; otherwise home is back.
        auto shown = [](const engine::GameObject* o) { return o && o->activeInHierarchy(); };
        if (!shown(bowStorePanel) && !shown(outfitPanel) && mainPanel) mainPanel->SetActive(true);
    };
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->coinStorePanel = TextAt(coinStorePanel, "card/titleTxt");
        if (lm->coinStorePanel) lm->coinStorePanel->text = lm->Content().coinStore;
    }
    store.SetTexts();
    return &store;
}

} // namespace game
