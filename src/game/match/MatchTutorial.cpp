// MatchUi's tutorial group: the first match's hand (its look and caption) and the item
// tutorial's cards, with the timed steps between them.
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "game/match/Manager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/match/TutorialHand.h"
#include "game/presentation/UIEffect.h"
#include "game/match/MatchUi.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace menu;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

// A marker drawn as a hand instead of its plain ring.
void DressAsHand(GameObject* marker, bool pressed) {
    if (!marker) return;
    if (auto* ring = marker->GetComponent<engine::SpriteRenderer>()) ring->SetEnabled(false);
    auto* hand = marker->GetComponent<HandSprite>();
    if (!hand) hand = marker->AddComponent<HandSprite>();
    hand->pressed = pressed;
    hand->size = 1.6f;
}

} // namespace

void MatchUi::BuildTutorials() {
    DressAsHand(tay1, true);
    DressAsHand(tay0, false);

    // The hand's caption, at the top of the stage while the hand plays.
    GameObject* strip = Panel(transform(), "tutorialCaptionPanel");
    strip->GetComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -112}, {760, 64});
    auto* back = engine::UIImage::Create(strip->transform(), "back", Anchor::Center, {0, 0}, {760, 64},
                                         Color::Rgb(0x1b1f27, 0.78f));
    back->cornerRadius = 32;
    back->raycastTarget = false;
    tutorialCaption =
        Label(strip->transform(), "tutorialCaptionTxt", "", 30, Anchor::Center, {0, 0}, {730, 56});
    tutorialCaption->bold = true;
    strip->SetActive(false);

    // The item tutorial: a dimmed stage and two cards, the second pointing at the heal button.
    Manager* m = Manager::instance;
    GameObject* bg = engine::UIImage::Create(transform(), "bgTutorialItem", Anchor::Center, {0, 0},
                                             {1280, 720}, Color::Rgb(0x000000, 0.35f))
                         ->gameObject();
    bg->GetComponent<engine::RectTransform>()->Stretch();
    bg->GetComponent<engine::UIImage>()->cornerRadius = 0;
    bg->GetComponent<engine::UIImage>()->raycastTarget = false;
    bg->SetActive(false);
    GameObject* tut = Panel(transform(), "tutorialItem");
    auto card = [&](const char* name, const char* key, engine::Vec2 pos) {
        auto* img = engine::UIImage::Create(tut->transform(), name, Anchor::Bottom, pos, {620, 110}, kCard);
        img->cornerRadius = 24;
        img->borderWidth = 4;
        img->borderColor = kGold;
        img->raycastTarget = false;
        auto* t = Label(img->transform(), "Text", "", 30, Anchor::Center, {0, 0}, {590, 96});
        t->bold = true;
        t->text = key;
        return img->gameObject();
    };
    GameObject* card1 = card("tutorialItem1", "", {0, 460});
    card1->AddComponent<TutorialItemCard>();
    card1->SetActive(false);
    // High enough that its arrow points down at the heal button from above, not onto its face.
    GameObject* card2 = card("tutorialItem2", "", {0, 230});
    // An arrow from the card down to the heal button, over its middle.
    auto* arrow = MakeIcon(card2->transform(), "arrow", Icon::Right, Anchor::Bottom, {-108, -60}, {56, 56});
    arrow->transform()->SetLocalRotation(-90);
    arrow->color = kGold;
    card2->SetActive(false);
    tut->SetActive(false);
    if (m) {
        m->bgTutorialItem = bg;
        m->tutorialItem = tut;
        m->tutorialItem1 = card1;
        m->tutorialItem2 = card2;
    }
}

void MatchUi::StartTutorialItemStep(bool isHurt) {
    StartSequence(isHurt ? EndTutorialItem2() : EndTutorialItem1());
}

engine::Sequence MatchUi::EndTutorialItem1() {
    co_await engine::Wait(1.0f);
    if (Manager* m = Manager::instance) m->autoExactly = 1;
}

engine::Sequence MatchUi::EndTutorialItem2() {
    co_await engine::Wait(2.0f);
    Manager* m = Manager::instance;
    if (!m) co_return;
    m->autoExactly = 2;
    Show(m->tutorialItem1, false);
    Show(m->tutorialItem2, true);
}

} // namespace game
