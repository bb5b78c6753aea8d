/*
 * Draws one slot of the bow store and runs the preview bow's draw-and-shoot loop. Create builds a
 * slot's widgets once; afterwards UpdateMission records whether the bow can be used, and
 * SetInfoBow repaints the level, pieces and name from UpgradeManager. The lottery greys a slot
 * without touching that record, so its look can be rebuilt from it later. The preview alternates
 * between two timed states and stands still until one of them is started from outside.
 */
#include "game/progression/BowUI.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/content/BowCatalogue.h"
#include "game/match/PanelParts.h"
#include "game/presentation/MenuWidgets.h"
#include "game/progression/SuperScrollUI.h"
#include "game/progression/UpgradeManager.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

// Values outside the table are clamped, so a negative segment takes the empty colour and 12 or
// more takes the last one.
Color BowStoreColours::HpColour(int segment) const {
    return colorLevelHp[static_cast<size_t>(std::clamp(segment, 0, static_cast<int>(colorLevelHp.size()) - 1))];
}

Color BowStoreColours::LevelColour(int level) const {
    // 0, then 1 to 5, then 6: ceil(level / 5).
    int tier = (std::max(level, 0) + 4) / 5;
    // Level 5 gives (5 + 4) / 5 = 1 and level 6 gives 2; level 11 would give 3, past the end of
    // the array, hence the cap.
    return colorLevelUpgrade[static_cast<size_t>(std::min(tier, 2))];
}

// The slot keeps the address of `colours`, so that object must outlive it. The level and piece
// texts set here are placeholders until SetInfoBow runs.
BowUI* BowUI::Create(Transform* parent, const BowTemplate& bow, Vec2 pos, Vec2 size, const BowStoreColours& colours,
                     SuperScrollUI& scroll) {
    UIImage* slot = UIImage::Create(parent, "bow" + std::to_string(bow.id), Anchor::Left, pos, size, colours.lockColor);
    slot->cornerRadius = 18;
    slot->borderWidth = 3;
    slot->borderColor = Color::Rgb(0x0f141b, 0.6f);
    slot->raycastTarget = false;
    auto* ui = slot->gameObject()->AddComponent<BowUI>();
    ui->ID = bow.id;
    ui->colours = &colours;
    ui->shopSlotImg = slot;
    ui->nameBow = bow.nameBow;
    ui->isVipAccess = bow.id == kAccessTierBow;
    ui->isStarterPack = bow.id == kStarterPackBow;
    ui->isNoel = bow.id == kChristmasBow1 || bow.id == kChristmasBow2;
    ui->isDailyMission = bow.id == kMissionBow;

    Transform* t = scroll.AddSlot(slot->transform());
    ui->bowImg = panel::Icon(t, "bowImg", Anchor::Center, {0, 12}, size.x * 0.62f);
    panel::BowIcon(ui->bowImg, bow.look.bowColor, bow.look.arrowColor);
    ui->bowImg->transform()->SetLocalRotation(45);
    ui->bowImg->raycastTarget = false;
    ui->nameBowTxt = menu::Label(t, "nameBowTxt", bow.nameBow, 20, Anchor::Bottom, {0, 8}, {size.x - 12, 30});
    ui->nameBowTxt->bestFit = true;
    ui->nameBowTxt->minSize = 14;
    ui->nameBowTxt->bold = true;
    ui->levelBowTxt = menu::Label(t, "levelBowTxt", "+0", 22, Anchor::TopLeft, {10, -6}, {60, 30});
    ui->levelBowTxt->alignment = engine::TextAnchor::MiddleLeft;
    ui->levelBowTxt->bold = true;
    ui->pieceBowTxt = menu::Label(t, "pieceBowTxt", "0/3", 18, Anchor::TopRight, {-10, -6}, {80, 30});
    ui->pieceBowTxt->alignment = engine::TextAnchor::MiddleRight;

    engine::GameObject* pick = parent->gameObject()->world()->CreateObject("pick", slot->transform());
    pick->AddComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 42}, {10, 10});
    ui->pick = pick->transform();

    // Ordinary bows get no mask, so `mask` stays null for them and must be checked before use.
    if (ui->IsSpecial()) {
        UIImage* mask = UIImage::Create(t, "mask", Anchor::Center, {0, 0}, size, Color::Rgb(0x0b0f15, 0.62f));
        mask->cornerRadius = 18;
        mask->raycastTarget = false;
        UIImage* lock = panel::Icon(mask->transform(), "lock", Anchor::Center, {0, 14}, 54);
        lock->shapes = {{engine::Shape::Arc(0.22f, 0, 180, 0.09f), Color::Rgb(0xd8dee6)},
                        {engine::Shape::RoundedBox({0.62f, 0.46f}, 0.08f, {0, -0.18f}), Color::Rgb(0xd8dee6)}};
        // The shackle's centre is raised to the top edge of the lock's body: -0.18 + 0.46 / 2 =
        // 0.05.
        lock->shapes.front().shape.center = {0, 0.05f};
        ui->mask = mask->gameObject();
    }
    return ui;
}

