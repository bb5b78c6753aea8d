/*
 * Builds one boss card and plays its timed steps. Create makes the whole widget tree; after that,
 * OnStartBlackList slides the content in and SetBossDefeat or SetEndBossDefeat brings down the
 * stamp. Slide and stamp are separate sequences that do not wait for one another. Since the stamp
 * sits inside the content, which is inactive until its slide begins, the caller has to pick a
 * stamp delay longer than the slide delay. The end variant goes on to a closing sound and the
 * onEndBossDefeat callback.
 */
#include "game/progression/BlackListUI.h"

#include <string>

#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameContent.h"
#include "game/match/PanelParts.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/state/GameController.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

namespace {

// Without a GameController the effects count as off.
bool EffectsOn() {
    GameController* gc = GameController::instance;
    return gc && gc->music == 1;
}

// A missing clip, a missing sound manager or muted effects drop the sound silently, so callers
// need not check the setting.
void PlayOn(engine::AudioSource* source, const engine::AudioClip* clip) {
    if (!EffectsOn() || !clip) return;
    if (SoundAndAudioManager* sm = SoundAndAudioManager::instance) sm->SetAudioOther(clip, source);
}

engine::RectTransform* Rect(Transform* t) { return t->gameObject()->GetComponent<engine::RectTransform>(); }

} // namespace

// The component goes on the card's frame rather than on the content, because the content is
// switched off while a slide waits. The children of the content are known by their index, so a new
// child belongs after the existing ones.
BlackListUI* BlackListUI::Create(Transform* parent, int index, int bowId, int outfitId, int level, Vec2 pos,
                                 Vec2 size) {
    engine::World& w = *parent->gameObject()->world();
    UIImage* back = UIImage::Create(parent, "card" + std::to_string(index), Anchor::Center, pos, size,
                                    Color::Rgb(0x1c2a3b));
    back->cornerRadius = 22;
    back->borderWidth = 3;
    back->borderColor = Color::Rgb(0x4a5d75);
    back->raycastTarget = false;
    BlackListUI* card = back->gameObject()->AddComponent<BlackListUI>();

    engine::GameObject* content = w.CreateObject("content", back->transform());
    content->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 0}, size);
    card->content = content->transform();
    // Heights, vertical offsets and font sizes are fractions of the card's height, and widths
    // follow size.x. At a height of 320 the name is set at size 32 and the figure's box is 204.8
    // high.
    const float unit = size.y;

    // 0: the boss in its outfit with its bow, idling and loosing now and then.
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    // An outfit id outside the catalogue gives null, and the card is still built, with an empty
    // skin and an empty name. A bow that is not found is handled the same way.
    const OutfitTemplate* outfit = outfitId >= 0 && outfitId < outfits.size() ? &outfits.Get(outfitId) : nullptr;
    const BowTemplate* bow = GameContent::Get().bows.Find(bowId);
    engine::GameObject* figureBox = w.CreateObject("figure", content->transform());
    figureBox->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, unit * 0.04f},
                                                           {size.x - 8, unit * 0.64f});
    card->figure = CreateMenuFigure(figureBox->transform(), {size.x - 8, unit * 0.64f}, false);
    card->figure->OnStart(outfit ? outfit->idAnim : "", bow ? bow->idAnim : "", true);
    // 1: the bow holder; the figure carries the bow itself.
    engine::GameObject* bowHolder = w.CreateObject("bowHolder", content->transform());
    bowHolder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, 0}, {unit * 0.34f, unit * 0.34f});
    // 2: the stamp's holder; the stamp lands over the figure.
    engine::GameObject* holder = w.CreateObject("defeatHolder", content->transform());
    holder->AddComponent<engine::RectTransform>()->Place(Anchor::Center, {0, unit * 0.06f}, size);
    UIImage* stamp = UIImage::Create(holder->transform(), "defeatRect", Anchor::Center, {0, 0},
                                     {size.x * 0.86f, unit * 0.2f}, Color::Rgb(0xb3261e, 0.16f));
    stamp->cornerRadius = 10;
    stamp->borderWidth = 4;
    stamp->borderColor = Color::Rgb(0xe0493b);
    stamp->raycastTarget = false;
    // The tilt is on the stamp itself, so its border and the word inside it turn together while
    // the holder stays upright.
    stamp->transform()->SetLocalRotation(14);
    UIText* word = panel::Label(stamp->transform(), "Text", unit * 0.09f, Anchor::Center, {0, 0},
                                {size.x * 0.8f, unit * 0.18f}, Color::Rgb(0xff5a4a));
    word->bold = true;
    word->bestFit = true;
    word->minSize = 10;
    word->text = panel::Extra("defeated");
    card->defeatHolder = holder;
    card->defeatRect = stamp->gameObject();
    // 3: the name, and under the figure the level it guards.
    card->nameTxt = panel::Label(content->transform(), "nameTxt", unit * 0.1f, Anchor::Bottom, {0, unit * 0.02f},
                                 {size.x - 10, unit * 0.15f});
    card->nameTxt->bold = true;
    card->nameTxt->bestFit = true;
    card->nameTxt->minSize = 10;
    card->nameTxt->text = outfit ? panel::OutfitName(outfitId) : "";
    UIText* lv = panel::Label(content->transform(), "levelTxt", unit * 0.095f, Anchor::Top, {0, -unit * 0.015f},
                              {size.x - 10, unit * 0.14f}, Color::Rgb(0xffd23f));
    lv->bestFit = true;
    lv->minSize = 10;
    lv->text = panel::LevelText(level);

    card->audio = back->gameObject()->AddComponent<engine::AudioSource>();
    if (SoundAndAudioManager* sm = SoundAndAudioManager::instance) sm->SetAudio(card->audio);
    return card;
}

