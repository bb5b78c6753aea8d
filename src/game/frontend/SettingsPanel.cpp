// UIManager's settings group: the settings panel and its switches, the language cycle, the social
// pages rewarded once, the rate request and the terms and privacy pages.
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/services/BridgeController.h"
#include "game/services/Sdk.h"
#include "game/state/GameController.h"
#include "game/state/GamePlayVariable.h"
#include "game/state/Limits.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/MenuWidgets.h"
#include "game/presentation/SoundAndAudioManager.h"
#include "game/frontend/UIManager.h"

namespace game {

using engine::Anchor;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Transform;
using GPV = GamePlayVariable;
using namespace menu;

namespace {

// Null is accepted, because the panel fields stay null until Build has run.
void Show(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

constexpr int kSocialReward = 100; // the mark on each button says "+100"

} // namespace

// --- builders ------------------------------------------------------------------------------------

void UIManager::BuildSettingPanel() {
    // May be null. The panel is built all the same, and only the handing over of labels at the end
    // is skipped.
    LanguageManager* lm = LanguageManager::instance;
    settingPanel = Panel(transform(), "settingPanel");
    Transform* card = Card(settingPanel->transform(), {800, 600});
    auto* title = Label(card, "settingTxt", "", 50, Anchor::Top, {0, -24}, {600, 70}, kGold);
    title->bold = true;
    engine::Button* back = MenuButton(card, "backBtn", Anchor::TopLeft, {20, -20}, {76, 76}, kGrey, "");
    MakeIcon(back->transform(), "icon", Icon::Back, Anchor::Center, {0, 0}, {44, 44});
    back->onClick.AddListener([this] { PressedBackBtnSettingPanel(); });
    back->MarkCancel();

    // Rows: a name on the left, its control on the right.
    auto rowName = [&](const char* name, float y) {
        auto* t = Label(card, name, "", 32, Anchor::Center, {-190, y}, {340, 56});
        t->alignment = engine::TextAnchor::MiddleLeft;
        return t;
    };
    // A switch: one button with an "on" face and an "off" face.
    auto toggle = [&](const char* name, float y, GameObject*(&faces)[2], engine::UIText*& onTxt,
                      engine::UIText*& offTxt, std::function<void()> press) {
        engine::Button* b = MenuButton(card, name, Anchor::Center, {190, y}, {220, 66}, kGrey, "");
        b->GetComponent<engine::UIImage>()->color = Color(1, 1, 1, 0.12f);
        // The stored handler outlives this method, so the callers below capture only this. The
        // helper lambda may capture locals by reference because it runs only while the panel is
        // being built.
        b->onClick.AddListener(std::move(press));
        for (int i = 0; i < 2; ++i) {
            // Both faces fill the whole button. Index 0 is the face for on and index 1 the face
            // for off; SetSoundSettingPanel and SetMusicSettingPanel rely on that order.
            auto* face = engine::UIImage::Create(b->transform(), i == 0 ? "on" : "off", Anchor::Center,
                                                 {0, 0}, {220, 66}, i == 0 ? kGreen : kGrey);
            face->cornerRadius = 20;
            // The face covers its button, so it must not take the pointer itself: the press
            // belongs to the button underneath.
            face->raycastTarget = false;
            engine::UIText* t = Label(face->transform(), "Text", "", 30, Anchor::Center, {0, 0}, {200, 56});
            t->bold = true;
            (i == 0 ? onTxt : offTxt) = t;
            faces[i] = face->gameObject();
        }
    };
    // Filled through the reference parameters of toggle, then passed to the language manager at
    // the end of the method.
    engine::UIText *onSound = nullptr, *offSound = nullptr, *onMusic = nullptr, *offMusic = nullptr;
    engine::UIText* soundName = rowName("soundTxt", 170);
    toggle("soundBtn", 170, soundSettingPanel, onSound, offSound, [this] { PressedSoundBtnSettingPanel(); });
    engine::UIText* musicName = rowName("musicTxt", 92);
    toggle("musicBtn", 92, musicSettingPanel, onMusic, offMusic, [this] { PressedMusicBtnSettingPanel(); });

    engine::UIText* controlName = rowName("controlTxt", 14);
    engine::Button* control =
        MenuButton(card, "controlBtn", Anchor::Center, {190, 14}, {220, 66}, kBlue, "-", 30);
    control->onClick.AddListener([this] { PressedControlBtnSettingPanel(); });
    // Kept in a field, unlike the row names, because its word depends on the saved control as well
    // as on the language. SetControlSettingPanel replaces the "-".
    controlTxtSettingPanel = LabelOf(control);

    engine::UIText* languageName = rowName("languageTxt", -64);
    engine::Button* left =
        MenuButton(card, "languageLeftBtn", Anchor::Center, {100, -64}, {60, 60}, kBlue, "");
    MakeIcon(left->transform(), "icon", Icon::Left, Anchor::Center, {0, 0}, {34, 34});
    // True steps back through the languages and false steps forward.
    left->onClick.AddListener([this] { PressedLanguageBtnSettingPanel(true); });
    engine::Button* right =
        MenuButton(card, "languageRightBtn", Anchor::Center, {280, -64}, {60, 60}, kBlue, "");
    MakeIcon(right->transform(), "icon", Icon::Right, Anchor::Center, {0, 0}, {34, 34});
    right->onClick.AddListener([this] { PressedLanguageBtnSettingPanel(false); });
    // The arrows' centres are 180 apart and each arrow is 60 wide, which leaves 120 between them
    // for this 110-wide label. A longer code or larger font has little room to spare.
    languageTxtSettingPanel =
        Label(card, "languageCodeTxt", "", 32, Anchor::Center, {190, -64}, {110, 56}, kGold);
    languageTxtSettingPanel->bold = true;

    // The social pages, each with its reward mark until visited; then the access tiers.
    auto social = [&](const char* name, float x, Color c, const char* label, engine::UIText*& txt,
                      GameObject*& mark, std::function<void()> press) {
        engine::Button* b = MenuButton(card, name, Anchor::Center, {x, -150}, {230, 70}, c, label, 28);
        b->onClick.AddListener(std::move(press));
        // txt and mark are references to the UIManager fields, so SetSocialText can later change
        // the wording and hide the mark once the page has been rewarded.
        txt = LabelOf(b);
        auto* m = engine::UIImage::Create(b->transform(), "rewardImg", Anchor::TopRight, {14, 16}, {96, 34},
                                          Color::Rgb(0x1b1f27, 0.9f));
        m->cornerRadius = 17;
        m->raycastTarget = false;
        MakeIcon(m->transform(), "coin", Icon::Coin, Anchor::Left, {4, 0}, {26, 26});
        // This text is fixed, while the amount paid comes from kSocialReward; change the two
        // together.
        Label(m->transform(), "amount", "+100", 20, Anchor::Right, {-6, 0}, {60, 30}, kGold)->bold = true;
        mark = m->gameObject();
    };
    social("fbBtn", -250, Color::Rgb(0x3b5998), "Facebook", fbTxtSettingPanel, fbImgSettingPanel,
           [this] { PressedFBBtnSettingPanel(); });
    social("insBtn", 0, Color::Rgb(0xc13584), "Instagram", insTxtSettingPanel, insImgSettingPanel,
           [this] { PressedInsBtnSettingPanel(); });
    engine::Button* vip = MenuButton(card, "vipAccessSettingBtn", Anchor::Center, {250, -150}, {230, 70},
                                     Color::Rgb(0x6a3fb0), "VIP", 28);
    vip->onClick.AddListener([this] { PressedVipAccessBtnSettingPanel(); });
    // Holds the button itself, not a panel.
    vipAccessSettingPanel = vip->gameObject();

    // Terms and privacy, quietly at the foot of the card.
    auto link = [&](const char* name, float x, std::function<void()> press) {
        engine::Button* b =
            MenuButton(card, name, Anchor::Bottom, {x, 22}, {220, 50}, Color(1, 1, 1, 0.1f), "-", 22);
        b->GetComponent<engine::UIImage>()->borderWidth = 0;
        b->onClick.AddListener(std::move(press));
        return LabelOf(b);
    };
    link("termsBtn", -130, [this] { PressedTermOfService(); });
    link("privacyBtn", 130, [this] { PressedPrivacyPolicy(); });
    settingPanel->SetActive(false);

    // These labels are handed over because this file never writes their text again. The control,
    // language and social labels stay in fields, since their wording also depends on saved values
    // that the Set methods below read.
    if (lm) {
        lm->setting = title;
        lm->sound = soundName;
        lm->music = musicName;
        lm->control = controlName;
        lm->language = languageName;
        lm->onSound = onSound;
        lm->offSound = offSound;
        lm->onMusic = onMusic;
        lm->offMusic = offMusic;
        lm->vipSetting = LabelOf(vip);
    }
}

void UIManager::BuildRatePanel() {
    ratePanel = Panel(transform(), "ratePanel");
    Transform* card = Card(ratePanel->transform(), {620, 400}, kGold);
    Label(card, "titleTxt", "", 46, Anchor::Top, {0, -30}, {560, 64}, kGold)->bold = true;
    // Centres the row on the middle star: (i - 2) * 72 gives x = -144, -72, 0, 72 and 144. With
    // icons 62 wide, that leaves 10 between neighbours. The names run from star1 to star5.
    for (int i = 0; i < 5; ++i)
        MakeIcon(card, "star" + std::to_string(i + 1), Icon::Star, Anchor::Center,
                 {static_cast<float>(i - 2) * 72, 60}, {62, 62});
    Label(card, "bodyTxt", "", 28, Anchor::Center, {0, -20}, {560, 80});
    MenuButton(card, "rateNowBtn", Anchor::Bottom, {-130, 32}, {230, 76}, kGreen, "-", 30)
        ->MarkDefault()
        ->onClick.AddListener([this] { PressedRateNowRatePanel(); });
    MenuButton(card, "laterBtn", Anchor::Bottom, {130, 32}, {230, 76}, kGrey, "-", 30)
        ->MarkCancel()
        ->onClick.AddListener([this] { PressedLaterNowRatePanel(); });
    CloseWhenMatchStarts(ratePanel);
    ratePanel->SetActive(false);
}

// --- opening and closing -------------------------------------------------------------------------

void UIManager::PressedSettingBtnMainPanel() {
    // The main panel is hidden while the settings are up, so each way out has to show it again, as
    // PressedBackBtnSettingPanel does.
    Show(mainPanel, false);
    Show(settingPanel, true);
    ZQ::Sdk::showInter(BannerAfterInter());
}

void UIManager::PressedBackBtnSettingPanel() {
    // These two calls come before the panels are switched, so MenuShown still answers false when
    // they begin.
    UpdateListOutfitUnlockeds();
    OnHome();
    Show(settingPanel, false);
    Show(mainPanel, true);
    // Pairs with the showInter call made on opening. Another way of closing this panel would need
    // both hide calls too.
    ZQ::Sdk::hideInter();
    ZQ::Sdk::hideBanner();
}

// --- switches ------------------------------------------------------------------------------------

void UIManager::PressedControlBtnSettingPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // Swaps 0 and 1, and relies on the value being one of them: a stored 2 would become -1. The
    // sound and music switches work the same way.
    gc->control = 1 - gc->control;
    PlayerPrefs::SetInt(GPV::control, gc->control);
    ConvertScoreTxtMode2PlayerFollowControl();
    SetControlSettingPanel();
}

// Needed after a language change as well as after a press, since the word itself comes from the
// language manager. If the controller, the manager or the label is missing, the old text stays.
void UIManager::SetControlSettingPanel() {
    GameController* gc = GameController::instance;
    LanguageManager* lm = LanguageManager::instance;
    if (!gc || !lm || !controlTxtSettingPanel) return;
    controlTxtSettingPanel->text = gc->control != 0 ? lm->right : lm->left;
}

void UIManager::PressedSoundBtnSettingPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->sound = 1 - gc->sound;
    PlayerPrefs::SetInt(GPV::sound, gc->sound);
    SetSoundSettingPanel();
}

