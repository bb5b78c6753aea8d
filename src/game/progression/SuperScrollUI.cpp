/*
 * Builds a row of pages with dots and an unlock button, then drives it from the pointer, the keys
 * and the gold total. The scroll view's listeners note where a press began and what it hit; Update
 * decides at the release between a tap and a snap. curContent is the shared state behind the
 * price, the dots, the keys and the candidates, and SetValueContentScroll refreshes the candidates
 * for it, so it has to run once the host, prices and slots are in place. A lottery fixes its
 * winner at the press; Update and two timed sequences only show the way to it, guarded by
 * lotteryRunning_.
 */
#include "game/progression/SuperScrollUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/match/PanelParts.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/MenuWidgets.h"
#include "game/state/GameController.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Input;
using engine::RectTransform;
using engine::Transform;
using engine::UIImage;
using engine::Vec2;

namespace {

constexpr const char* kSlotTag = "HetTenDep";
constexpr const char* kInfoTag = "Info";

void Scale(Transform* t, float s) {
    if (t) t->SetLocalScale({s, s, 1});
}

int Gold() { return GameController::instance ? GameController::instance->gold : 0; }

// An invisible button over `target` for the keys only: its image takes no touches, so presses
// fall through to the press target and the scroll view, which tell taps from drags.
engine::Button* KeyButton(Transform* target) {
    engine::Button* key = engine::Button::Create(target, "key", Anchor::Center, {0, 0}, {0, 0}, {1, 1, 1, 0});
    // Inset a pixel: an element stretched over its parent would count as a panel of its own.
    key->GetComponent<RectTransform>()->Stretch(1, 1, 1, 1);
    key->GetComponent<UIImage>()->raycastTarget = false;
    key->transition = engine::ButtonTransition::None;
    return key;
}

} // namespace

SuperScrollUI* SuperScrollUI::Create(Transform* parent, const std::string& name, Anchor anchor, Vec2 pos,
                                     Vec2 viewSize, int pageWidth, int pages) {
    engine::World& w = *parent->gameObject()->world();
    GameObject* root = w.CreateObject(name, parent);
    // The extra 110 is room for the dots and the button: the button's offset of 42 and height of
    // 66 come to 108.
    root->AddComponent<RectTransform>()->Place(anchor, pos, {viewSize.x, viewSize.y + 110});
    auto* self = root->AddComponent<SuperScrollUI>();
    self->sizeX = pageWidth;

    engine::ScrollRect* view = engine::ScrollRect::Create(root->transform(), "scroll", Anchor::Top, {0, 0},
                                                          viewSize, static_cast<float>(pageWidth * pages));
    view->inertia = false; // pages snap; a glide would fight the snap
    self->scroll = view;
    self->contentScroll = view->content;
    view->onValueChanged.AddListener([self](Vec2) { self->OnValueScrollChanged(); });
    view->onPointerDown.AddListener([self](const engine::PointerEventData& e) { self->OnPointerDown(e); });
    view->onPointerUp.AddListener([self](const engine::PointerEventData& e) { self->OnPointerUp(e); });

    // The highlight frame, over the slots and scrolled with them.
    UIImage* spin = UIImage::Create(view->content->transform(), "randomSpin", Anchor::Left, {0, 0}, {176, 200},
                                    {1, 1, 1, 1});
    // A gold frame with a faint glow inside; the image's colour tints it (the flash fades it).
    const Color gold = Color::Rgb(0xffd23f), glow = Color::Rgb(0xfff3b0, 0.22f);
    // Bar thickness as a fraction of the frame. Each bar's centre sits half a thickness inside the
    // edge, 0.5 - 0.0225 = 0.4775, so its outer side ends exactly at 0.5.
    constexpr float kSide = 0.045f;
    spin->shape = engine::ImageShape::Shapes;
    spin->shapes = {{engine::Shape::RoundedBox({1, 1}, 0.08f, {0, 0}), glow},
                    {engine::Shape::RoundedBox({1, kSide}, kSide / 2, {0, 0.5f - kSide / 2}), gold},
                    {engine::Shape::RoundedBox({1, kSide}, kSide / 2, {0, -0.5f + kSide / 2}), gold},
                    {engine::Shape::RoundedBox({kSide, 1}, kSide / 2, {0.5f - kSide / 2, 0}), gold},
                    {engine::Shape::RoundedBox({kSide, 1}, kSide / 2, {-0.5f + kSide / 2, 0}), gold}};
    spin->raycastTarget = false;
    spin->gameObject()->SetActive(false);
    self->randomSpin = spin;

    // The dots, centred under the view.
    constexpr float kDotGap = 30;
    for (int i = 0; i < pages; ++i) {
        // Counted from the middle of the row: four pages give -45, -15, 15 and 45.
        float x = (static_cast<float>(i) - static_cast<float>(pages - 1) / 2) * kDotGap;
        UIImage* dot = UIImage::Create(root->transform(), "dot" + std::to_string(i), Anchor::Top,
                                       {x, -viewSize.y - 14}, {16, 16}, self->notContent);
        dot->shape = engine::ImageShape::Ellipse;
        dot->raycastTarget = false;
        self->scrollHorizontal.push_back(dot);
    }

    engine::Button* btn = menu::MenuButton(root->transform(), "unlock", Anchor::Top, {0, -viewSize.y - 42},
                                           {300, 66}, menu::kOrange, "", 30);
    menu::MakeIcon(btn->transform(), "coin", menu::Icon::Coin, Anchor::Left, {14, 0}, {46, 46});
    self->valueUnlock = menu::Label(btn->transform(), "valueUnlock", "0", 34, Anchor::Right, {-16, 0},
                                    {210, 60}, {1, 1, 1, 1});
    self->valueUnlock->bold = true;
    btn->onClick.AddListener([self] { self->PressedUnlockBowBtn(); });
    self->unlock = btn;
    // No slots exist yet, so this only colours the dots. Keys added later are matched to their
    // page by the next ColourDots or SetValueContentScroll.
    self->ColourDots();
    return self;
}

