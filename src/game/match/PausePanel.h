#pragma once
// The pause of a match (campaign or two players). Escape, when the topmost panel has no way back of
// its own, or the window losing the focus opens the pause panel: a title, Resume and Home, in the
// player's language ("pause", "resume", "home").
//
// The match stands still by pausing the world (World::SetPaused): its frames then take no game time,
// so the fixed-step accumulator, every wait's deadline, the two-player clock, the revive countdown
// and every body and arrow keep their exact values (time is counted in integer ticks), and the stage's
// components do not tick at all, so nothing that counts frames or reads the keys and the pointer
// (the archers' controls) moves either. The interface goes on. Resume (or Escape, or Enter) lets the
// next frame continue from exactly where the last one stopped; Home ends the match as the home
// buttons of the result panels do: a campaign level counts as lost, a two-player match as left with
// its back button.
#include "engine/automation/Script.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"

namespace game {

class PausePanel : public engine::Component {
  public:
    static inline PausePanel* instance = nullptr;

    engine::GameObject* panel = nullptr; // "pausePanel", hidden until a pause
    engine::UIText* title = nullptr;
    engine::Button* resumeBtn = nullptr;
    engine::Button* homeBtn = nullptr;

    // A match is running and not paused, and no screen of another canvas (the sponsored video) is
    // over the match's interface.
    bool CanPause() const;
    // Opens the panel and pauses the world from the next frame; false when CanPause is not so.
    bool Pause();
    void Resume();
    void Home();
    bool isPaused() const;

    void Awake() override;
    void OnDestroy() override;
};

// The script's `pause`: pauses a running match as losing the window's focus does (nothing when there
// is none to pause). The window's focus loss goes through it, so a record keeps it.
void AddPauseVerbs(engine::Script& script);

} // namespace game
