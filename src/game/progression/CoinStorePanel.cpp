/*
 * Builds and runs the coin store: a hidden panel with one tab of coin packs and one of heal and
 * shield bundles, both paid for by watching a video. Build creates the widgets and wires their
 * buttons to the Pressed methods, while ShowTab alone decides which tab's objects are visible. A
 * purchase hands the video service a callback that pays the reward later. SetTexts and the layout
 * callback find widgets again by name, so the names given in Build are part of how the panel
 * works.
 */
#include "game/progression/CoinStorePanel.h"

#include <string>

#include "engine/core/World.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/RewardParts.h"
#include "game/services/Sdk.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using panel::Show;

namespace {

// A pile of `n` coins: the bigger packs look bigger.
void CoinPile(engine::UIImage* i, int n) {
    using engine::Shape;
    i->shapes.clear();
    for (int k = 0; k < n; ++k) {
        // Coins stand three to a row, with odd rows shifted half a step like bricks. Coin 4 is
        // column 1 of row 1, so x = 0 + 0.13 and y = -0.3 + 0.2 = -0.1.
        const float x = (static_cast<float>(k % 3) - 1) * 0.26f + (k / 3 % 2 ? 0.13f : 0);
        const float y = -0.3f + static_cast<float>(k / 3) * 0.2f;
        // The order matters: the dark rim goes in first, then the smaller face, then the ring on
        // top of it.
        i->shapes.push_back({Shape::Circle(0.2f, {x, y}), Color::Rgb(0xc98a12)});
        i->shapes.push_back({Shape::Circle(0.165f, {x, y}), Color::Rgb(0xffd23f)});
        i->shapes.push_back({Shape::Ring(0.11f, 0.025f, {x, y}), Color::Rgb(0xe8a820)});
    }
}

engine::UIImage* Tile(Transform* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
    auto* t = engine::UIImage::Create(parent, name, Anchor::Center, pos, size, Color::Rgb(0x30465e));
    t->cornerRadius = 22;
    t->borderWidth = 3;
    t->borderColor = Color::Rgb(0x4f6d8c);
    t->raycastTarget = false;
    return t;
}

GameObject* Row(Transform* card, const char* name) {
    GameObject* row = card->gameObject()->world()->CreateObject(name, card);
    row->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 30}, {1060, 380});
    return row;
}

} // namespace