// Does more than redraw the switch: it also applies the setting to the background audio source.
// Calling it while sound is on sets curTime back to 0, so it is not a harmless repeat.
void UIManager::SetSoundSettingPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    // The index names the face to hide. With sound at 1, face 1 (off) is hidden and face 0 (on) is
    // shown; with sound at 0 it is the reverse. A value other than 1 counts as off.
    int on = gc->sound == 1 ? 1 : 0;
    Show(soundSettingPanel[on], false);
    Show(soundSettingPanel[1 - on], true);
    SoundAndAudioManager* sm = SoundAndAudioManager::instance;
    // The faces are already right by this point, so a missing sound manager or source affects only
    // the audio.
    if (!sm || !sm->audioSourceBG) return;
    if (on) {
        sm->audioSourceBG->SetEnabled(true);
        sm->isRunBG = true;
        sm->curTime = 0;
    } else {
        // Switching off leaves isRunBG and curTime as they were; only switching on sets them.
        sm->audioSourceBG->SetEnabled(false);
    }
}

void UIManager::PressedMusicBtnSettingPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->music = 1 - gc->music;
    // The music flag is saved under the key called audio, so whatever loads it must read that key.
    // The sound flag has its own.
    PlayerPrefs::SetInt(GPV::audio, gc->music);
    SetMusicSettingPanel();
}

