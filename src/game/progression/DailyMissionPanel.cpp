/*
 * Shows the week's missions and handles their claims: seven day tabs, six rows, a points bar and a
 * prize chest. MissionCalendar keeps the states, points and prize; the panel reads them into its
 * widgets and passes claims back. Build makes both panels hidden, and opening loads the points,
 * then evaluates today's missions, before tabs or claims are used. Two values in the calendar are
 * shared by the methods: curMissionDay tells a claim which day is on show, and curScoreReward is
 * where the next count-up of points starts. The rows, day dots and chest are refreshed separately
 * after a change.
 */
#include "game/progression/DailyMissionPanel.h"

#include <algorithm>

#include "engine/automation/Automation.h"
#include "engine/core/World.h"
#include "engine/motion/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/match/MatchUi.h"
#include "game/presentation/GoldChange.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/MoveMobile.h"
#include "game/progression/MissionCalendar.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::UIImage;
using engine::Vec2;
using namespace menu;

namespace {

void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

const std::string& Extra(const char* key) { return LanguageManager::ExtraText(key); }

// Replaces the first "{0}", three characters long, with the value: "Day {0}" and "3" give "Day 3".
// A pattern without the mark comes back unchanged.
std::string Format(const std::string& pattern, const std::string& value) {
    std::string s = pattern;
    if (auto at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, value);
    return s;
}

// A tick for a done mission, a padlock for an open one.
UIImage* StatusIcon(Transform* parent, const char* name, bool done) {
    // Both icons of a row are built at this same spot, and ShowRowControls shows one of them at a
    // time.
    auto* i = UIImage::Create(parent, name, Anchor::Left, {12, 0}, {40, 40});
    i->shape = engine::ImageShape::Shapes;
    i->raycastTarget = false;
    if (done) {
        i->shapes.push_back({engine::Shape::Circle(0.5f), kGreen});
        i->shapes.push_back({engine::Shape::Capsule({-0.24f, 0.02f}, {-0.06f, -0.16f}, 0.11f), Color(1, 1, 1, 1)});
        i->shapes.push_back({engine::Shape::Capsule({-0.06f, -0.16f}, {0.25f, 0.2f}, 0.11f), Color(1, 1, 1, 1)});
    } else {
        i->shapes.push_back({engine::Shape::Ring(0.2f, 0.08f, {0, 0.14f}), Color::Rgb(0xb8c2cc)});
        i->shapes.push_back({engine::Shape::RoundedBox({0.62f, 0.46f}, 0.08f, {0, -0.14f}), Color::Rgb(0xb8c2cc)});
    }
    return i;
}

// Half the goal gives 0.5, and points beyond the goal still give 1. The cast comes before the
// division, so the fraction is not lost to whole-number arithmetic.
float Fill(int points) { return std::clamp(static_cast<float>(points) / kWeekPrizeScore, 0.0f, 1.0f); }

std::string Points(int points) { return std::to_string(points) + "/" + std::to_string(kWeekPrizeScore); }

} // namespace

// The first panel to wake keeps the place; a later one registers nothing, and its OnDestroy then
// leaves the first one's section alone.
void DailyMissionPanel::Awake() {
    if (instance) return;
    instance = this;
    // The calendar, the saved states and what the panel shows, for scripts and tests.
    engine::Automation::SetSection("Missions", [] {
        // Read at each dump and not captured, so the section follows the pointer that OnDestroy
        // clears.
        DailyMissionPanel* p = instance;
        nlohmann::json j = MissionCalendar::instance ? MissionCalendar::instance->Dump() : nlohmann::json::object();
        if (!p) return j;
        j["shown"] = p->Shown();
        j["marker"] = p->haveGiftMission && p->haveGiftMission->activeSelf();
        j["prizePanel"] = p->GetGiftDailyMissionPanel && p->GetGiftDailyMissionPanel->activeSelf();
        j["points"] = p->progressRewardTxt ? p->progressRewardTxt->text : "";
        j["prizeButton"] = p->rewardBtn && p->rewardBtn->interactable;
        nlohmann::json rows = nlohmann::json::array();
        // A row is reported as claimable when its cover is off, which ShowRowControls does only
        // for state 1. The dump therefore tells what is on screen, not what is saved.
        for (const Row& r : p->rows)
            rows.push_back({{"text", r.contentMission ? r.contentMission->text : ""},
                            {"gold", r.contentGoldMission ? r.contentGoldMission->text : ""},
                            {"claimable", r.btnGetGiftMission && !r.btnGetGiftMission->gameObject()->activeSelf()}});
        j["rows"] = rows;
        nlohmann::json dimmed = nlohmann::json::array();
        for (GameObject* o : p->notDay) dimmed.push_back(o && o->activeSelf());
        j["notDay"] = dimmed;
        return j;
    });
}

void DailyMissionPanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    engine::Automation::RemoveSection("Missions");
}

MissionCalendar* DailyMissionPanel::Calendar() const { return MissionCalendar::instance; }

bool DailyMissionPanel::Shown() const { return dailyMissionPanel && dailyMissionPanel->activeInHierarchy(); }

// --- builder -------------------------------------------------------------------------------------

void DailyMissionPanel::Build(Transform* canvas) {
    // Build runs once; without a canvas it returns before setting built_, so a later call can
    // still succeed.
    if (built_ || !canvas) return;
    built_ = true;
    dailyMissionPanel = Panel(canvas, "missionPanel");
    Transform* card = Card(dailyMissionPanel->transform(), {1200, 650}, Color::Rgb(0x2f8f8f));
    Label(card, "titleTxt", "", 44, Anchor::Top, {0, -14}, {560, 60}, kGold)->bold = true;
    MenuButton(card, "backBtn", Anchor::TopRight, {-22, -16}, {170, 58}, kBlue, "-", 26)
        ->MarkCancel()
        ->onClick.AddListener([this] { PressedBackBtnDailyMissionPanel(); });

    // The week: seven tabs and the bar of days gone.
    for (int d = 0; d < 7; ++d) {
        std::string name = "dayTab" + std::to_string(d + 1);
        // Tab centres run from -480 to 480 in steps of 160, which leaves 12 between the 148-wide
        // tabs. LayOut spaces them again for the actual card width.
        engine::Button* tab = MenuButton(card, name, Anchor::Top, {(static_cast<float>(d) - 3) * 160, -78},
                                         {148, 52}, Color::Rgb(0x3a6f9a), "-", 24);
        tab->onClick.AddListener([this, d] { LoadDataMission(d); });
        dayTabs[static_cast<size_t>(d)] = tab;
        auto* dim = UIImage::Create(tab->transform(), "notDay", Anchor::Center, {0, 0}, {148, 52},
                                    Color::Rgb(0x000000, 0.45f));
        dim->cornerRadius = 15;
        // The dimming lets touches through to the tab beneath, so the missions of a day still to
        // come can be looked at.
        dim->raycastTarget = false;
        notDay[static_cast<size_t>(d)] = dim->gameObject();
        auto* dot = UIImage::Create(tab->transform(), "notiGiftMission", Anchor::TopRight, {6, 6}, {22, 22}, kRed);
        dot->shape = engine::ImageShape::Ellipse;
        dot->borderWidth = 2;
        dot->borderColor = {1, 1, 1, 1};
        dot->raycastTarget = false;
        notiGiftMission[static_cast<size_t>(d)] = dot->gameObject();
    }
    auto* dayBar = UIImage::Create(card, "progressDayBack", Anchor::Top, {0, -138}, {1110, 10},
                                   Color::Rgb(0x000000, 0.4f));
    dayBar->cornerRadius = 5;
    dayBar->raycastTarget = false;
    progressDay = UIImage::Create(dayBar->transform(), "progressDay", Anchor::Center, {0, 0}, {1106, 6}, kGold);
    progressDay->cornerRadius = 3;
    progressDay->raycastTarget = false;
    progressDay->SetFill(engine::FillMethod::Horizontal, 0);

    // The six missions of the shown day.
    for (int i = 0; i < 6; ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        // Rows are 70 high at steps of 78, so the sixth starts at -550 and ends at -620, inside
        // the card's 650.
        auto* back = UIImage::Create(card, "row" + std::to_string(i), Anchor::TopLeft,
                                     {24, -160 - static_cast<float>(i) * 78}, {860, 70}, kStrip);
        back->cornerRadius = 18;
        back->raycastTarget = false;
        Transform* row = back->transform();
        r.root = back->gameObject();
        r.lockMission = StatusIcon(row, "lockMission", false)->gameObject();
        r.unLockMission = StatusIcon(row, "unLockMission", true)->gameObject();
        r.contentMission = Label(row, "contentMission", "", 22, Anchor::Left, {64, 0}, {520, 62});
        r.contentMission->alignment = engine::TextAnchor::MiddleLeft;
        MakeIcon(row, "coin", Icon::Coin, Anchor::Right, {-270, 0}, {34, 34});
        r.contentGoldMission = Label(row, "contentGoldMission", "", 24, Anchor::Right, {-168, 0}, {96, 50}, kGold);
        r.contentGoldMission->alignment = engine::TextAnchor::MiddleLeft;
        r.claim = MenuButton(row, "claimBtn", Anchor::Right, {-10, 0}, {150, 54}, kGreen, "-", 24);
        // Only the row number is bound here. The day comes from curMissionDay at the time of the
        // press, so whoever fills the rows must set that as well.
        r.claim->onClick.AddListener([this, i] { PressedGetGoldMission(i); });
        r.btnGetGiftMission = UIImage::Create(row, "btnGetGiftMission", Anchor::Right, {-10, 0}, {150, 54},
                                              Color::Rgb(0x4a5563));
        r.btnGetGiftMission->cornerRadius = 16;
        // The cover takes the touches meant for the control under it.
        r.coverTxt = Label(r.btnGetGiftMission->transform(), "Text", "", 22, Anchor::Center, {0, 0}, {140, 48},
                           Color::Rgb(0xd0d6dd));
    }

    // The week's points and the prize chest.
    Label(card, "weekTitleTxt", "", 28, Anchor::TopRight, {-22, -150}, {270, 44})->bold = true;
    rewardBtn = MenuButton(card, "rewardBtn", Anchor::TopRight, {-82, -204}, {150, 150}, Color::Rgb(0xc8503a), "");
    rewardBtn->GetComponent<UIImage>()->cornerRadius = 30;
    MakeIcon(rewardBtn->transform(), "chest", Icon::Gift, Anchor::Center, {0, 0}, {110, 110});
    rewardBtn->onClick.AddListener([this] { PressedRewardButton(); });
    // Holding the chest shows what the prize contains; the click listener above is separate and
    // opens the prize panel when it is ready.
    rewardBtn->onPointerDown.AddListener([this](const engine::PointerEventData&) { OnPointerDownGiftMission7Day(); });
    rewardBtn->onPointerUp.AddListener([this](const engine::PointerEventData&) { OnPointerUpGiftMission7Day(); });
    auto* rewardBar = UIImage::Create(card, "progressRewardBack", Anchor::TopRight, {-22, -372}, {270, 22},
                                      Color::Rgb(0x000000, 0.45f));
    rewardBar->cornerRadius = 11;
    rewardBar->raycastTarget = false;
    progressReward = UIImage::Create(rewardBar->transform(), "progressReward", Anchor::Center, {0, 0}, {264, 16}, kGold);
    progressReward->cornerRadius = 8;
    progressReward->raycastTarget = false;
    progressReward->SetFill(engine::FillMethod::Horizontal, 0);
    progressRewardTxt = Label(card, "progressRewardTxt", "0/1000", 30, Anchor::TopRight, {-22, -400}, {270, 44}, kGold);
    progressRewardTxt->bold = true;
    Label(card, "prizeHintTxt", "", 22, Anchor::TopRight, {-22, -450}, {270, 150});
    // What the prize holds, while the chest is held.
    auto* info = UIImage::Create(card, "infoGiftCompleteMission", Anchor::TopRight, {-310, -160}, {420, 200}, kCard);
    info->cornerRadius = 20;
    info->borderWidth = 3;
    info->borderColor = kGold;
    info->raycastTarget = false;
    Label(info->transform(), "Text", "", 22, Anchor::Center, {0, 0}, {390, 180});
    infoGiftCompleteMission = info->gameObject();
    infoGiftCompleteMission->SetActive(false);
    // A 4:3 window's canvas is narrower than the card: the rows and tabs narrow with it, the
    // texts keep their size.
    CanvasShapeLayout::On(*dailyMissionPanel, [this](Vec2 canvas) {
        // The card keeps 12 free on each side, so a canvas 1024 wide gives a card of 1000. The
        // tall form needs both a narrowed card and 980 of height, as that card is 960 high.
        LayOut(std::min(1200.0f, canvas.x - 24), canvas.x < 1224 && canvas.y >= 980);
    });
    dailyMissionPanel->SetActive(false);

    // The prize panel.
    GetGiftDailyMissionPanel = Panel(canvas, "GetGiftDailyMissionPanel");
    Transform* prize = Card(GetGiftDailyMissionPanel->transform(), {640, 460}, kGold);
    Label(prize, "titleTxt", "", 42, Anchor::Top, {0, -24}, {580, 60}, kGold)->bold = true;
    MakeIcon(prize, "chest", Icon::Gift, Anchor::Center, {0, 60}, {140, 140});
    Label(prize, "contentTxt", "", 24, Anchor::Center, {0, -70}, {580, 100});
    MenuButton(prize, "claimBtn", Anchor::Bottom, {0, 28}, {260, 72}, kGreen, "-", 30)
        ->MarkDefault()
        ->onClick.AddListener([this] { PressedClaimGiftDailyMission(); });
    GetGiftDailyMissionPanel->SetActive(false);
    CloseWhenMatchStarts(GetGiftDailyMissionPanel);
}

