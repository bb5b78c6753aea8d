// MatchUi's two-player group: the main panel's two-player button, the in-match display (a score
// near each archer, the clock, the keys line, the back button) and the result panel.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/content/FighterTemplate.h"
#include "game/match/Manager.h"
#include "game/match/Mode2PlayerController.h"
#include "game/match/PanelParts.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MoveMobile.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/match/MatchUi.h"
#include "game/services/BridgeController.h"
#include "game/services/Sdk.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;
using panel::PlayOther;
using panel::SetBackgroundPlayer;
using panel::Show;

namespace {


engine::UIText* Label(Transform* parent, const char* name, const std::string& text, float size, Anchor a,
                      engine::Vec2 pos, engine::Vec2 box, Color c = {1, 1, 1, 1}) {
    engine::UIText* t = engine::UIText::Create(parent, name, text, size, a, pos, box, c);
    t->outline = 2;
    return t;
}

// Half the height as corner radius gives fully round ends. It takes no raycasts, so a drag that
// begins on it is not caught by the backing.
engine::UIImage* Backing(Transform* parent, const char* name, Anchor a, engine::Vec2 pos, engine::Vec2 size) {
    auto* img = engine::UIImage::Create(parent, name, a, pos, size, Color::Rgb(0x1b1f27, 0.6f));
    img->cornerRadius = size.y / 2;
    img->raycastTarget = false;
    return img;
}

// The number is added as a single character, so n must be from 0 to 9.
std::string PlayerName(const std::string& word, int n) {
    std::string s = word;
    s += ' ';
    s += static_cast<char>('0' + n);
    return s;
}

// Which keys draw and aim for each archer, the left one first: the left hand's keys play the
// archer on the left whichever player stands there. Its parts are apart by kKeysGap on one line.
constexpr const char* kKeysGap = "     ";
// Joins three parts with kKeysGap: left-hand keys, right-hand keys and the drag note in brackets.
// With player 1 on the right, the left-hand part names player 2. LayKeysLine later splits the text
// at the same gap, so no part may contain it.
std::string KeysLine(const std::string& playerWord, bool player1OnLeft) {
    auto line = [&](const char* key, int player) {
        std::string t = LanguageManager::ExtraText(key);
        // Only the first {0} is filled in; a text without one is used as it is.
        if (size_t at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, PlayerName(playerWord, player));
        return t;
    };
    return line("keysLeftHand", player1OnLeft ? 1 : 2) + kKeysGap + line("keysRightHand", player1OnLeft ? 2 : 1) +
           kKeysGap + "(" + LanguageManager::ExtraText("dragYourHalf") + ")";
}

// The key line across the canvas's width: on one line when it fits, else the drag note on a line of
// its own, else a line for each part; its backing grows with it.
void LayKeysLine(engine::UIText* keys, engine::RectTransform* back, float canvasWidth) {
    constexpr float kMargin = 20, kLine = 30, kPad = 10;
    std::vector<std::string> parts;
    const std::string& text = keys->text;
    // Splits at line breaks as well as gaps, because the text may be this function's own earlier
    // output. That lets the same line be laid out again for another canvas width without being
    // rebuilt.
    for (size_t from = 0;;) {
        size_t at = text.find_first_of('\n', from);
        size_t gap = text.find(kKeysGap, from);
        // npos is the largest size_t, so min picks the nearer separator, and gives npos only when
        // neither is left; the rest of the text is then the last part.
        size_t end = std::min(at, gap);
        parts.push_back(text.substr(from, end - from));
        if (end == std::string::npos) break;
        // Steps over one character for a line break or the whole gap otherwise, then drops spaces
        // so that no part starts with them.
        from = end + (end == at ? 1 : std::string(kKeysGap).size());
        while (from < text.size() && text[from] == ' ') ++from;
    }
    const float width = canvasWidth - 2 * kMargin;
    auto rect = keys->GetComponent<engine::RectTransform>();
    rect->SetSizeDelta({width, kLine + kPad});
    // Measures by writing the candidate into the widget itself, so keys->text holds the last line
    // tried until the joined result is set below. On a 1280 canvas the width is 1240 and a line
    // may take up to 1220.
    auto fits = [&](const std::string& line) {
        keys->text = line;
        return keys->preferredWidth() <= width - 2 * kPad;
    };
    std::vector<std::string> lines;
    std::string all;
    for (const std::string& p : parts) all += (all.empty() ? "" : kKeysGap) + p;
    if (fits(all)) {
        lines = {all};
    } else {
        std::string players;
        // Joins all parts but the last, which is the drag note. Writing i + 1 < size() avoids the
        // wrap that size() - 1 would give on an empty list.
        for (size_t i = 0; i + 1 < parts.size(); ++i) players += (players.empty() ? "" : kKeysGap) + parts[i];
        // A lone part that does not fit goes to the other branch and is left to wrap.
        if (parts.size() > 1 && fits(players))
            lines = {players, parts.back()};
        else
            lines = parts;
    }
    std::string joined;
    for (const std::string& l : lines) joined += (joined.empty() ? "" : "\n") + l;
    keys->text = joined;
    rect->SetSizeDelta({width, 1000}); // a long part may wrap on its own: measure it
    // Takes the larger of 30 units a line and the measured height, so a wrapped part still gets
    // room: two lines need at least 60, plus 10 of padding.
    const float height = std::max(kLine * static_cast<float>(lines.size()), keys->preferredHeight()) + kPad;
    rect->SetSizeDelta({width, height});
    if (back) {
        back->SetSizeDelta({width, height});
        // The radius stops growing at 20, so a backing of several lines keeps modest corners
        // instead of turning into a large oval.
        if (auto* img = back->GetComponent<engine::UIImage>()) img->cornerRadius = std::min(height, 40.0f) / 2;
    }
}

} // namespace