// The content is moved to the right before it is hidden, so when Slide switches it on again it is
// already at its starting point and does not flash in its final place.
void BlackListUI::OnStartBlackList(float waitTime) {
    Rect(content)->SetAnchoredPositionX(kSlideFrom);
    content->gameObject()->SetActive(false);
    StartSequence(Slide(waitTime));
}

// After the wait the content goes from kSlideFrom to 0 in 0.1 s at constant speed, so it is at 450
// halfway through. The sound plays on arrival, not at the start.
engine::Sequence BlackListUI::Slide(float waitTime) {
    co_await engine::Wait(waitTime);
    content->gameObject()->SetActive(true);
    engine::RectTransform* r = Rect(content);
    engine::TweenFloat(
        content->gameObject(), [r] { return r->anchoredPosition().x; },
        [r](float x) { r->SetAnchoredPositionX(x); }, 0, 0.1f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { OnSound(); });
}

void BlackListUI::OnSound() {
    if (SoundAndAudioManager::instance) PlayOn(audio, SoundAndAudioManager::instance->clips().blackList);
}

void BlackListUI::HideDefeat() {
    defeatRect->SetActive(false);
    defeatHolder->SetActive(false);
}

// HideDefeat switches off both the holder and the stamp, so both are switched on here. The scale
// is set as well, because Stamp starts it at kStampScale.
void BlackListUI::ShowDefeatNow() {
    defeatHolder->SetActive(true);
    defeatRect->SetActive(true);
    defeatRect->transform()->SetLocalScale({1, 1, 1});
}

// Hidden first, so that a card stamped earlier shows no stamp during the wait.
void BlackListUI::SetBossDefeat(float waitTime) {
    HideDefeat();
    StartSequence(Stamp(waitTime, false));
}

void BlackListUI::SetEndBossDefeat(float waitTime) {
    HideDefeat();
    StartSequence(Stamp(waitTime, true));
}

// The stamp appears at 1.8 times its size and shrinks to 1 in 0.1 s, which reads as a blow. The
// scale is set before the tween starts, since that is the size it shrinks from. isEnd only chooses
// what follows the landing.
engine::Sequence BlackListUI::Stamp(float waitTime, bool isEnd) {
    co_await engine::Wait(waitTime);
    defeatHolder->SetActive(true);
    defeatRect->SetActive(true);
    defeatRect->transform()->SetLocalScale({kStampScale, kStampScale, 1});
    engine::TweenScale(defeatRect->transform(), 1.0f, 0.1f).OnComplete([this, isEnd] {
        if (isEnd)
            OnCompleteSetEndBossDefeat();
        else
            OnCompleteSetBossDefeat();
    });
}

void BlackListUI::OnCompleteSetBossDefeat() {
    if (SoundAndAudioManager::instance) PlayOn(audio, SoundAndAudioManager::instance->clips().dongDau);
}

// The last boss gets the same landing sound as the others, then the closing steps.
void BlackListUI::OnCompleteSetEndBossDefeat() {
    OnCompleteSetBossDefeat();
    StartSequence(AfterEndStamp());
}

engine::Sequence BlackListUI::AfterEndStamp() {
    co_await engine::Wait(0.5f);
    if (SoundAndAudioManager::instance) PlayOn(audio, SoundAndAudioManager::instance->clips().blackListComplete);
    // Called whether or not the sound could be played, so whatever waits for the end of the list
    // does not depend on audio.
    if (onEndBossDefeat) onEndBossDefeat();
}

} // namespace game
