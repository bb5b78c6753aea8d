/*
 * Builds a full-screen panel once, keeps it hidden, and plays a fixed five-second clip on it
 * whenever a rewarded video is asked for. Play stores the request's callback, resets the clock and
 * answers SHOW; Update then advances time_ and lets Animate redraw everything from that one value.
 * The clip ends through Finish, reached from Update at full time or from the close button, and
 * Finish sends the closing answers and hides the panel. playing_ guards each way out, so one
 * showing gets one CLOSE.
 */
#include "game/services/SponsoredVideo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/content/GameContent.h"
#include "game/services/DesktopNative.h"
#include "game/state/GameController.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::ImageShape;
using engine::Shape;
using engine::Transform;
using engine::UIImage;
using engine::UIText;
using engine::Vec2;

namespace {

constexpr int kSortingOrder = 200; // above every panel of the game
// The arrow's flight inside the picture (canvas units from the picture's centre).
constexpr float kFlight = 1.0f, kRest = 0.6f;
// These are positions of the arrow's centre, not its tip. The arrow is 150 units long, so its tip
// is 75 ahead: from kTo, tilted about 16 degrees down, it lands near (268, 7), close to the
// target's centre at (262, 10). Move the target or resize the arrow and kTo has to follow.
constexpr Vec2 kFrom{-215, -10}, kTo{196, 28};
// Height added above the straight line at mid-flight: halfway along, the line is at y = 9 and the
// arrow at 49.
constexpr float kArc = 40;

UIText* Label(Transform* parent, const char* name, const char* text, float size, Anchor a, Vec2 pos, Vec2 box,
              Color c = {1, 1, 1, 1}) {
    UIText* t = UIText::Create(parent, name, text, size, a, pos, box, c);
    t->outline = 2;
    return t;
}

// d is the diameter. Discs are decoration and take no touches.
UIImage* Disc(Transform* parent, const char* name, Vec2 pos, float d, Color c) {
    UIImage* i = UIImage::Create(parent, name, Anchor::Center, pos, {d, d}, c);
    i->shape = ImageShape::Ellipse;
    i->raycastTarget = false;
    return i;
}

// An arrow pointing right in the unit box: shaft, head and fletching.
std::vector<engine::ShapePart> ArrowParts() {
    // Coordinates are fractions of the image's box, so at 150 by 36 the shaft is 117 units long.
    // It runs from -0.45 to 0.33 and so tucks under the head, which starts at 0.30.
    const Color wood = Color::Rgb(0xe8c27a), steel = Color::Rgb(0xdfe6ee), feather = Color::Rgb(0xe0493b);
    return {
        {Shape::Box({0.78f, 0.09f}, {-0.06f, 0}), wood},
        {Shape::Polygon({{0.30f, 0.2f}, {0.5f, 0}, {0.30f, -0.2f}}), steel},
        {Shape::Polygon({{-0.5f, 0.28f}, {-0.3f, 0.28f}, {-0.2f, 0.03f}, {-0.4f, 0.03f}}), feather},
        {Shape::Polygon({{-0.5f, -0.28f}, {-0.4f, -0.03f}, {-0.2f, -0.03f}, {-0.3f, -0.28f}}), feather},
    };
}

// Replaces the first "{0}" only; a pattern without one comes back unchanged. With n = 5, "{0} s"
// gives "5 s".
std::string Fill(const std::string& pattern, int n) {
    std::string out = pattern;
    if (size_t at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(n));
    return out;
}

} // namespace

// The braces fill Texts by position, so this order must match the order of the struct's fields.
SponsoredVideo::Texts SponsoredVideo::Texts::For(int language) {
    const ScriptableObjectLanguage& table = GameContent::Get().languages;
    auto extra = [&](const char* key) { return table.Extra(language, key); };
    return {ToUpperText(extra("sponsoredVideo")), extra("videoSubtitle"), extra("videoCaption"),
            "\xC3\x97  " + extra("close"), extra("videoCloseNote"), extra("videoRewardIn")};
}

// The panel is built while its object is active and hidden at the end; Play is what shows it.
SponsoredVideo* SponsoredVideo::Create(engine::World& world) {
    engine::Canvas* canvas = engine::Canvas::Create(world, "SponsoredVideo", kSortingOrder);
    world.DontDestroyOnLoad(canvas->gameObject());
    auto* v = canvas->gameObject()->AddComponent<SponsoredVideo>();
    v->Build();
    canvas->gameObject()->SetActive(false);
    return v;
}