// Swaps the two faces by the same index rule as SetSoundSettingPanel, but touches no audio source.
void UIManager::SetMusicSettingPanel() {
    GameController* gc = GameController::instance;
    if (!gc) return;
    int on = gc->music == 1 ? 1 : 0;
    Show(musicSettingPanel[on], false);
    Show(musicSettingPanel[1 - on], true);
}

void UIManager::PressedLanguageBtnSettingPanel(bool isLeft) {
    GameController* gc = GameController::instance;
    if (!gc) return;
    gc->language += isLeft ? -1 : 1;
    // The language number wraps round within 0 to 3: left from 0 gives -1 and then 3, right from 3
    // gives 4 and then 0.
    if (gc->language < 0) gc->language = 3;
    if (gc->language > 3) gc->language = 0;
    PlayerPrefs::SetInt(GPV::language, gc->language);
    // Must come before the refreshes below, because they take words such as left, right and
    // visitUs from the language manager and would otherwise show the previous language.
    if (LanguageManager::instance) LanguageManager::instance->SetLanguageTxt();
    SetMenuTexts();
    SetControlSettingPanel();
    SetLanguageSettingPanel();
    SetBestScoreTxtMainPanel();
    SetLevelTxtMainPanel();
    SetFbTxtSettingPanel();
    SetInsTxtSettingPanel();
}

