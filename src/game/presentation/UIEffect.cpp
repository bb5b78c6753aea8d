/*
 * Gives pressed buttons a smaller scale and released ones their full scale, closes panels unless
 * the shared isRandomGift flag holds them open, and switches off an animator. Except for
 * EndAnimation the handlers are static and work on the object passed in, ignoring null.
 */
#include "game/presentation/UIEffect.h"

#include "engine/motion/Animator.h"
#include "game/state/GameController.h"
#include "game/presentation/SoundAndAudioManager.h"

namespace game {

void UIEffect::EffectClickDownButton(engine::GameObject* obj) {
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    // Only the sound depends on these checks; the button shrinks either way.
    if (gc && sm && gc->music != 0) sm->SetAudioOther(sm->clips().clickButton);
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 1});
}

void UIEffect::EffectClickUpButton(engine::GameObject* obj) {
    if (obj) obj->transform()->SetLocalScale({1, 1, 1});
}

void UIEffect::EffectClickDownModeCampain(engine::GameObject* obj) {
    // This also sets z to 0; EffectClickUpButton puts all three axes back to 1.
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 0});
}

void UIEffect::EffectClickDownMode2Player(engine::GameObject* obj) {
    if (obj) obj->transform()->SetLocalScale({0.9f, 0.9f, 0});
}

void UIEffect::SetDeactivePanel(engine::GameObject* panel) {
    if (isRandomGift) return;
    if (panel) panel->SetActive(false);
}

void UIEffect::EndAnimation() {
    if (auto* a = GetComponent<engine::Animator>()) a->SetEnabled(false);
}

} // namespace game