// The panel is left inactive on the coin tab. Build sets neither `mainPanel` nor `onClosed` and
// does not call SetTexts, so those are up to the caller.
CoinStorePanel* CoinStorePanel::Build(Transform* root) {
    GameObject* p = menu::Panel(root, "coinStorePanel");
    auto* self = p->AddComponent<CoinStorePanel>();
    instance = self;
    self->coinStorePanel = p;
    Transform* card = menu::Card(p->transform(), {1120, 600}, menu::kGreen);
    reward::Label(card, "titleTxt", 48, Anchor::Top, {0, -20}, {600, 64}, menu::kGold)->bold = true;
    engine::Button* back = menu::MenuButton(card, "backBtn", Anchor::TopLeft, {20, -20}, {76, 76}, menu::kGrey, "");
    menu::MakeIcon(back->transform(), "icon", menu::Icon::Back, Anchor::Center, {0, 0}, {44, 44});
    back->onClick.AddListener([self] { self->PressedBackBtnCoinStorePanel(); });
    back->MarkCancel();

    // The two tabs, each with its chosen face and its shadow.
    auto tab = [&](const char* name, float x, GameObject*& on, GameObject*& shadow, std::function<void()> press) {
        // The button itself is almost transparent; what the player sees is one of the two faces.
        // They ignore raycasts so that the press reaches the button beneath.
        engine::Button* b = menu::MenuButton(card, name, Anchor::Top, {x, -100}, {260, 70}, Color(1, 1, 1, 0.01f), "");
        b->onClick.AddListener(std::move(press));
        auto* face = engine::UIImage::Create(b->transform(), "on", Anchor::Center, {0, 0}, {260, 70}, menu::kOrange);
        auto* dim = engine::UIImage::Create(b->transform(), "shadow", Anchor::Center, {0, 0}, {260, 70},
                                            Color::Rgb(0x3b4a5c));
        for (engine::UIImage* f : {face, dim}) {
            f->cornerRadius = 22;
            f->raycastTarget = false;
            reward::Label(f->transform(), "Text", 30, Anchor::Center, {0, 0}, {240, 60})->bold = true;
        }
        on = face->gameObject();
        shadow = dim->gameObject();
    };
    tab("coinTabBtn", -140, self->coinTabCoinStore, self->coinTabShadowCoinStore,
        [self] { self->PressedCoinTabCoinStore(); });
    tab("itemTabBtn", 140, self->itemTabCoinStore, self->itemTabShadowCoinStore,
        [self] { self->PressedItemTabCoinStore(); });

    // The coin packs.
    GameObject* coins = Row(card, "scrollCoinCoinStore");
    for (int i = 0; i < 5; ++i) {
        engine::UIImage* t = Tile(coins->transform(), "pack" + std::to_string(i),
                                  {(static_cast<float>(i) - 2) * 208, 0}, {196, 370});
        // The packs show 2, 4, 6, 8 and 10 coins, a picture of size only; the amount paid comes
        // from `kCoinPacks`.
        CoinPile(reward::Picture(t->transform(), "coins", Anchor::Top, {0, -16}, 150), 2 + 2 * i);
        reward::Label(t->transform(), "amountTxt", 40, Anchor::Top, {0, -176}, {186, 56}, menu::kGold)->text =
            std::to_string(kCoinPacks[i]);
        engine::Button* buy =
            reward::VideoButton(t->transform(), "buyBtn", Anchor::Bottom, {0, 16}, {176, 70}, menu::kGreen, 24);
        // `i` is captured by value, since the loop variable is gone by the time the button is
        // pressed.
        buy->onClick.AddListener([self, i] { self->PressedBuyCoinCoinStore(i); });
    }
    self->scrollCoinCoinStore = coins;
    // The item bundles.
    GameObject* items = Row(card, "scrollItemCoinStore");
    for (int i = 0; i < 3; ++i) {
        const Bundle& b = kBundles[i];
        engine::UIImage* t = Tile(items->transform(), "bundle" + std::to_string(i),
                                  {(static_cast<float>(i) - 1) * 330, 0}, {300, 370});
        // With both items the chips sit 66 to either side of the middle; a single item is centred.
        const bool both = b.heals && b.shields;
        if (b.heals)
            reward::ItemChip(t->transform(), "heal", {both ? -66.0f : 0.0f, 60}, 110, panel::HealIcon)->text =
                reward::Amount('x', b.heals);
        if (b.shields)
            reward::ItemChip(t->transform(), "shield", {both ? 66.0f : 0.0f, 60}, 110, panel::ShieldIcon)->text =
                reward::Amount('x', b.shields);
        engine::Button* buy =
            reward::VideoButton(t->transform(), "buyBtn", Anchor::Bottom, {0, 16}, {210, 70}, menu::kGreen, 26);
        buy->onClick.AddListener([self, i] { self->PressedBuyItemCoinStore(i); });
    }
    self->scrollItemCoinStore = items;
    // A narrow window (portrait) takes the packs in two rows on a taller card.
    CanvasShapeLayout::On(*p, [card, coins, items](engine::Vec2 canvas) {
        const bool narrow = canvas.x < 1100;
        // `place` does not check for null, so the "pack" and "bundle" names looked up below must
        // match those used when the tiles were made.
        auto place = [](Transform* t, engine::Vec2 pos, engine::Vec2 size) {
            auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
            rt->SetAnchoredPosition(pos);
            rt->SetSize(size);
        };
        place(card, {0, 0}, narrow ? engine::Vec2{800, 980} : engine::Vec2{1080, 600});
        place(coins->transform(), {0, 30}, narrow ? engine::Vec2{760, 780} : engine::Vec2{1040, 380});
        place(items->transform(), {0, 30}, narrow ? engine::Vec2{760, 380} : engine::Vec2{1040, 380});
        for (int i = 0; i < 5; ++i) {
            const float k = static_cast<float>(i);
            // In the narrow layout packs 0 to 2 form the upper row at x = -250, 0 and 250, and
            // packs 3 and 4 are centred below at -125 and 125. The rows are 390 apart for tiles
            // 370 high, which leaves a gap of 20.
            engine::Vec2 pos = !narrow ? engine::Vec2{(k - 2) * 204, 0}
                               : i < 3 ? engine::Vec2{(k - 1) * 250, 195}
                                       : engine::Vec2{(k - 3.5f) * 250, -195};
            place(coins->transform()->Find("pack" + std::to_string(i)), pos, {192, 370});
        }
        for (int i = 0; i < 3; ++i)
            place(items->transform()->Find("bundle" + std::to_string(i)),
                  {(static_cast<float>(i) - 1) * (narrow ? 250.0f : 330.0f), 0}, {narrow ? 236.0f : 300.0f, 370});
    });
    self->ShowTab(false);
    p->SetActive(false);
    return self;
}