// `canUse` has to be set before SetInfoBow, which chooses between the locked and the usable look
// by it.
void BowUI::UpdateMission(bool isUse) {
    if (shopSlotImg && colours) shopSlotImg->color = isUse ? colours->unLockColor : colours->lockColor;
    canUse = isUse;
    SetInfoBow();
}

void BowUI::SetInfoBow() {
    if (!colours) return;
    auto show = [](UIText* t, bool on) {
        if (t) t->gameObject()->SetActive(on);
    };
    if (!canUse) {
        show(levelBowTxt, false);
        show(pieceBowTxt, false);
        if (nameBowTxt) nameBowTxt->color = colours->lockColorTxt;
        if (bowImg) bowImg->color = Color{1, 1, 1, 0.45f};
        return;
    }
    UpgradeManager* um = UpgradeManager::instance;
    int level = um ? um->Level(ID) : 0;
    int pieces = um ? um->Pieces(ID) : 0;
    if (levelBowTxt) {
        levelBowTxt->text = std::to_string(level);
        levelBowTxt->text.insert(levelBowTxt->text.begin(), '+');
    }
    // The count shown is one below the stored one: 3 stored pieces read as 2 before the slash.
    if (pieceBowTxt)
        pieceBowTxt->text = std::to_string(pieces - 1) + "/" + std::to_string(UpgradeManager::PiecesForNextLevel(level));
    show(levelBowTxt, true);
    show(pieceBowTxt, true);
    Color tier = colours->LevelColour(level);
    if (levelBowTxt) levelBowTxt->color = tier;
    if (nameBowTxt) nameBowTxt->color = tier;
    if (bowImg) bowImg->color = {1, 1, 1, 1};
}

// Only the slot and name colours change; `canUse` is left alone so that SetColorBow can bring the
// right look back.
void BowUI::SetColorBeforeRandom() {
    if (!colours) return;
    if (shopSlotImg) shopSlotImg->color = colours->lockColor;
    if (nameBowTxt) nameBowTxt->color = colours->lockColorTxt;
}

void BowUI::SetColorBow() {
    if (!colours) return;
    if (shopSlotImg) shopSlotImg->color = canUse ? colours->unLockColor : colours->lockColor;
    SetInfoBow();
}

// --- the preview ---------------------------------------------------------------------------------

void BowUIAnim::OnStartMove() {
    curTime = 0;
    isMove = true;
    isFire = false;
    IsFire = false;
    if (bow) {
        engine::KillTweens(bow);
        bow->SetLocalPosition({0, 0, 0});
        // The pull takes 0.8 of the state's time: 0.88 s of the default 1.1 s, which leaves about
        // 0.22 s held at full draw.
        engine::TweenLocalMoveX(bow, -18, timeMove * 0.8f).SetEase(engine::Ease::OutQuad);
    }
    if (shot) {
        // A new arrow on the string, drawn back with it.
        engine::KillTweens(shot);
        shot->SetLocalPosition({0, 0, 0});
        shot->gameObject()->SetActive(true);
        engine::TweenLocalMoveX(shot, -18, timeMove * 0.8f).SetEase(engine::Ease::OutQuad);
    }
}

// Old tweens are killed first, or an unfinished pull would go on moving the same transforms
// against the release.
void BowUIAnim::OnStartFire() {
    curTime = 0;
    isFire = true;
    isMove = false;
    IsFire = true;
    if (bow) {
        engine::KillTweens(bow);
        engine::TweenLocalMoveX(bow, 0, 0.08f).SetEase(engine::Ease::OutBack);
    }
    if (shot) {
        // The arrow leaves the string and flies out of the frame.
        engine::KillTweens(shot);
        // The flight lasts as long as the fire state, so the arrow is put back on the string only
        // once its flight time is over.
        engine::TweenLocalMoveX(shot, 260, timeFire).SetEase(engine::Ease::InQuad);
    }
}

// Both flags start false, so nothing happens before the first start call. Each start resets
// `curTime`, and the else keeps a long frame from passing through two states at once.
void BowUIAnim::Update() {
    curTime += engine::Time::deltaTime;
    if (isMove && curTime > timeMove)
        OnStartFire();
    else if (isFire && curTime > timeFire)
        OnStartMove();
}

} // namespace game