// Moves and resizes the widgets of Build for a given card width. At 1200 the row width is 1200 -
// 24 - (270 + 46) = 860, as Build sets it. A widget added to Build needs a line here if it is to
// follow the width.
void DailyMissionPanel::LayOut(float width, bool tall) {
    Transform* card = dailyMissionPanel ? dailyMissionPanel->transform()->Find("card") : nullptr;
    if (!card) return;
    // An empty path means the card itself, which is resized but not moved. A path that is not
    // found is skipped silently, so renaming a widget in Build leaves it at its first size and
    // place.
    auto place = [card](const std::string& path, Vec2 pos, Vec2 size) {
        Transform* t = path.empty() ? card : card->Find(path);
        if (!t) return;
        auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
        if (!path.empty()) rt->SetAnchoredPosition(pos);
        rt->SetSize(size);
    };
    const bool wide = width >= 1200;
    const float col = wide ? 270 : 230, claimW = wide ? 150 : 124;
    // A tall window puts the points under the rows, which then take the card's whole width.
    const float rowW = tall ? width - 48 : width - 24 - (col + 46);
    // In the tall form the rows end at 620, the points begin at 650 and their total ends at 944,
    // which fits the height of 960.
    place("", {}, {width, tall ? 960.0f : 650.0f});
    // Seven equal steps with 30 left over at each side: a width of 1000 gives steps of about 134
    // and tabs of about 122.
    const float step = (width - 60) / 7;
    for (int d = 0; d < 7; ++d) {
        std::string tab = "dayTab" + std::to_string(d + 1);
        place(tab, {(static_cast<float>(d) - 3) * step, -78}, {step - 12, 52});
        place(tab + "/notDay", {0, 0}, {step - 12, 52});
    }
    place("progressDayBack", {0, -138}, {width - 90, 10});
    place("progressDayBack/progressDay", {0, 0}, {width - 94, 6});
    for (int i = 0; i < 6; ++i) {
        std::string row = "row" + std::to_string(i);
        place(row, {24, -160 - static_cast<float>(i) * 78}, {rowW, 70});
        // The text gets what the controls leave. In a row of 860 that is 860 - 64 - (150 + 144) =
        // 502, which ends 8 before the coin.
        place(row + "/contentMission", {64, 0}, {rowW - 64 - (claimW + 144), 62});
        place(row + "/coin", {-(claimW + 102), 0}, {34, 34});
        place(row + "/contentGoldMission", {-(claimW + 18), 0}, {80, 50});
        place(row + "/claimBtn", {-10, 0}, {claimW, 54});
        place(row + "/btnGetGiftMission", {-10, 0}, {claimW, 54});
        place(row + "/btnGetGiftMission/Text", {0, 0}, {claimW - 10, 48});
    }
    // The points' column: at the right, or under the rows in the middle.
    const float right = tall ? (width - col) / 2 : 22, top = tall ? -650 : -150;
    place("weekTitleTxt", {-right, top}, {col, 44});
    // Centres the 150-wide chest in the points' column: with a margin of 22 and a column of 270,
    // the offset is 22 + 135 - 75 = 82.
    place("rewardBtn", {-(right + col / 2 - 75), top - 54}, {150, 150});
    place("progressRewardBack", {-right, top - 222}, {col, 22});
    place("progressRewardBack/progressReward", {0, 0}, {col - 6, 16});
    place("progressRewardTxt", {-right, top - 250}, {col, 44});
    if (tall) {
        // In the tall form the hint stands left of the points and takes the space there: a width
        // of 1000 gives 500 - 115 - 60 = 325. The lower limit of 160 keeps it from shrinking away.
        place("prizeHintTxt", {-(right + col + 20), top - 60}, {std::max(160.0f, width / 2 - col / 2 - 60), 180});
        place("infoGiftCompleteMission", {-(width - 440) / 2, -240}, {420, 200});
    } else {
        place("prizeHintTxt", {-right, top - 300}, {col, 150});
        place("infoGiftCompleteMission", {-(col + 40), -160}, {420, 200});
    }
}