// Id 2 takes its hue from the manager's player2Skin, any other id from the player prefab's body.
// Without a manager, or for player 1 without a prefab, the fixed dark blue below is used.
Color MatchUi::PlayerColor(int id) {
    // The archers' bodies are dark; their texts sit on dark backings: the same hue, lighter.
    Color body = Color::Rgb(0x2f3b52);
    if (Manager* m = Manager::instance) {
        if (id == 2)
            body = m->player2Skin;
        else if (m->playerPrefab)
            body = m->playerPrefab->body;
    }
    // Keep the hue, make it bright and clear: value 1, saturation 0.55.
    float mx = std::max({body.r, body.g, body.b}), mn = std::min({body.r, body.g, body.b});
    // A grey has no hue, and the division below would be by zero, so it gets a plain light grey.
    if (mx <= mn) return Color{0.9f, 0.9f, 0.9f, 1};
    // Stretches the channels so that the strongest becomes 1 and the weakest 0.45. The fallback
    // 47, 59, 82 gives red 1 - 0.55 * 35/35 = 0.45, green 1 - 0.55 * 23/35 = about 0.64 and blue
    // 1.
    auto channel = [&](float v) { return 1.0f - 0.55f * (mx - v) / (mx - mn); };
    return Color{channel(body.r), channel(body.g), channel(body.b), 1};
}

// --- builders ------------------------------------------------------------------------------------