Transform* SuperScrollUI::AddSlot(Transform* slot) {
    UIImage* target = UIImage::Create(slot, "target", Anchor::Center, {0, 0}, {0, 0}, {1, 1, 1, 0});
    target->GetComponent<RectTransform>()->Stretch();
    // OnPointerDown knows a slot by this tag and takes the target's parent as the slot, so the
    // target must stay a direct child of it.
    target->gameObject()->tag = kSlotTag;
    engine::Button* key = KeyButton(slot);
    key->onClick.AddListener([this, slot] { TapSlot(slot); });
    slotKeys_.push_back(key);
    return key->transform();
}

Transform* SuperScrollUI::AddInfo(GameObject* info) {
    infoObj = info;
    UIImage* target = UIImage::Create(info->transform(), "target", Anchor::Center, {0, 0}, {0, 0}, {1, 1, 1, 0});
    target->GetComponent<RectTransform>()->Stretch();
    target->gameObject()->tag = kInfoTag;
    engine::Button* key = KeyButton(info->transform());
    // The host is read when the key is pressed, not here, because it may be set after the bubble
    // is added.
    key->onClick.AddListener([this] {
        if (host) host->OpenInfoPanel();
    });
    return key->transform();
}

int SuperScrollUI::Price() const {
    // A page with no entry costs 0, which SetUnlockBtn treats as no lottery and
    // PressedUnlockBowBtn refuses.
    if (curContent < 0 || static_cast<size_t>(curContent) >= valueAccessory.size()) return 0;
    return valueAccessory[static_cast<size_t>(curContent)];
}

void SuperScrollUI::OnEnable() {
    isClick = isClickBtn = false;
    curTime = 0;
    rdAccessory = curAccessory = 0;
}

// --- taps and drags --------------------------------------------------------------------------------

void SuperScrollUI::OnPointerDown(const engine::PointerEventData& e) {
    // Stored before the hit test, since Update measures the release from here even when the press
    // landed on nothing.
    mousePos = e.position;
    if (!e.hit) return;
    if (e.hit->tag == kSlotTag) {
        isClickBtn = true;
        curUiClicked = e.hit->transform()->parent();
        Scale(curUiClicked, 0.9f);
        panel::PlayOther(&SoundBank::clickButtonInfoScroll);
    } else if (e.hit->tag == kInfoTag) {
        isClickBtn = true;
        if (infoObj) Scale(infoObj->transform(), 0.9f);
        Scale(curUIOfInfo, 0.9f);
        isInfoObjActive = true;
        panel::PlayOther(&SoundBank::scroll);
    } else {
        isClickBtn = false;
    }
}