// Writes the words into widgets found by path. The object names in Build are therefore part of the
// contract: a renamed widget is passed over and simply keeps its old text.
void DailyMissionPanel::SetTexts() {
    if (!dailyMissionPanel) return;
    auto set = [](GameObject* root, const char* path, const std::string& s) {
        if (Transform* t = root ? root->transform()->Find(path) : nullptr)
            if (auto* txt = t->gameObject()->GetComponent<engine::UIText>()) txt->text = s;
    };
    set(dailyMissionPanel, "card/titleTxt", Extra("missions"));
    set(dailyMissionPanel, "card/backBtn/Text", Extra("close"));
    set(dailyMissionPanel, "card/weekTitleTxt", Extra("missionWeekPoints"));
    set(dailyMissionPanel, "card/prizeHintTxt", Extra("missionPrizeHint"));
    set(dailyMissionPanel, "card/infoGiftCompleteMission/Text", Extra("missionPrizeContents"));
    for (int d = 0; d < 7; ++d)
        set(dailyMissionPanel, ("card/dayTab" + std::to_string(d + 1) + "/Text").c_str(),
            Format(Extra("missionDay"), std::to_string(d + 1)));
    for (Row& r : rows)
        if (engine::UIText* t = LabelOf(r.claim)) t->text = Extra("missionClaim");
    set(GetGiftDailyMissionPanel, "card/titleTxt", Extra("missionPrizeTitle"));
    set(GetGiftDailyMissionPanel, "card/contentTxt", Extra("missionPrizeContents"));
    set(GetGiftDailyMissionPanel, "card/claimBtn/Text", Extra("missionClaim"));
    // The mission rows are worded by the calendar for a given language, so a visible panel loads
    // its day again. curMissionDay keeps the player on the same tab.
    if (Shown() && Calendar()) LoadDataMission(Calendar()->curMissionDay);
}

