// The revive offer's panel: title, level, the countdown disc with its number, a line saying that
// reviving means watching a video, the revive button below all of it and the refusal button at the
// bottom (its place kept free until it appears).
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/match/PanelParts.h"
#include "game/match/ReviveController.h"
#include "game/presentation/LanguageManager.h"
#include "game/services/PromoImage.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

namespace {

UIText* Label(Transform* parent, const char* name, const char* text, float size, Anchor a, Vec2 pos, Vec2 box,
              Color c = {1, 1, 1, 1}) {
    UIText* t = UIText::Create(parent, name, text, size, a, pos, box, c);
    t->outline = 2;
    return t;
}

UIImage* Disc(Transform* parent, const char* name, float d, Color c) {
    UIImage* i = UIImage::Create(parent, name, Anchor::Center, {0, 0}, {d, d}, c);
    i->shape = engine::ImageShape::Ellipse;
    i->raycastTarget = false;
    return i;
}

} // namespace

ReviveController* BuildRevivePanel(engine::World& w, Transform* parent) {
    engine::GameObject* panel = w.CreateObject("revivePanel", parent);
    panel->AddComponent<engine::RectTransform>()->Stretch();
    Transform* p = panel->transform();
    UIImage::Create(p, "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x000000, 0.5f))
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    UIImage* card =
        UIImage::Create(p, "card", Anchor::Center, {0, 0}, {600, 580}, Color::Rgb(0x243447, 0.96f));
    card->cornerRadius = 28;
    card->borderWidth = 4;
    card->borderColor = Color::Rgb(0xf0a030);
    Transform* c = card->transform();

    auto* rc = panel->AddComponent<ReviveController>();
    rc->revivePanel = panel;
    UIText* title = Label(c, "title", "REVIVE?", 56, Anchor::Top, {0, -26}, {560, 70}, Color::Rgb(0xffd23f));
    title->bold = true;
    rc->level = Label(c, "levelTxt", "", 30, Anchor::Top, {0, -96}, {560, 40});

    // The countdown disc: a ring that empties clockwise around the seconds left.
    engine::GameObject* timer = w.CreateObject("timer", c);
    timer->AddComponent<engine::RectTransform>()->Place(Anchor::Top, {0, -146}, {140, 140});
    Transform* t = timer->transform();
    Disc(t, "back", 140, Color::Rgb(0x101820, 0.85f));
    rc->progress = Disc(t, "progress", 128, Color::Rgb(0xf0a030));
    rc->progress->SetFill(engine::FillMethod::Radial360, 1, engine::FillOrigin::Top);
    Disc(t, "hole", 100, Color::Rgb(0x1b2836));
    rc->time = Label(t, "timeTxt", "", 54, Anchor::Center, {0, 0}, {100, 80});
    rc->time->bold = true;

    Label(c, "videoTxt", panel::Extra("reviveVideo").c_str(), 26, Anchor::Top, {0, -300}, {520, 64},
          Color::Rgb(0xd8e0ea));

    engine::Button* revive =
        engine::Button::Create(c, "reviveBtn", Anchor::Bottom, {0, 104}, {360, 84}, Color::Rgb(0x4cae4c));
    revive->onClick.AddListener([rc] { rc->PressedReviveBtn(); });
    revive->MarkDefault();
    // A play mark before the word: the button starts a video.
    UIImage* play = UIImage::Create(revive->transform(), "playIcon", Anchor::Left, {34, 0}, {52, 52},
                                    Color::Rgb(0xffffff));
    play->shape = engine::ImageShape::Shapes;
    play->shapes = {{Shape::Circle(0.5f), Color::Rgb(0xffffff)},
                    {Shape::Polygon({{-0.16f, 0.24f}, {0.28f, 0}, {-0.16f, -0.24f}}), Color::Rgb(0x4cae4c)}};
    play->raycastTarget = false;
    UIText* word = Label(revive->transform(), "Text", "REVIVE", 36, Anchor::Center, {28, 0}, {240, 70});
    word->bold = true;

    engine::Button* no = engine::Button::Create(c, "noThankBtn", Anchor::Bottom, {0, 26}, {260, 58},
                                                Color::Rgb(0x555f6d), "No thanks", 26);
    no->onClick.AddListener([rc] { rc->NoThanksBtn(); });
    no->MarkCancel();
    rc->noThankBtn = no->gameObject();
    PromoImage::CreateButton(c, "sprIconRevive", Anchor::Right, {140, 0}, {120, 120});
    panel::ButtonLabel(no)->minSize = 16; // a long word shrinks, but stays readable
    // The table's words follow the language switch.
    if (LanguageManager* lm = LanguageManager::instance) {
        lm->continueTitle = title;
        lm->continueBtn = word;
        lm->noThankBtn = panel::ButtonLabel(no);
    }
    panel->SetActive(false);
    return rc;
}

} // namespace game