void MatchUi::BuildMode2PlayerPanels(Transform* menuPanel) {
    engine::World& w = *world();

    // The menu panel may be null; then only the button is left out and both panels are still
    // built.
    if (menuPanel) {
        engine::Button::Create(menuPanel, "mode2PlayerBtn", Anchor::Center, {0, -240}, {320, 80},
                               Color::Rgb(0x3a86c8), "2 PLAYERS", 36)
            ->onClick.AddListener([this] { PressedMode2PlayerBtnMainPanel(); });
    }

    mode2PlayerPanel = w.CreateObject("mode2PlayerPanel", transform());
    mode2PlayerPanel->AddComponent<engine::RectTransform>()->Stretch();
    mode2PlayerPanel->AddComponent<Mode2PlayerController>();
    Transform* p = mode2PlayerPanel->transform();

    Backing(p, "timeBack", Anchor::Top, {0, -18}, {200, 76});
    timeMode2PlayerTxt = Label(p, "timeTxt", "01 00", 54, Anchor::Top, {0, -18}, {200, 76});
    timeMode2PlayerTxt->bold = true;

    // A score at the top above each archer, with the name of its player.
    auto score = [&](const char* name, float x) {
        // Created before the text so that it lies beneath it; the layout below finds it by the
        // score's name with "Back" added.
        auto* back = Backing(p, (std::string(name) + "Back").c_str(), Anchor::Top, {x, -18}, {170, 112});
        back->cornerRadius = 24;
        engine::UIText* t = Label(p, name, "0", 60, Anchor::Top, {x, -46}, {170, 80});
        t->bold = true;
        // Has to stay the score text's first child: OnStartMode2Player looks there to write the
        // player's name.
        Label(t->transform(), "who", "", 24, Anchor::Top, {0, 26}, {170, 30});
        return t;
    };
    // The object names tell the side and the members tell the player. The objects keep their
    // sides; only the member pointers trade places.
    scorePlayer1TxtMode2Player = score("scorePlayerLeftTxt", -390);
    scorePlayer2TxtMode2Player = score("scorePlayerRightTxt", 390);
    // The live state is not loaded yet: the saved layout decides. Player 1 stands on the right in
    // the mirrored one, and its score text with it.
    if (PlayerPrefs::GetInt(GPV::control, 0) != 0) ConvertScoreTxtMode2PlayerFollowControl();

    // The size given here is just a start, as LayKeysLine sets both the text's and the backing's
    // size for the canvas.
    auto* keysBack = Backing(p, "keysBack", Anchor::Bottom, {0, 10}, {1180, 40});
    keysTxtMode2Player = Label(p, "keysTxt", "", 22, Anchor::Bottom, {0, 10}, {1180, 40});

    engine::Button* back = engine::Button::Create(p, "backBtn", Anchor::TopLeft, {20, -24}, {110, 56},
                                                  Color::Rgb(0x555f6d), "BACK", 26);
    back->onClick.AddListener([this] { PressedBackBtnMode2Player(); });

    // The scores stay above the archers' sides but inside the screen and clear of BACK; a canvas too
    // narrow for BACK, a score and the clock in one row puts the scores at the corners and BACK under
    // the left one.
    auto at = [p](const char* name) { return p->Find(name)->gameObject()->GetComponent<engine::RectTransform>(); };
    // Found by object name because the member pointers may already be swapped, and this layout
    // needs the left and right boxes whoever owns them.
    engine::RectTransform *left[] = {at("scorePlayerLeftTxt"), at("scorePlayerLeftTxtBack")},
                          *right[] = {at("scorePlayerRightTxt"), at("scorePlayerRightTxtBack")};
    engine::RectTransform* backRt = back->GetComponent<engine::RectTransform>();
    engine::RectTransform* keysBackRt = keysBack->GetComponent<engine::RectTransform>();
    CanvasShapeLayout::On(*mode2PlayerPanel, [this, left, right, backRt, keysBackRt](engine::Vec2 canvas) {
        constexpr float kEdge = 20, kGap = 20, kBox = 170, kClock = 200, kBack = 110;
        const float half = canvas.x / 2;
        // The row needs half - 100 - 20 - 170 >= 20 + 110 + 20, so half the canvas must be at
        // least 440: BACK stays in the row from a width of 880 up.
        const bool backInRow = half - kClock / 2 - kGap - kBox >= kEdge + kBack + kGap;
        // At width 1280 the limit is 640 - 150 - 85 = 405, so the scores keep their 390; at 1000
        // they move in to 265. A narrow canvas of 800 puts them at 295, with 20 left to the edge.
        float x = backInRow ? std::min(390.0f, half - (kEdge + kBack + kGap) - kBox / 2) : half - kEdge - kBox / 2;
        for (engine::RectTransform* r : left) r->SetAnchoredPositionX(-x);
        for (engine::RectTransform* r : right) r->SetAnchoredPositionX(x);
        // In the narrow layout BACK drops to 142 below the top, since the score's backing starts
        // at 18 and is 112 high, ending at 130.
        backRt->SetAnchoredPosition(backInRow ? engine::Vec2{kEdge, -24} : engine::Vec2{kEdge, -142});
        // Laid out on every pass, since how many lines the keys take depends on the canvas width.
        if (keysTxtMode2Player) LayKeysLine(keysTxtMode2Player, keysBackRt, canvas.x);
    });
    mode2PlayerPanel->SetActive(false);

    endgamePvPPanel = w.CreateObject("endgamePvPPanel", transform());
    endgamePvPPanel->AddComponent<engine::RectTransform>()->Stretch();
    Transform* e = endgamePvPPanel->transform();
    // The 1280 by 720 is only the creation size; Stretch makes the dimming follow the panel on any
    // canvas.
    engine::UIImage::Create(e, "dim", Anchor::Center, {0, 0}, {1280, 720}, Color::Rgb(0x000000, 0.45f))
        ->GetComponent<engine::RectTransform>()
        ->Stretch();
    auto* cardImg =
        engine::UIImage::Create(e, "card", Anchor::Center, {0, 0}, {700, 500}, Color::Rgb(0x243447));
    cardImg->cornerRadius = 28;
    cardImg->borderWidth = 4;
    cardImg->borderColor = Color::Rgb(0xf0a030);
    Transform* card = cardImg->transform();
    noticeEndgameModePvP =
        Label(card, "noticeTxt", "", 60, Anchor::Top, {0, -26}, {660, 84}, Color::Rgb(0xffd23f));
    noticeEndgameModePvP->bold = true;
    // Builds one player's half of the card and hands the two number texts back through the
    // reference parameters, which are the members OnEndGamePvP fills. Names and labels use the
    // words as they stand at build time.
    auto column = [&](int n, float x, Color c, engine::UIText*& scoreTxt, engine::UIText*& headTxt) {
        const std::string k = std::to_string(n);
        Label(card, ("player" + k + "EndPvP").c_str(), PlayerName(playerWord, n), 32, Anchor::Top, {x, -112},
              {300, 44}, c);
        Label(card, ("scoreLabel" + k).c_str(), scoreWord, 24, Anchor::Top, {x, -154}, {300, 32},
              Color::Rgb(0xc8d2dc));
        scoreTxt = Label(card, ("score" + k + "EndPvP").c_str(), "0", 72, Anchor::Top, {x, -180}, {300, 84}, c);
        scoreTxt->bold = true;
        Label(card, ("headShotLabel" + k).c_str(), headShotWord, 24, Anchor::Top, {x, -266}, {300, 32},
              Color::Rgb(0xc8d2dc));
        headTxt =
            Label(card, ("headShot" + k + "EndPvP").c_str(), "0", 36, Anchor::Top, {x, -298}, {300, 44}, c);
    };
    // The colours are also taken once, here. The manager has to exist by now for the two to
    // differ, because without it PlayerColor gives both ids the same fallback.
    column(1, -160, PlayerColor(1), score1EndPvP, headShot1EndPvP);
    column(2, 160, PlayerColor(2), score2EndPvP, headShot2EndPvP);
    // Returns the button so that the caller can still mark it as the default or the cancel one.
    auto button = [&](const char* name, const char* label, float x, Color c, std::function<void()> f) {
        engine::Button* b =
            engine::Button::Create(card, name, Anchor::Bottom, {x, 36}, {190, 78}, c, label, 30);
        b->onClick.AddListener(std::move(f));
        return b;
    };
    button("replayBtn", "REPLAY", -215, Color::Rgb(0xf0a030), [this] {
        PressedReplayBtnEndGamePvP();
    })->MarkDefault();
    button("homeBtn", "HOME", 0, Color::Rgb(0x3a86c8), [this] { PressedHomeBtnEndGamePvP(); })->MarkCancel();
    button("shareBtn", "SHARE", 215, Color::Rgb(0x5a9e4b), [this] { PressedShareBtnEndGamePvP(); });
    endgamePvPPanel->SetActive(false);
}