// --- opening, closing, the day tabs --------------------------------------------------------------

void DailyMissionPanel::PressedBtnMissionMainPanel() {
    if (!dailyMissionPanel || !Calendar()) return;
    Show(dailyMissionPanel, true);
    dailyMissionPanel->transform()->SetAsLastSibling();
    if (auto* fit = dailyMissionPanel->GetComponent<CanvasShapeLayout>()) fit->Apply();
    // The points come straight from the calendar here, so a panel reopened during a count-up shows
    // the final total at once.
    LoadScoreReward();
    // Opening starts on today's tab and through the method that evaluates today's missions. The
    // tabs only read saved states, so without this step they would miss progress made since.
    LoadDataMissionCurDay(Calendar()->TodayIndex());
    ZQ::Sdk::showInter(BannerAfterInter());
}

void DailyMissionPanel::PressedBackBtnDailyMissionPanel() {
    Show(dailyMissionPanel, false);
    // Hiding the parent does not clear this child's own active flag; left on, the prize info would
    // be showing at the next opening.
    Show(infoGiftCompleteMission, false);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
    if (onClosed) onClosed();
}

// State 0 is open: padlock and covered button. State 1 is done: tick, no cover, and the claim can
// be pressed. State 2 is claimed: tick, and the cover reads as claimed. States 0 and 1 share the
// claim wording.
void DailyMissionPanel::ShowRowControls(int row, int state) {
    Row& r = rows[static_cast<size_t>(row)];
    Show(r.btnGetGiftMission ? r.btnGetGiftMission->gameObject() : nullptr, state != 1);
    Show(r.lockMission, state == 0);
    Show(r.unLockMission, state != 0);
    if (r.coverTxt) r.coverTxt->text = Extra(state == 2 ? "missionClaimed" : "missionClaim");
    if (r.claim) r.claim->interactable = state == 1;
}