void SponsoredVideo::Build() {
    Transform* root = transform();
    UIImage* back =
        UIImage::Create(root, "backdrop", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x0b1018));
    back->GetComponent<engine::RectTransform>()->Stretch();
    back->cornerRadius = 0; // opaque, and it takes every touch: nothing below may be pressed meanwhile

    // The texts come in the player's language when the video plays; the longer languages shrink
    // to fit rather than run into the close button.
    titleTxt = Label(root, "title", "", 46, Anchor::Top, {0, -34}, {760, 60}, Color::Rgb(0xffd23f));
    titleTxt->bold = true;
    titleTxt->bestFit = true;
    titleTxt->minSize = 30;
    subtitleTxt = Label(root, "subtitle", "", 24, Anchor::Top, {0, -106}, {1100, 34}, Color::Rgb(0xc8d0da));
    subtitleTxt->bestFit = true;
    subtitleTxt->minSize = 16;

    // The picture: a bow loosing an arrow at a target, over and over.
    UIImage* screen =
        UIImage::Create(root, "screen", Anchor::Center, {0, -14}, {820, 420}, Color::Rgb(0x2b5d86));
    screen->cornerRadius = 20;
    screen->borderWidth = 3;
    screen->borderColor = Color::Rgb(0x4f7ea6);
    screen->raycastTarget = false;
    Transform* s = screen->transform();
    UIImage* ground = UIImage::Create(s, "ground", Anchor::Bottom, {0, 12}, {790, 84}, Color::Rgb(0x3f8a4a));
    ground->cornerRadius = 14;
    ground->raycastTarget = false;
    captionTxt = Label(s, "caption", "", 26, Anchor::TopLeft, {28, -20}, {420, 36}, Color::Rgb(0xd6ecff));
    captionTxt->alignment = engine::TextAnchor::MiddleLeft;
    captionTxt->bestFit = true;
    captionTxt->minSize = 16;

    UIImage* stand = UIImage::Create(s, "stand", Anchor::Center, {262, -90}, {16, 110}, Color::Rgb(0x7a5230));
    stand->raycastTarget = false;
    // Diameters from the outside in. The largest disc is made first so that the smaller ones lie
    // over it, in turn white, red, white and a red centre.
    const float rings[] = {170, 128, 86, 44};
    for (int i = 0; i < 4; ++i)
        Disc(s, "ring", {262, 10}, rings[i], i % 2 == 0 ? Color::Rgb(0xf4f4f4) : Color::Rgb(0xe0493b));

    UIImage* bow = UIImage::Create(s, "bow", Anchor::Center, {-300, 0}, {90, 190}, Color::Rgb(0xffffff));
    bow->shape = ImageShape::Shapes;
    // The string meets the bow's tips: an arc of radius 0.42 ending at 75 degrees has its tips
    // near (0.11, ±0.41), and the string stands at x = 0.1 reaching ±0.4.
    bow->shapes = {{Shape::Arc(0.42f, -75, 75, 0.09f), Color::Rgb(0xb5793a)},
                   {Shape::Box({0.02f, 0.8f}, {0.1f, 0}), Color::Rgb(0xeeeeee)}};
    bow->raycastTarget = false;

    arrow = UIImage::Create(s, "arrow", Anchor::Center, kFrom, {150, 36}, Color::Rgb(0xffffff));
    arrow->shape = ImageShape::Shapes;
    arrow->shapes = ArrowParts();
    arrow->raycastTarget = false;

    // The countdown: a disc that empties clockwise, with the seconds left in its middle.
    Disc(s, "timeBack", {330, 140}, 96, Color::Rgb(0x0b1018, 0.8f));
    // The 62-unit disc made next covers the middle, so what shows of this one is a ring 11 units
    // wide. The seconds come last, on top of both.
    timeDisc = Disc(s, "timeDisc", {330, 140}, 84, Color::Rgb(0xffd23f));
    timeDisc->SetFill(engine::FillMethod::Radial360, 1, engine::FillOrigin::Top);
    Disc(s, "timeHole", {330, 140}, 62, Color::Rgb(0x0b1018));
    timeTxt = Label(s, "timeTxt", "5", 38, Anchor::Center, {330, 140}, {80, 60});
    timeTxt->bold = true;

    UIImage* bar =
        UIImage::Create(root, "progressBar", Anchor::Center, {0, -246}, {820, 16}, Color::Rgb(0x2a3442));
    bar->cornerRadius = 8;
    bar->raycastTarget = false;
    // As wide as the bar under it, so a fill amount of 1 covers the bar exactly.
    progress =
        UIImage::Create(bar->transform(), "fill", Anchor::Center, {0, 0}, {820, 16}, Color::Rgb(0xffd23f));
    progress->cornerRadius = 8;
    progress->raycastTarget = false;
    progress->SetFill(engine::FillMethod::Horizontal, 0);
    rewardTxt = Label(root, "rewardTxt", "", 28, Anchor::Center, {0, -284}, {900, 40});
    // Under the countdown, clear of the subtitle: what closing now costs.
    closeNoteTxt = Label(root, "closeNote", "", 20, Anchor::Center, {0, -324}, {900, 28}, Color::Rgb(0x9aa6b4));

    closeBtn = engine::Button::Create(root, "closeBtn", Anchor::TopRight, {-28, -26}, {190, 56},
                                      Color::Rgb(0x4a5563), "\xC3\x97", 26);
    closeBtn->onClick.AddListener([this] { Close(); });
    closeBtn->MarkCancel();
    // Must stay last: SetTexts writes through the labels and the close button without checking
    // them. Language 0 is only a start, since Play sets the texts again.
    SetTexts(Texts::For(0));
}