void UIManager::SetLanguageSettingPanel() {
    // The position in this list is the language number. A fifth entry would also need the limit of
    // 3 raised in the check below and in PressedLanguageBtnSettingPanel.
    static constexpr const char* kCodes[] = {"ENG", "RUS", "GER", "CHN"};
    GameController* gc = GameController::instance;
    // Keeps a number outside the list from reading past the array; the label then keeps its old
    // text.
    if (!gc || !languageTxtSettingPanel || gc->language < 0 || gc->language > 3) return;
    languageTxtSettingPanel->text = kCodes[gc->language];
}

// --- social pages --------------------------------------------------------------------------------

namespace {

// The reward step a social page's completion event runs: once per page.
void RewardSocialPage(const char* key, void (UIManager::*refresh)()) {
    // Looked up when the completion event runs, not when the button is pressed, because the menu
    // may have been destroyed in between. In that case nothing is paid and the key stays unset.
    UIManager* ui = UIManager::instance;
    if (!ui || PlayerPrefs::GetInt(key, 0) != 0) return;
    ui->ShowGoldAward(kSocialReward);
    // Has to be saved before the refresh: SetSocialText reads this key and does nothing until it
    // is 1. It is also what stops a second reward.
    PlayerPrefs::SetInt(key, 1);
    (ui->*refresh)();
    // Both pages add to this one count, while each has its own key for the reward.
    AddToSavedCount(GPV::countShareGame, 1);
}

void SetSocialText(const char* key, engine::UIText* txt, GameObject* mark) {
    // Until the page has been rewarded, the button keeps its name and its "+100" mark. Afterwards
    // the mark is hidden even if there is no language manager to supply the new text.
    if (PlayerPrefs::GetInt(key, 0) != 1) return;
    if (txt && LanguageManager::instance) txt->text = LanguageManager::instance->visitUs;
    Show(mark, false);
}

} // namespace

