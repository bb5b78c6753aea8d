#pragma once
// The main menu's timed gift: its clock counts play time on every panel and in matches (saved every
// physics step, so a restart goes on from where it was) towards a wait of 5, then 10, 15 and 20
// minutes; once it has run out the gift button opens and pays a little gold, raised by the access
// tier held.
#include <string>

#include "engine/core/Component.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

namespace game {

enum class StateGift { Idle = 0, Open = 1 };

class TimedGift : public engine::Component {
  public:
    static inline TimedGift* instance = nullptr;

    int timeGift = 5;    // minutes of the current wait ("TimeOfGift")
    int timeGiftCur = 0; // seconds left, as last shown
    engine::UIText* timeGiftTxt = nullptr;
    engine::Button* giftMainPanel = nullptr; // the main panel's gift button
    engine::Transform* giftAnim = nullptr;   // its picture, which plays the open and idle looks
    engine::GameObject* mainPanel = nullptr;
    StateGift stateGift = StateGift::Idle;
    bool isRunGiftAnim = false;
    int lastGold = 0; // what the last press paid

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // Takes over the main panel's gift button: its picture, and the countdown text put on it.
    void Attach(engine::Button* giftBtn, engine::GameObject* menuPanel);

    void SetTimeGiftText();
    void SetGiftBtnMainPanel(bool active);
    void PressedGiftBtnMainPanel();

    // "04 05" for 245 seconds: minutes and seconds, each of two digits at least.
    static std::string CountdownText(int left);
    // The wait after one of `minutes`.
    static int NextWait(int minutes);

  private:
    float elapsed_ = 0; // "TimeGift"
    engine::Prefs::Slot elapsedSlot_;
    int SecondsLeft() const;
    void Refresh(); // the button and its text from the clock as it stands
};

} // namespace game
