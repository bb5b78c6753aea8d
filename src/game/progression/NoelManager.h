#pragma once
// The three Christmas boxes on the main panel. Each refills on its own wait, counted in running time
// on every panel and in matches and saved every step (a restart goes on from where it was; time
// while the game is closed does not count), and pays gold up to five times a day. A new day
// (the date check at start and after every claim) opens all three again. The falling gifts of the
// campaign are the match's (match/GiftNoel.h).
#include <array>

#include "engine/core/Component.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

namespace game {

enum class StateGift { Idle = 0, Open = 1 };

class NoelManager : public engine::Component {
  public:
    static inline NoelManager* instance = nullptr;
    static constexpr int kBoxes = 3;
    static constexpr int kClaimsPerDay = 5;

    struct Box {
        engine::Button* giftAnim = nullptr; // the box, its touch target
        engine::UIText* timeGiftTxt = nullptr;
        engine::UIText* giftTxt = nullptr;
        int timeGift = 0;     // the refill wait, minutes
        int timeGiftCur = 0;  // seconds left
        int giftNoel = 0;     // gold on offer
        StateGift stateGift = StateGift::Idle;
        bool isRunGiftAnim = false;
        int lo = 0, hi = 0;   // the amounts drawn, [lo, hi)
        // Where its claims and clock stand in prefs: read and written at every step.
        engine::Prefs::Slot countSlot, timeSlot;
    };
    std::array<Box, kBoxes> boxes{};
    int lastOpenedDays = -1;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;

    // The row of boxes on `mainPanel`.
    void Build(engine::Transform* mainPanel);

    void UpdateDate();
    void PressedGiftBtnNoel(int gift); // 1 to 3
    void SetTimeGiftText(int gift);
    void SetGiftBtnNoel(bool isActive, int gift);

    // "04 05" for 245 s: minutes (a leading 0 below ten), a space (" 0" before one-digit seconds).
    static std::string CountdownText(int secondsLeft);

  private:
    void CloseBox(Box& b);
    void Play(Box& b, bool open);
    int Count(int gift) const;
    int StepCount(Box& b, int gift);
    void RegisterDump();
};

} // namespace game