void UIManager::PressedFBBtnSettingPanel() {
    // The press pays nothing by itself: the reward depends on ShowFacebook running the callback.
    // The callback captures nothing and is told which key to set and which label to refresh.
    if (BridgeController* b = BridgeController::instance)
        b->ShowFacebook([] { RewardSocialPage(GPV::isShareFb, &UIManager::SetFbTxtSettingPanel); });
}

// Runs after the reward and again after each language change, since the visited wording has to be
// translated too.
void UIManager::SetFbTxtSettingPanel() {
    SetSocialText(GPV::isShareFb, fbTxtSettingPanel, fbImgSettingPanel);
}

void UIManager::PressedInsBtnSettingPanel() {
    if (BridgeController* b = BridgeController::instance)
        b->ShowInstagram([] { RewardSocialPage(GPV::isShareIns, &UIManager::SetInsTxtSettingPanel); });
}

void UIManager::SetInsTxtSettingPanel() {
    SetSocialText(GPV::isShareIns, insTxtSettingPanel, insImgSettingPanel);
}


// --- rate panel and pages ------------------------------------------------------------------------

void UIManager::OpenRatePanel() {
    GameController* gc = GameController::instance;
    // The count must be exactly 5, so 4 or 6 opens nothing. isShowRatePanel prevents a second
    // opening while the count is still 5, and isRate ends the request for good once a rating has
    // been reported.
    if (!gc || gc->countPlay != 5 || PlayerPrefs::GetInt(GPV::isRate, 0) != 0 || gc->isShowRatePanel) return;
    gc->isShowRatePanel = true;
    Show(ratePanel, true);
}

void UIManager::PressedRateNowRatePanel() {
    if (BridgeController* b = BridgeController::instance)
        b->RateGame([] {
            // Saved before the menu is looked for, so the rating is remembered even if the menu
            // has gone. The panel stays open until this callback runs.
            PlayerPrefs::SetInt(GPV::isRate, 1);
            if (UIManager::instance) Show(UIManager::instance->ratePanel, false);
        });
}

// Leaves isRate unset: putting the request off is not recorded as a rating.
void UIManager::PressedLaterNowRatePanel() { Show(ratePanel, false); }
void UIManager::PressedTermOfService() {
    if (BridgeController* b = BridgeController::instance) b->ShowTermsOfService();
}
// Goes through the Sdk directly, whereas the terms page goes through BridgeController and opens
// nothing without it.
void UIManager::PressedPrivacyPolicy() { ZQ::Sdk::showPrivacy(); }
void UIManager::showMoreGame() { ZQ::Sdk::showMoreGame(); }
void UIManager::showGamePrivacy() { ZQ::Sdk::showPrivacy(); }

} // namespace game