// --- the match -----------------------------------------------------------------------------------

void MatchUi::PressedMode2PlayerBtnMainPanel() {
    GameController* gc = GameController::instance;
    // A press while a match is running is ignored, so a second tap cannot start another one over
    // it.
    if (!gc || !Manager::instance || gc->stateGame == StateGame::RunningGame) return;
    // Kept as a callable so that the match can start from the ad's callback or directly; with no
    // BridgeController the button still works.
    auto start = [this] { EnterMatch(Mode::PvP); };
    if (BridgeController* b = BridgeController::instance)
        b->ShowIntersitialAd(false, start); // answers at once
    else
        start();
}

void MatchUi::OnStartMode2Player() {
    GameController* gc = GameController::instance;
    if (item) item->gameObject()->SetActive(false);
    ShowGoldPanel(false);
    Show(endgamePvPPanel, false);
    // Without a GameController the unmirrored layout is assumed.
    bool player1OnLeft = !gc || gc->control == 0;
    // Each score text stays with its archer, however the layout came to change.
    if (scorePlayer1TxtMode2Player && scorePlayer2TxtMode2Player) {
        auto x = [](engine::UIText* t) {
            return t->GetComponent<engine::RectTransform>()->anchoredPosition().x;
        };
        // Compares where the texts really stand with where the players should be, and swaps only
        // on a mismatch, so repeated calls do not flip them back. With player 1's text at -390 but
        // player 1 due on the right, the test is true and they swap. It must come before the loop,
        // which writes names and colours by player.
        if ((x(scorePlayer1TxtMode2Player) < x(scorePlayer2TxtMode2Player)) != player1OnLeft)
            ConvertScoreTxtMode2PlayerFollowControl();
    }
    for (bool first : {true, false}) {
        engine::UIText* t = first ? scorePlayer1TxtMode2Player : scorePlayer2TxtMode2Player;
        if (!t) continue;
        t->text = std::to_string(0);
        t->color = PlayerColor(first ? 1 : 2);
        if (t->transform()->childCount() > 0)
            if (auto* who = t->transform()->GetChild(0)->gameObject()->GetComponent<engine::UIText>())
                who->text = PlayerName(playerWord, first ? 1 : 2);
    }
    // Writes the line afresh for the current sides and words. Apply has to follow, because this
    // text is unbroken and may be too wide for the canvas.
    if (keysTxtMode2Player) keysTxtMode2Player->text = KeysLine(playerWord, player1OnLeft);
    if (auto* layout = mode2PlayerPanel ? mode2PlayerPanel->GetComponent<CanvasShapeLayout>() : nullptr)
        layout->Apply();
    // Shows the full time at once instead of leaving the last match's reading up until the clock's
    // first Update; one minute gives "01 00".
    if (Mode2PlayerController* clock = Mode2PlayerController::instance)
        SetTimeTxtMode2Player(Mode2PlayerController::ShownSeconds(clock->timeMode2Player, 0));
    // Lets the clock's Update run, but does not reset its elapsed time; that is done by the
    // clock's own OnStartMode2Player.
    if (gc) gc->isPlayMode2Player = true;
}