void SuperScrollUI::OnPointerUp(const engine::PointerEventData&) {
    Scale(curUiClicked, 1);
    // The flag is left set: Update still needs it to tell a tap on the info bubble from a tap on a
    // slot.
    if (isInfoObjActive) {
        if (infoObj) Scale(infoObj->transform(), 1);
        Scale(curUIOfInfo, 1);
    }
}

void SuperScrollUI::OnValueScrollChanged() {
    // Only the first movement after a press gets in: it plays the sound once and keeps the
    // pointer's x, which AutoScroll compares with the release to find the drag's direction.
    if (!isClick) {
        panel::PlayOther(&SoundBank::scroll);
        startPosXScroll = Input::mousePosition().x;
    }
    isClick = true;
}

void SuperScrollUI::TapSlot(Transform* slot) {
    if (lotteryRunning_ || !slot) return;
    // Remembered so that a press on the info bubble shrinks this slot along with it.
    curUIOfInfo = slot;
    if (host) host->SelectSlot(slot);
}

void SuperScrollUI::Update() {
    if (Input::GetMouseButtonUp()) {
        Vec2 up = Input::mousePosition();
        float dx = up.x - mousePos.x, dy = up.y - mousePos.y;
        // Straight-line distance, with the limit itself counted as a drag: 12 across and 16 down
        // is exactly 20, so it is no tap.
        if (std::sqrt(dx * dx + dy * dy) < kTapPixels) {
            if (isClickBtn) {
                if (isInfoObjActive) {
                    if (host) host->OpenInfoPanel();
                    isInfoObjActive = false;
                } else {
                    TapSlot(curUiClicked);
                }
            }
        } else {
            isInfoObjActive = false;
        }
        isClickBtn = false;
        // Snaps only if the content moved since the press. This stands before the reset below, so
        // a release and a new press in one frame still snap the old drag.
        if (isClick) AutoScroll(up.x);
    }
    if (Input::GetMouseButtonDown()) isClick = false;

    // The mouse wheel and the arrow keys turn pages while this store is the panel on top.
    if (!lotteryRunning_) {
        int turn = 0;
        if (Input::wheel() < 0 || Input::GetKeyDown(engine::Key::Right)) turn = 1;
        // Tested second, so Left or a wheel turn up wins when both directions arrive in one frame.
        if (Input::wheel() > 0 || Input::GetKeyDown(engine::Key::Left)) turn = -1;
        if (turn != 0) {
            engine::EventSystem::KeyPanel top;
            engine::EventSystem* es = engine::EventSystem::current();
            if (es && es->TopmostPanel(top) && top.root && transform()->IsChildOf(top.root->transform()))
                ShowPage(curContent + turn);
        }
    }

    // Gold moves on many paths (coins landing, awards, other panels): the button follows it.
    if (Gold() != lastGold_) SetUnlockBtn();

    if (!isRandomAccessory) return;
    // Hops are numbered from 0 and the one numbered rdAccessory is the last. With rdAccessory at
    // 9, ten hops are made, curAccessory reaches 10 and the next frame ends the run.
    if (rdAccessory < curAccessory) {
        isRandomAccessory = false;
        StartSequence(EndRandomBowCompleteBlackList());
        return;
    }
    curTime += engine::Time::deltaTime;
    if (curTime > kHopSeconds && !listAccessoryLockeds.empty()) {
        int n = static_cast<int>(listAccessoryLockeds.size());
        // The remainder wraps the count round the candidates, the same sum that chose the prize,
        // so the last hop lands on the winner.
        PlaceSpinOn(listAccessoryLockeds[static_cast<size_t>(curAccessory % n)]);
        curTime = 0;
        ++curAccessory;
        panel::PlayOther(&SoundBank::spin);
    }
}

// --- snapping --------------------------------------------------------------------------------------

void SuperScrollUI::MoveContentTo(int page, float seconds) {
    if (!contentScroll) return;
    // An earlier slide still running would pull the content towards its own page against the new
    // one.
    engine::KillTweens(contentScroll->gameObject());
    engine::TweenAnchorPosX(contentScroll, -static_cast<float>(page * sizeX), std::max(seconds, 0.0f))
        .SetEase(engine::Ease::Linear);
}