void DailyMissionPanel::ShowDayTabs(int shownDay) {
    MissionCalendar* cal = Calendar();
    // Counted from 1, so today's index 2 gives 3 and the tabs 3 to 6 are dimmed. Without a
    // calendar the week is shown as on its first day.
    const int todayNumber = cal ? cal->TodayIndex() + 1 : 1;
    for (int d = 0; d < 7; ++d) {
        // Days after today are dimmed; the shown day's tab stands out.
        Show(notDay[static_cast<size_t>(d)], d >= todayNumber);
        if (auto* img = dayTabs[static_cast<size_t>(d)] ? dayTabs[static_cast<size_t>(d)]->GetComponent<UIImage>() : nullptr)
            img->color = d == shownDay ? Color::Rgb(0xf0a030) : Color::Rgb(0x3a6f9a);
        RefreshNoti(d);
    }
    // Six gaps lie between seven tabs: the bar is empty on the first day, 2/6 full on the third
    // and full on the seventh.
    if (progressDay) progressDay->fillAmount = static_cast<float>(todayNumber - 1) / 6.0f;
}

// The dot is on while the day has a finished mission not yet claimed. Both a tab change and a
// claim come through here; without a calendar the dot stays as it was.
void DailyMissionPanel::RefreshNoti(int day) {
    if (MissionCalendar* cal = Calendar()) Show(notiGiftMission[static_cast<size_t>(day)], cal->HasDoneUnclaimed(day));
}

void DailyMissionPanel::LoadDataMissionCurDay(int day) {
    MissionCalendar* cal = Calendar();
    if (!cal) return;
    // PressedGetGoldMission claims for this day, so it must match the rows being filled.
    cal->curMissionDay = day;
    // One evaluation serves all rows, so texts and controls agree. The loop reads entries 0 to 5
    // and needs all six to be there.
    std::vector<int> states = cal->EvaluateToday(true);
    const int language = GameController::instance ? GameController::instance->language : 0;
    for (int i = 0; i < 6; ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        if (r.contentGoldMission) r.contentGoldMission->text = std::to_string(cal->MissionOf(day, i).gold);
        if (r.contentMission) r.contentMission->text = cal->RowText(day, i, language, states, true);
        ShowRowControls(i, states[static_cast<size_t>(i)]);
    }
    ShowDayTabs(day);
}

void DailyMissionPanel::LoadDataMission(int day) {
    MissionCalendar* cal = Calendar();
    // A day outside 0 to 6 is refused before curMissionDay changes, so the rows on show and the
    // day a claim would use stay in step.
    if (!cal || day < 0 || day > 6) return;
    cal->curMissionDay = day;
    const bool today = day == cal->TodayIndex();
    // Today's tab adds the progress but stores nothing (opening the panel stored today's states);
    // every tab's controls follow the saved states, which are what a claim checks.
    std::vector<int> states = cal->States(day);
    const int language = GameController::instance ? GameController::instance->language : 0;
    for (int i = 0; i < 6; ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        if (r.contentGoldMission) r.contentGoldMission->text = std::to_string(cal->MissionOf(day, i).gold);
        if (r.contentMission) r.contentMission->text = cal->RowText(day, i, language, states, today, true);
        ShowRowControls(i, states[static_cast<size_t>(i)]);
    }
    ShowDayTabs(day);
}

