/*
 * Builds the objects the match's panels share and looks up the words, names and sounds they use.
 * Icon creates an image in shape mode, and the drawing functions then replace its whole shape
 * list, so an image can be redrawn as another icon by calling a different one. Shapes are listed
 * back to front in a box running from -0.5 to 0.5 with y upwards. The audio helpers do nothing
 * while the sound manager or the game controller is absent, and the text helpers fall back from
 * the language texts to the content tables.
 */
#include "game/match/PanelParts.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/content/GameContent.h"
#include "game/state/GameController.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundAndAudioManager.h"

namespace game::panel {

using engine::Anchor;
using engine::Color;
using engine::Shape;
using engine::ShapePart;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

engine::GameObject* Stretched(engine::World& w, Transform* parent, const char* name) {
    engine::GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->Stretch();
    return o;
}

UIText* Label(Transform* parent, const char* name, float size, Anchor a, Vec2 pos, Vec2 box, Color c) {
    UIText* t = UIText::Create(parent, name, "", size, a, pos, box, c);
    // The rim grows with the letters: a label of size 38 gets 2, one of 40 or more gets 3. The
    // text starts empty, so the caller has to fill it.
    t->outline = size >= 40 ? 3 : 2;
    return t;
}

Transform* Card(Transform* panel, Vec2 size, Color rim) {
    UIImage* dim =
        UIImage::Create(panel, "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x0b1420, 0.55f));
    // Stretching makes the dimming follow the panel's size instead of the 1280 by 720 given above,
    // and square corners keep the screen's corners dimmed as well. It is created before the card
    // so that it lies behind it.
    dim->GetComponent<engine::RectTransform>()->Stretch();
    dim->cornerRadius = 0;
    UIImage* card = UIImage::Create(panel, "card", Anchor::Center, {0, 0}, size, Color::Rgb(0x2b3d55));
    card->cornerRadius = 30;
    card->borderWidth = 5;
    card->borderColor = rim;
    return card->transform();
}

// All proportions come from the height. For a 300 by 80 button the icon is 49.6 wide and starts
// 17.6 from the left, which leaves the label 300 - 49.6 - 17.6 - 18 = 214.8; the 18 covers the
// right margin of 12 and a small gap. A button that is narrow for its height can therefore leave
// the label little or no width.
engine::Button* IconButton(Transform* parent, const char* name, Anchor a, Vec2 pos, Vec2 size, Color color,
                           float fontSize) {
    engine::Button* b = engine::Button::Create(parent, name, a, pos, size, color);
    b->GetComponent<UIImage>()->cornerRadius = size.y * 0.32f;
    float icon = size.y * 0.62f;
    // Nothing is drawn into the icon here; the caller reaches it through the child name "icon" and
    // passes it to one of the drawing functions.
    Icon(b->transform(), "icon", Anchor::Left, {size.y * 0.22f, 0}, icon);
    UIText* t = Label(b->transform(), "Text", fontSize, Anchor::Right, {-12, 0},
                      {size.x - icon - size.y * 0.22f - 18, size.y - 8});
    t->bold = true;
    t->bestFit = true;
    t->minSize = 16;
    return b;
}

// The label is found by its child name, so that name must stay the same as the one IconButton
// gives. A null button or a missing child gives null.
UIText* ButtonLabel(engine::Button* b) {
    Transform* t = b ? b->transform()->Find("Text") : nullptr;
    return t ? t->gameObject()->GetComponent<UIText>() : nullptr;
}

UIImage* Icon(Transform* parent, const char* name, Anchor a, Vec2 pos, float size) {
    UIImage* i = UIImage::Create(parent, name, a, pos, {size, size});
    i->shape = engine::ImageShape::Shapes;
    i->preserveAspect = true;
    // An icon takes no pointer hits, so a press on it reaches the button it lies on.
    i->raycastTarget = false;
    return i;
}

void CoinIcon(UIImage* i) {
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0xc98a12)},
                 {Shape::Circle(0.42f), Color::Rgb(0xffd23f)},
                 {Shape::Ring(0.3f, 0.06f), Color::Rgb(0xe8a820)},
                 {Shape::Box({0.09f, 0.3f}), Color::Rgb(0xe8a820)},
                 {Shape::Circle(0.08f, {-0.17f, 0.19f}), Color::Rgb(0xfff3b0)}};
}