void SuperScrollUI::AutoScroll(float posMouseUpX) {
    if (!contentScroll || sizeX <= 0) return;
    float x = contentScroll->anchoredPosition().x;
    if (!(x <= 0 || x >= 5.0f * static_cast<float>(sizeX))) return;
    // The content moves left as pages advance, so its x is negative; the size of x is the distance
    // scrolled. d is then the page at the view's left edge and e how far into it the view has
    // gone.
    int ax = static_cast<int>(std::lround(std::fabs(x)));
    int d = ax / sizeX, e = ax % sizeX;
    int before = curContent;
    curContent = d;
    float size = static_cast<float>(sizeX);
    if (posMouseUpX < startPosXScroll) {
        // Dragging left, an eighth of a page is enough. With pages of 1080 the limit is 135: at x
        // = -1250, d is 1 and e is 170, so page 2 follows over 910 / 1080, about 0.84 s. Time in
        // proportion to distance keeps the slide at one speed.
        if (static_cast<float>(e) >= kTurnFraction * size) {
            if (d >= pageCount() - 1) {
                ColourDots();
                return;
            }
            curContent = d + 1;
            MoveContentTo(d + 1, (size - static_cast<float>(e)) / size);
        } else {
            MoveContentTo(d, static_cast<float>(e) / size);
        }
    } else {
        // Dragging right, d is already the page being uncovered, so the test is mirrored at 945 of
        // 1080. At x = -1000 too little of page 0 shows and the view returns to page 1; at x =
        // -900 it settles on page 0.
        if (static_cast<float>(e) >= (1 - kTurnFraction) * size) {
            curContent = d + 1;
            MoveContentTo(d + 1, (size - static_cast<float>(e)) / size);
        } else {
            MoveContentTo(d, static_cast<float>(e) / size);
        }
    }
    // A drag that ends where it began keeps the page's content as it was.
    if (curContent != before) SetValueContentScroll();
    ColourDots();
}

void SuperScrollUI::ShowPage(int page) {
    // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs bounds
    // in order. A turn past either end becomes the current page and stops at the next line,
    // without sound or slide.
    page = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    if (page == curContent) return;
    curContent = page;
    MoveContentTo(page, kKeyTurnSeconds);
    panel::PlayOther(&SoundBank::scroll);
    SetValueContentScroll();
    ColourDots();
}

void SuperScrollUI::ColourDots() {
    for (size_t i = 0; i < scrollHorizontal.size(); ++i)
        scrollHorizontal[i]->color = static_cast<int>(i) == curContent ? isContent : notContent;
    KeysForPage();
}

void SuperScrollUI::KeysForPage() {
    // Tab walks the page shown: the slots of other pages lie outside the view.
    for (engine::Button* key : slotKeys_) {
        Transform* slot = key->transform()->parent();
        auto* rt = slot ? slot->gameObject()->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        float x = rt->anchoredPosition().x;
        // With pages of 1080, a slot at x = 1300 belongs to page 1. Rounding down rather than
        // towards zero keeps a slot left of the content's start off page 0.
        key->interactable = static_cast<int>(std::floor(x / static_cast<float>(sizeX))) == curContent;
    }
}

// --- candidates and the button -------------------------------------------------------------------

void SuperScrollUI::SetValueContentScroll() {
    // The hops and the prize index into this list, so it must not change while the lottery runs.
    if (lotteryRunning_) return;
    listAccessoryLockeds.clear();
    if (host) host->CandidatesOfPage(curContent, listAccessoryLockeds);
    if (unlock) {
        // Shown by candidates alone at first; SetUnlockBtn below hides it again if the page has no
        // price, so it has to come after.
        unlock->gameObject()->SetActive(!listAccessoryLockeds.empty());
        if (valueUnlock) valueUnlock->text = std::to_string(Price());
    }
    SetUnlockBtn();
    KeysForPage();
}

