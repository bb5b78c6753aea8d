/*
 * Turns button presses and animation ends into small changes of the scene: buttons shrink and grow
 * back, panels close, tutorials move on. The item tutorial runs by itself once its card is
 * enabled: the card resets the player's bow, waits out `playTime`, and then asks UIManager for the
 * next step. The handlers keep no state of their own and look the singletons up on each call.
 */
#include "game/ui/UIEffect.h"

#include "engine/motion/Animator.h"
#include "game/combat/StickMan.h"
#include "game/match/Manager.h"
#include "game/state/GameController.h"
#include "game/ui/SoundAndAudioManager.h"
#include "game/ui/TutorialHand.h"
#include "game/ui/UIManager.h"

namespace game {

void UIEffect::EffectClickDownButton(engine::GameObject* obj) {
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    // The sound needs both singletons and a nonzero `gc->music`; the button shrinks either way.
    if (gc && sm && gc->music != 0) sm->SetAudioOther(sm->clips().clickButton);
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 1});
}

void UIEffect::EffectClickUpButton(engine::GameObject* obj) {
    if (obj) obj->transform()->SetLocalScale({1, 1, 1});
}

void UIEffect::EffectClickDownModeCampain(engine::GameObject* obj) {
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 0});
}

void UIEffect::EffectClickDownMode2Player(engine::GameObject* obj) {
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 0});
}

void UIEffect::SetDeactivePanel(engine::GameObject* panel) {
    if (UIManager::instance && UIManager::instance->isRandomGift) return;
    if (panel) panel->SetActive(false);
}

void UIEffect::EndAnimation() {
    if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
}

void UIEffect::EndTutorial() { TutorialHand::EndTutorial(); }

void UIEffect::OnEndTutorialItem() {
    Manager* m = Manager::instance;
    UIManager* ui = UIManager::instance;
    if (!m || !ui) return;
    StickMan* p = m->player1.get();
    // A missing player 1 counts as unhurt. With hp 100, a curHp of 80 gives true and 100 gives
    // false.
    bool hurt = p && p->curHp != p->hp;
    ui->StartTutorialItemStep(hurt);
}

void TutorialItemCard::OnEnable() {
    // The card stops the bow: a draw begun before it showed would never be let go.
    TutorialHand::ResetPlayerBow();
    StartSequence(Play());
}

engine::Sequence TutorialItemCard::Play() {
    co_await engine::Wait(playTime);
    UIEffect::OnEndTutorialItem();
}

} // namespace game