// The triangle takes the colour `back`; given the colour behind the icon, it looks cut out of the
// white disc. Its corners average to x = -0.01, which makes it look centred.
void PlayIcon(UIImage* i, Color back) {
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0xffffff)},
                 {Shape::Polygon({{-0.15f, 0.24f}, {0.27f, 0}, {-0.15f, -0.24f}}), back}};
}

void HealIcon(UIImage* i) {
    i->shapes = {{Shape::Circle(0.5f), Color::Rgb(0xffffff)},
                 {Shape::RoundedBox({0.22f, 0.64f}, 0.05f), Color::Rgb(0xe0493b)},
                 {Shape::RoundedBox({0.64f, 0.22f}, 0.05f), Color::Rgb(0xe0493b)}};
}

void ShieldIcon(UIImage* i) {
    Color rim = Color::Rgb(0xffffff), face = Color::Rgb(0x3a86c8);
    // The face repeats the outline about 0.1 further in, and the strip left uncovered is the rim.
    i->shapes = {
        {Shape::Polygon({{-0.42f, 0.46f}, {0.42f, 0.46f}, {0.42f, 0.02f}, {0, -0.5f}, {-0.42f, 0.02f}}), rim},
        {Shape::Polygon({{-0.32f, 0.36f}, {0.32f, 0.36f}, {0.32f, 0.04f}, {0, -0.36f}, {-0.32f, 0.04f}}),
         face},
        {Shape::Box({0.08f, 0.56f}, {0, 0.04f}), rim}};
}

void ShareIcon(UIImage* i) {
    Color c = Color::Rgb(0xffffff);
    i->shapes = {{Shape::Capsule({-0.28f, 0}, {0.26f, 0.3f}, 0.09f), c},
                 {Shape::Capsule({-0.28f, 0}, {0.26f, -0.3f}, 0.09f), c},
                 {Shape::Circle(0.17f, {-0.28f, 0}), c},
                 {Shape::Circle(0.17f, {0.26f, 0.3f}), c},
                 {Shape::Circle(0.17f, {0.26f, -0.3f}), c}};
}

void HomeIcon(UIImage* i) {
    Color c = Color::Rgb(0xffffff);
    i->shapes = {{Shape::Polygon({{-0.5f, 0.02f}, {0, 0.48f}, {0.5f, 0.02f}}), c},
                 {Shape::Box({0.66f, 0.5f}, {0, -0.2f}), c},
                 {Shape::Box({0.2f, 0.3f}, {0, -0.3f}), Color::Rgb(0x3a86c8)}};
}

void RestartIcon(UIImage* i) {
    Color c = Color::Rgb(0xffffff);
    // The arc leaves a gap of 70 degrees. Its end at 60 degrees lies near (0.18, 0.31), inside the
    // arrowhead, so changing the radius or that angle means moving the triangle too.
    Shape arc = Shape::Arc(0.36f, 60, 350, 0.14f);
    i->shapes = {{arc, c}, {Shape::Polygon({{0.04f, 0.5f}, {0.36f, 0.26f}, {0.02f, 0.06f}}), c}};
}

void NextIcon(UIImage* i) {
    Color c = Color::Rgb(0xffffff);
    i->shapes = {{Shape::Polygon({{-0.44f, 0.4f}, {0.06f, 0}, {-0.44f, -0.4f}}), c},
                 {Shape::Polygon({{0, 0.4f}, {0.5f, 0}, {0, -0.4f}}), c}};
}

void BowIcon(UIImage* i, Color wood, Color tip) {
    // The limb's ends must meet the string: with radius 0.5 around x = 0.26, the end at 110
    // degrees is at 0.26 - 0.17 = 0.09 across and 0.47 up, exactly where the string starts.
    Shape limb = Shape::Arc(0.5f, 110, 250, 0.09f);
    limb.center = {0.26f, 0};
    Color string = Color::Rgb(0xf4f1e8);
    i->shapes = {{Shape::Capsule({0.09f, 0.47f}, {0.09f, -0.47f}, 0.025f), string},
                 {limb, wood},
                 {Shape::Capsule({-0.25f, 0.0f}, {0.48f, 0.0f}, 0.035f), Color::Rgb(0x8a6b45)},
                 {Shape::Polygon({{0.38f, 0.07f}, {0.52f, 0}, {0.38f, -0.07f}}), tip},
                 {Shape::Polygon({{-0.3f, 0.08f}, {-0.18f, 0.0f}, {-0.3f, -0.08f}, {-0.36f, 0}}),
                  Color::Rgb(0xe0493b)},
                 {Shape::RoundedBox({0.1f, 0.2f}, 0.03f, {-0.22f, 0}), Color::Rgb(0x5a3d24)}};
}