void CoinStorePanel::OnDestroy() {
    // If a newer panel has already taken over `instance`, destroying this one must not clear it.
    if (instance == this) instance = nullptr;
}

void CoinStorePanel::PressedCoinStoreMainPanel() {
    Show(mainPanel, false);
    if (coinStorePanel) {
        // Moved behind its siblings in order, the panel is drawn over them.
        coinStorePanel->transform()->SetAsLastSibling();
        coinStorePanel->SetActive(true);
    }
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
}

void CoinStorePanel::PressedBackBtnCoinStorePanel() {
    Show(coinStorePanel, false);
    // A set `onClosed` replaces the return to the main panel, so that handler has to bring back
    // whatever screen should follow.
    if (onClosed)
        onClosed();
    else
        Show(mainPanel, true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

// A tab's shadow face is shown exactly when the other tab is chosen, so all six objects follow
// from the one flag.
void CoinStorePanel::ShowTab(bool items) {
    Show(itemTabCoinStore, items);
    Show(scrollItemCoinStore, items);
    Show(coinTabShadowCoinStore, items);
    Show(coinTabCoinStore, !items);
    Show(scrollCoinCoinStore, !items);
    Show(itemTabShadowCoinStore, !items);
}

void CoinStorePanel::PressedItemTabCoinStore() { ShowTab(true); }
void CoinStorePanel::PressedCoinTabCoinStore() { ShowTab(false); }

void CoinStorePanel::PressedBuyCoinCoinStore(int index) {
    if (index < 0 || index >= 5) return;
    const int gold = kCoinPacks[index];
    // The amount is copied into the callback because payment comes after this method has returned.
    // `GoldChange::instance` is read at that moment, not at the press.
    ZQ::Sdk::showVideo(reward::PayOnSuccess(coinStorePanel, [gold] {
        if (GoldChange::instance) GoldChange::instance->EffectCoinMoneyPanel(gold);
    }));
}

void CoinStorePanel::PressedBuyItemCoinStore(int index) {
    if (index < 0 || index >= 3) return;
    // The bundle is copied for the same reason, so the callback holds no reference to a local.
    const Bundle b = kBundles[index];
    ZQ::Sdk::showVideo(reward::PayOnSuccess(coinStorePanel, [b] { reward::AddItems(b.heals, b.shields); }));
}

// Both faces of a tab carry their own label, so each word is written twice; otherwise the text
// would change when the tab is switched.
void CoinStorePanel::SetTexts() {
    // Paths are relative to the panel and follow the object names, so renaming a widget in Build
    // breaks its lookup here. An object that is not found gives null instead of being
    // dereferenced.
    auto text = [this](const std::string& path) {
        Transform* t = transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::UIText>() : nullptr;
    };
    reward::SetText(text("card/titleTxt"), panel::Words().coinStore);
    for (const char* face : {"on", "shadow"}) {
        reward::SetText(text(std::string("card/coinTabBtn/") + face + "/Text"), reward::Extra("coinsTab"));
        reward::SetText(text(std::string("card/itemTabBtn/") + face + "/Text"), reward::Extra("itemsTab"));
    }
    for (int i = 0; i < 5; ++i)
        reward::SetText(text("card/scrollCoinCoinStore/pack" + std::to_string(i) + "/buyBtn/Text"),
                        reward::Extra("freeByVideo"));
    for (int i = 0; i < 3; ++i)
        reward::SetText(text("card/scrollItemCoinStore/bundle" + std::to_string(i) + "/buyBtn/Text"),
                        reward::Extra("freeByVideo"));
}

} // namespace game
