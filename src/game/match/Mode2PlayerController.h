#pragma once
// The two-player match's clock. It lives on the two-player panel, so hiding the panel (the back
// button) stops it; when the time is up it ends the match and opens the result panel.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Mode2PlayerController : public engine::Component {
  public:
    static inline Mode2PlayerController* instance = nullptr;

    int timeMode2Player = 1;          // match length in minutes (authored)
    float timePlayCurMode2Player = 0; // seconds elapsed

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnStartMode2Player();

    // The clock's reading for `time` seconds left: "01 00", "00 59", "00 05".
    static std::string TimeText(int time);
    // Seconds the clock shows after `elapsed` seconds of a `minutes`-long match (never above 60).
    static int ShownSeconds(int minutes, float elapsed);
};

} // namespace game