// --- claims --------------------------------------------------------------------------------------

void DailyMissionPanel::PressedGetGoldMission(int mission) {
    MissionCalendar* cal = Calendar();
    int gold = 0, score = 0;
    // The claim and its gold are saved in this frame: the award panel only shows it.
    if (!cal || !cal->Claim(cal->curMissionDay, mission, gold, score)) return;
    // Covers the button at once, without loading the whole day again; only this row's text, the
    // day's dot and the points need to follow.
    ShowRowControls(mission, 2);
    const int language = GameController::instance ? GameController::instance->language : 0;
    const bool today = cal->curMissionDay == cal->TodayIndex();
    if (rows[static_cast<size_t>(mission)].contentMission)
        rows[static_cast<size_t>(mission)].contentMission->text =
            cal->RowText(cal->curMissionDay, mission, language, cal->States(cal->curMissionDay), today, !today);
    int prev = cal->curScoreReward;
    // The calendar's total is the upper limit: from 50, a mission worth 25 gives 75, unless the
    // calendar counts less. The new value is stored before the animation, so a quick second claim
    // starts from 75.
    cal->curScoreReward = std::min(prev + score, cal->ScoreTotal());
    // Two count-ups at once would write different numbers to the same text and bar, so the earlier
    // one is stopped and the new one takes over from its target.
    if (animSeq_) StopSequence(animSeq_);
    animSeq_ = StartSequence(SetAnimProgressReward(cal->curScoreReward, prev));
    if (GoldChange::instance) GoldChange::instance->ShowSavedGoldAward(gold);
    RefreshNoti(cal->curMissionDay);
    // Lets the owner of the home screen update itself, since this claim may have changed what it
    // shows.
    if (onHomeRefresh) onHomeRefresh();
}

// --- the week's points and prize -----------------------------------------------------------------

void DailyMissionPanel::LoadScoreReward() {
    MissionCalendar* cal = Calendar();
    if (!cal) return;
    // A count-up still waiting or running would later put its older numbers over the total set
    // here.
    if (animSeq_) StopSequence(animSeq_);
    animSeq_ = 0;
    int total = cal->ScoreTotal();
    cal->curScoreReward = total;
    if (progressRewardTxt) progressRewardTxt->text = Points(total);
    if (progressReward) progressReward->fillAmount = Fill(total);
    SetRewardButton(total);
}