void SponsoredVideo::SetTexts(Texts texts) {
    texts_ = std::move(texts);
    titleTxt->text = texts_.title;
    subtitleTxt->text = texts_.subtitle;
    captionTxt->text = texts_.caption;
    closeNoteTxt->text = texts_.closeNote;
    // The button's label is looked up by its child name, "Text"; if it is not found, the button
    // keeps the plain cross given in Build.
    if (auto* label = closeBtn->transform()->Find("Text"))
        if (auto* t = label->gameObject()->GetComponent<UIText>()) {
            t->text = texts_.close;
            t->bestFit = true;
            t->minSize = 16;
        }
    shownSeconds_ = -1; // the reward line is written again in this language
}

// The panel is reused, so all that the last showing left behind is reset here before it becomes
// visible.
void SponsoredVideo::Play(std::shared_ptr<NativeCallback> callback) {
    callback_ = std::move(callback);
    SetTexts(Texts::For(GameController::instance ? GameController::instance->language : 0));
    time_ = 0;
    shownSeconds_ = -1;
    playing_ = true;
    gameObject()->SetActive(true);
    // Draws the starting state at once; otherwise the first frame could still show where the last
    // video stopped.
    Animate();
    Answer(AdState::SHOW);
}

void SponsoredVideo::Close() {
    // Does nothing when no video runs, so a late press sends no second CLOSE. A press at 4.9 s
    // passes false and earns no reward.
    if (playing_) Finish(time_ >= kDuration);
}

void SponsoredVideo::Update() {
    if (!playing_) return;
    time_ += engine::Time::deltaTime;
    // Full time returns before Animate, so the countdown goes from 1 straight to the panel closing
    // and does not show 0.
    if (time_ >= kDuration) {
        Finish(true);
        return;
    }
    Animate();
}

void SponsoredVideo::Animate() {
    float left = std::max(0.0f, kDuration - time_);
    // The disc shows the time left and the bar the time gone: at 2 s they stand at 0.6 and 0.4.
    if (timeDisc) timeDisc->fillAmount = left / kDuration;
    if (progress) progress->fillAmount = std::min(1.0f, time_ / kDuration);
    // Rounded up, so 4.9 s left still reads 5 and 0.2 s left reads 1.
    int seconds = static_cast<int>(std::ceil(left));
    // The texts are rewritten only when the whole second changes. The value -1 can't equal a count
    // of seconds, so setting it forces a rewrite.
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (timeTxt) timeTxt->text = std::to_string(seconds);
        if (rewardTxt) rewardTxt->text = Fill(texts_.rewardIn, seconds);
    }
    if (!arrow) return;
    // Flies on an arc to the bullseye, turning along its path, rests there, then flies again.
    float t = std::fmod(time_, kFlight + kRest) / kFlight;
    float u = std::min(t, 1.0f);
    // A straight line plus a parabola that is 0 at both ends and peaks at kArc when u is 0.5.
    Vec2 p{kFrom.x + (kTo.x - kFrom.x) * u, kFrom.y + (kTo.y - kFrom.y) * u + kArc * 4 * u * (1 - u)};
    // The derivative of the path above, dy/du over dx/du, so it must change along with p. It gives
    // about 26 degrees upward at the start and 16 downward at the target. The arrow always moves
    // right, so atan needs no quadrant handling.
    float slope = ((kTo.y - kFrom.y) + kArc * 4 * (1 - 2 * u)) / (kTo.x - kFrom.x);
    auto* rt = arrow->GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(p);
    arrow->transform()->SetLocalRotation(std::atan(slope) * 57.29578f);
}

void SponsoredVideo::Finish(bool reachedEnd) {
    // SUCC must go before CLOSE. A video cut short sends CLOSE alone, which is how the receiver
    // tells that no reward is due.
    if (reachedEnd) Answer(AdState::SUCC);
    Answer(AdState::CLOSE);
    // Cleared so that a later Close, Update or OnDestroy sends nothing more for this request. The
    // callback is dropped only after both answers, because Answer needs it.
    playing_ = false;
    callback_.reset();
    gameObject()->SetActive(false);
}

void SponsoredVideo::Answer(AdState s) {
    // Answers go through the DesktopNative service rather than straight to the callback. Without a
    // callback nothing is sent.
    if (callback_) world()->Service<DesktopNative>().Answer(static_cast<int>(s), callback_);
}

void SponsoredVideo::OnDestroy() {
    // Gone mid-video (the world shutting down): the request still ends, without a reward.
    if (playing_) Answer(AdState::CLOSE);
    playing_ = false;
}

} // namespace game