void MatchUi::SetTimeTxtMode2Player(int time) {
    if (timeMode2PlayerTxt) timeMode2PlayerTxt->text = Mode2PlayerController::TimeText(time);
}

void MatchUi::SetScoreTxtPlayer(bool isPlayer1) {
    GameController* gc = GameController::instance;
    engine::UIText* t = isPlayer1 ? scorePlayer1TxtMode2Player : scorePlayer2TxtMode2Player;
    if (gc && t) t->text = std::to_string(isPlayer1 ? gc->score1 : gc->score2);
}

void MatchUi::ConvertScoreTxtMode2PlayerFollowControl() {
    // Only the pointers trade places. The number, colour and name already on each text stay where
    // they are, so a caller in mid-match has to write them again for the new owners.
    std::swap(scorePlayer1TxtMode2Player, scorePlayer2TxtMode2Player);
}

void MatchUi::PressedBackBtnMode2Player() {
    // Lowered so that the clock does not count on or open the result of a match that was left.
    if (GameController* gc = GameController::instance) gc->isPlayMode2Player = false;
    ReturnToMenu();
    // Calls the manager's ending and not this class's own OnEndGamePvP, so leaving shows no result
    // panel and names no winner.
    if (Manager::instance) Manager::instance->OnEndGamePvP();
    OnHome();
}