// Sets the chest's colour, whether it can be pressed, and its sway from one condition: enough
// points and a prize not yet taken. Without a calendar it is locked.
void DailyMissionPanel::SetRewardButton(int total) {
    if (!rewardBtn) return;
    MissionCalendar* cal = Calendar();
    const bool ready = cal && !cal->PrizeTaken() && total >= kWeekPrizeScore;
    auto* img = rewardBtn->GetComponent<UIImage>();
    // Works on a copy, so halving the opacity does not change lockGift itself.
    Color locked = lockGift;
    locked.a = 0.5f;
    if (img) img->color = ready ? Color::Rgb(0xc8503a) : locked;
    rewardBtn->interactable = ready;
    // The chest sways while its prize waits ("in-time"), and stands still otherwise ("idle").
    Transform* chest = rewardBtn->transform()->Find("chest");
    if (!chest) return;
    // The sway loops without end, so each call must remove the previous one first or they would
    // pile up. The scale is then reset, because the old sway may have stopped between 1 and 1.12.
    engine::KillTweens(chest);
    chest->SetLocalScale({1, 1, 1});
    if (ready) engine::TweenScale(chest, 1.12f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

// Counts the text and the bar from prev to cur in ten steps of 0.02 seconds, after a wait of two
// seconds. The values are already saved, so stopping it midway loses nothing but the display.
engine::Sequence DailyMissionPanel::SetAnimProgressReward(int cur, int prev) {
    co_await engine::Wait(2.0f);
    // Puts the starting values back after the wait, in case an earlier count-up was stopped
    // halfway and left others on screen.
    if (progressReward) progressReward->fillAmount = Fill(prev);
    if (progressRewardTxt) progressRewardTxt->text = Points(prev);
    int n = prev;
    // Whole-number division: from 50 to 75 the step is 2, and a gain below 10 gives 0, so the text
    // stands still until the final total is written.
    const int step = (cur - prev) / 10;
    for (int i = 0; i < 10; ++i) {
        co_await engine::Wait(0.02f);
        n = std::min(n + step, cur);
        if (progressRewardTxt) progressRewardTxt->text = Points(n);
        // Multiplying before dividing keeps the bar closer than the text: from 50 to 75 it passes
        // 52, 55 and 57 and reaches 75 on the tenth step.
        if (progressReward) progressReward->fillAmount = Fill(prev + (cur - prev) * (i + 1) / 10);
    }
    // Steps that do not divide by ten still end on the new total (50 -> 75 ends on 75, not 70).
    if (progressRewardTxt) progressRewardTxt->text = Points(cur);
    if (progressReward) progressReward->fillAmount = Fill(cur);
    // Only now can the chest unlock, so a claim that completes the goal opens it when the bar gets
    // there and not before.
    SetRewardButton(cur);
    // Marks that nothing is running, so the next claim or load does not try to stop a finished
    // sequence.
    animSeq_ = 0;
}

void DailyMissionPanel::PressedRewardButton() {
    MissionCalendar* cal = Calendar();
    // Asks the calendar again and does not rely on how the button looks, as that was set at an
    // earlier moment.
    if (!cal || !cal->PrizeReady() || !GetGiftDailyMissionPanel) return;
    // A click on the chest begins with a press that shows the info, so it is closed here and does
    // not come back with the missions.
    Show(infoGiftCompleteMission, false);
    Show(GetGiftDailyMissionPanel, true);
    GetGiftDailyMissionPanel->transform()->SetAsLastSibling();
    if (Transform* box = GetGiftDailyMissionPanel->transform()->Find("card")) {
        // The box starts at 0.7 of its size and grows to 1, going slightly past it because of the
        // OutBack easing.
        box->SetLocalScale({0.7f, 0.7f, 1});
        engine::TweenScale(box, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
    // The missions are only hidden; PressedClaimGiftDailyMission brings them back once the prize
    // is claimed.
    Show(dailyMissionPanel, false);
}

void DailyMissionPanel::PressedClaimGiftDailyMission() {
    MissionCalendar* cal = Calendar();
    // After a claim the panel is hidden, so a repeated press ends here before it reaches the
    // calendar.
    if (!cal || !GetGiftDailyMissionPanel || !GetGiftDailyMissionPanel->activeSelf()) return;
    // If the calendar refuses, the prize panel stays open and nothing on screen changes.
    if (!cal->ClaimPrize()) return;
    Show(GetGiftDailyMissionPanel, false);
    // Back to the missions, the prize greyed, under the new bow's panel.
    Show(dailyMissionPanel, true);
    LoadScoreReward();
    // curMissionDay was not touched while the prize was open, so the player returns to the same
    // tab.
    LoadDataMission(cal->curMissionDay);
    if (MatchUi* ui = MatchUi::instance)
        if (ui->getNewWeaponPanel) ui->getNewWeaponPanel->transform()->SetAsLastSibling();
}

void DailyMissionPanel::OnPointerDownGiftMission7Day() { Show(infoGiftCompleteMission, true); }
void DailyMissionPanel::OnPointerUpGiftMission7Day() { Show(infoGiftCompleteMission, false); }

// The home screen's marker follows the calendar alone, so this can be called whether or not the
// mission panel is open.
void DailyMissionPanel::UpdateMissionIconOnHome() {
    if (MissionCalendar* cal = Calendar()) Show(haveGiftMission, cal->HomeMarker());
}

} // namespace game