void SuperScrollUI::SetUnlockBtn() {
    lastGold_ = Gold();
    if (!unlock) return;
    int price = Price();
    if (price == 0) {
        unlock->gameObject()->SetActive(false);
        return;
    }
    // lastGold_ is already updated, so gold moving during a lottery does not bring Update back
    // here each frame. The look is set when the lottery ends.
    if (lotteryRunning_ || listAccessoryLockeds.empty()) return;
    unlock->transform()->SetLocalScale({1, 0.8f, 1});
    bool live = lastGold_ >= price;
    // The button's tint: opaque when it can be paid for, nearly clear and dead when not.
    unlock->normalColor = {1, 1, 1, 1};
    unlock->disabledColor = {1, 1, 1, 0.15f};
    unlock->interactable = live;
    // Its coin breathes while it can be pressed.
    if (Transform* coin = unlock->transform()->Find("coin")) {
        // Each gold change comes through here, so the old loop goes first, and the scale is reset
        // because a stopped loop leaves the coin at whatever size it had.
        engine::KillTweens(coin->gameObject());
        coin->SetLocalScale({1, 1, 1});
        if (live)
            engine::TweenScale(coin, 1.15f, 0.5f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// --- the lottery -----------------------------------------------------------------------------------

void SuperScrollUI::PressedUnlockBowBtn() {
    int price = Price();
    if (lotteryRunning_ || price <= 0 || Gold() < price || listAccessoryLockeds.empty() || !GoldChange::instance)
        return;
    if (infoObj) infoObj->SetActive(false);
    int n = static_cast<int>(listAccessoryLockeds.size());
    // Two to three rounds of hops before the stop. With 4 candidates the draw starts at 8, and a
    // draw of 9 gives the prize at index 9 % 4 = 1. A lone candidate gets a single hop.
    rdAccessory = n > 1 ? engine::Random::Range(2 * n, 3 * n) : 0;
    curAccessory = 0;
    curTime = 0;
    prize_ = listAccessoryLockeds[static_cast<size_t>(rdAccessory % n)];
    // The price and the prize in the same frame: one commit holds both.
    GoldChange::instance->EffectCoinMoneyPanel(-price);
    if (host) host->SavePrize(prize_);
    lotteryRunning_ = true;
    if (scroll) scroll->SetEnabled(false);
    if (unlock) unlock->gameObject()->SetActive(false);
    if (host) host->LooksBeforeLottery(listAccessoryLockeds);
    if (randomSpin) {
        engine::KillTweens(randomSpin);
        randomSpin->color = {1, 1, 1, 1};
    }
    StartSequence(UnlockBow());
}

engine::Sequence SuperScrollUI::UnlockBow() {
    // Update makes no hop until the flag below is set, so this is a short pause between the press
    // and the first hop.
    co_await engine::Wait(0.3f);
    isRandomAccessory = true;
}

void SuperScrollUI::PlaceSpinOn(Transform* slot) {
    if (!randomSpin || !slot) return;
    auto* from = slot->gameObject()->GetComponent<RectTransform>();
    auto* spin = randomSpin->GetComponent<RectTransform>();
    if (!from || !spin) return;
    // Slots and the frame share the content as parent: the same anchors put it on the slot.
    spin->SetAnchors(from->anchorMin(), from->anchorMax());
    spin->SetPivot(from->pivot());
    spin->SetAnchoredPosition(from->anchoredPosition());
    spin->SetSizeDelta(from->sizeDelta() + Vec2{14, 14});
    // Slots are added after the frame is created and would come later among the siblings, so the
    // frame is moved behind them in order to lie on top.
    randomSpin->transform()->SetAsLastSibling();
    randomSpin->gameObject()->SetActive(true);
}

engine::Sequence SuperScrollUI::EndRandomBowCompleteBlackList() {
    isRandomAccessory = false;
    curAccessory = 0;
    co_await engine::Wait(0.25f);
    if (randomSpin) {
        UIImage* spin = randomSpin;
        // Six passes of 0.15 s take 0.9 s, so the flash is over before the 1.5 s wait below ends.
        engine::TweenColor(
            spin, [spin] { return spin->color; }, [spin](Color c) { spin->color = c; }, Color{1, 1, 1, 0.2f},
            0.15f)
            .SetLoops(6, engine::LoopType::Yoyo);
    }
    co_await engine::Wait(1.5f);
    if (randomSpin) {
        engine::KillTweens(randomSpin);
        randomSpin->color = {1, 1, 1, 1};
        randomSpin->gameObject()->SetActive(false);
    }
    // Cleared before the refresh below, since SetValueContentScroll returns at once while it is
    // set.
    lotteryRunning_ = false;
    if (host && prize_) host->RevealPrize(prize_);
    // A copy, because SetValueContentScroll empties and refills the list, while LooksAfterLottery
    // needs the slots that took part.
    std::vector<Transform*> shown = listAccessoryLockeds;
    SetValueContentScroll();
    if (host) host->LooksAfterLottery(shown);
    if (scroll) scroll->SetEnabled(true);
}

} // namespace game