// --- the result ----------------------------------------------------------------------------------

void MatchUi::OnEndGamePvP() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // Stays off while the result is up; the replay and home buttons turn it on again.
    SetBackgroundPlayer(false);
    if (Manager::instance) Manager::instance->OnEndGamePvP();
    if (gc->score1 > gc->score2 || gc->score2 > gc->score1) {
        // The spaces belong to the text: with the default words the notice reads "Player 1 Win".
        const char* who = gc->score1 > gc->score2 ? " 1 " : " 2 ";
        if (noticeEndgameModePvP) noticeEndgameModePvP->text = playerWord + who + winWord;
        PlayOther(&SoundBank::endGameWin);
    } else {
        if (noticeEndgameModePvP) noticeEndgameModePvP->text = drawWord;
        PlayOther(&SoundBank::endGameDraw);
    }
    if (score1EndPvP) score1EndPvP->text = std::to_string(gc->score1);
    if (headShot1EndPvP) headShot1EndPvP->text = std::to_string(gc->headShot1);
    if (score2EndPvP) score2EndPvP->text = std::to_string(gc->score2);
    if (headShot2EndPvP) headShot2EndPvP->text = std::to_string(gc->headShot2);
    Show(endgamePvPPanel, true);
    UpdateListOutfitUnlockeds();
    OnHome();
    ZQ::Sdk::hideBanner();
    ZQ::Sdk::showInter();
    // Built from the notice set above, so it has to come after it; a 3 to 2 match gives "Player 1
    // Win, 3 to 2".
    resultLine = (noticeEndgameModePvP ? noticeEndgameModePvP->text : std::string()) + ", " +
                 std::to_string(gc->score1) + " to " + std::to_string(gc->score2);
    engine::LogInfo("two players: " + resultLine);
}

void MatchUi::PressedShareBtnEndGamePvP() {
    // The share count is raised in the callback handed to ShareGame, not by the press itself;
    // without a BridgeController nothing is shared or counted.
    if (BridgeController* b = BridgeController::instance)
        b->ShareGame([] { AddToSavedCount(GPV::countShareGame, 1); });
}

void MatchUi::PressedReplayBtnEndGamePvP() {
    GameController* gc = GameController::instance;
    if (!gc || !Manager::instance) return;
    Show(endgamePvPPanel, false);
    // The clock set the state to EndGame, so it is put back to running before the manager starts
    // the new match. OnStartMode2Player then clears the scores on show and raises the clock's flag
    // again.
    gc->stateGame = StateGame::RunningGame;
    Manager::instance->OnStartGameMode2Player();
    OnStartMode2Player();
    SetBackgroundPlayer(true);
    // Undoes the end of the match, which hid the banner and showed the other ad.
    ZQ::Sdk::hideInter();
    ZQ::Sdk::showBanner();
}

void MatchUi::PressedHomeBtnEndGamePvP() {
    // Nothing waits for this ad, hence the null callback, unlike the menu's two-player button,
    // which starts the match from it.
    if (BridgeController* b = BridgeController::instance) b->ShowIntersitialAd(true, nullptr);
    Show(endgamePvPPanel, false);
    // The manager's ending and OnHome already ran when the result opened, so only the panels, the
    // background and the ads are left to put back.
    ReturnToMenu();
    SetBackgroundPlayer(true);
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

} // namespace game