// Takes the first shape of the first head piece that has shapes; a head piece without them is
// passed over.
Color HeadColour(const OutfitTemplate& t) {
    for (const OutfitPieceTemplate& p : t.pieces)
        if (p.part == BodyPart_StickMan::Head && !p.shapes.empty()) return p.shapes.front().color;
    return t.skin;
}

void FigureIcon(UIImage* i, Color body, Color helmet) {
    float t = 0.085f;
    i->shapes = {{Shape::Capsule({0, 0.18f}, {0, -0.12f}, t), body},              // torso
                 {Shape::Capsule({0, -0.12f}, {-0.14f, -0.46f}, t), body},        // legs
                 {Shape::Capsule({0, -0.12f}, {0.14f, -0.46f}, t), body},         //
                 {Shape::Capsule({0, 0.12f}, {-0.22f, -0.06f}, t * 0.85f), body}, // arms
                 {Shape::Capsule({0, 0.12f}, {0.24f, 0.08f}, t * 0.85f), body},   //
                 {Shape::Circle(0.13f, {0, 0.33f}), body},
                 {Shape::Arc(0.13f, 0, 180, 0.09f), helmet}};
    // The helmet arc is moved from the box's centre to just above the head's own centre at 0.33.
    // This addresses it as the last shape, so anything added to the list must go before it.
    i->shapes.back().shape.center = {0, 0.35f};
}

void SetBackgroundPlayer(bool on) {
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    GameController* gc = GameController::instance;
    if (!sm || !gc || !sm->audioSourceBG) return;
    if (!on) {
        sm->audioSourceBG->SetEnabled(false);
        return;
    }
    // The background track obeys `sound`, while the effects in PlayOther obey `music`. With the
    // switch off, a request to start changes nothing; stopping above works whatever the switch
    // says.
    if (gc->sound != 1) return;
    sm->isRunBG = true;
    sm->curTime = 0;
    sm->audioSourceBG->SetEnabled(true);
}

void ClearHolder(Transform* holder) {
    if (!holder) return;
    // The loop detaches children from the holder, so it walks a copy of the list.
    std::vector<Transform*> shown = holder->children();
    for (Transform* c : shown) {
        // Destruction waits for the frame's end, so each child is detached and hidden first. The
        // holder can then be refilled in the same frame without the old picture among its
        // children.
        c->SetParent(nullptr, false);
        c->gameObject()->SetActive(false);
        c->gameObject()->world()->Destroy(c->gameObject());
    }
}

// The caller names a member of SoundBank, not a clip, so the clip is looked up in the manager's
// bank only when it is about to play.
void PlayOther(const engine::AudioClip* SoundBank::*clip) {
    GameController* gc = GameController::instance;
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    if (!gc || !sm || gc->music != 1) return;
    sm->SetAudioOther(sm->clips().*clip);
}

// Before the language manager exists the record comes straight from the content, by the
// controller's language index, or index 0 without a controller.
const ContentLanguage& Words() {
    if (LanguageManager::instance) return LanguageManager::instance->Content();
    int index = GameController::instance ? GameController::instance->language : 0;
    return GameContent::Get().languages.At(index).contentLanguages;
}

const std::string& Extra(std::string_view key) { return LanguageManager::ExtraText(key); }

std::string BowName(int id) {
    const std::string& named = Extra("bowName" + std::to_string(id));
    if (!named.empty()) return named;
    // An id with neither a translated name nor a bow in the catalogue gives an empty string.
    const BowTemplate* b = GameContent::Get().bows.Find(id);
    return b ? b->nameBow : std::string();
}

std::string OutfitName(int index) {
    const std::string& named = Extra("outfitName" + std::to_string(index));
    if (!named.empty()) return named;
    const OutfitCatalogue& outfits = GameContent::Get().outfits;
    // The range is checked here, so -1 or an index equal to the size gives an empty string.
    return index >= 0 && index < outfits.size() ? outfits.Get(index).nameOutfit : std::string();
}

std::string LevelText(int level) {
    // The kept word once the texts were filled; until then the table's own.
    const std::string* word = LanguageManager::instance ? &LanguageManager::instance->level : nullptr;
    if (!word || word->empty()) word = &Words().level;
    return *word + " " + std::to_string(level);
}

} // namespace game::panel
