#pragma once
// The desktop's stand-in for a rewarded video: a full-screen panel on a canvas above the game's
// with a title, a short looping animation, a countdown disc and bar, and a close button. Watched to
// the end it answers SUCC then CLOSE; closed early, CLOSE alone (SHOW went when it opened).
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/services/NativeCallback.h"

namespace game {

class SponsoredVideo : public engine::Component {
  public:
    static constexpr float kDuration = 5.0f; // seconds until the reward

    // The panel's words in one language, from the language table ("{0}" in rewardIn is the seconds).
    struct Texts {
        std::string title, subtitle, caption, close, closeNote, rewardIn;
        static Texts For(int language);
    };

    // A hidden panel on its own canvas "SponsoredVideo", kept across scene loads.
    static SponsoredVideo* Create(engine::World& world);

    // Shows the panel from the start, in the player's language, and answers SHOW.
    void Play(std::shared_ptr<NativeCallback> callback);
    // The close button: the video ends now, without its reward unless it had reached the end.
    void Close();
    bool playing() const { return playing_; }
    float elapsed() const { return time_; }

    void Update() override;
    void OnDestroy() override;

    engine::Button* closeBtn = nullptr;
    engine::UIText* timeTxt = nullptr;
    engine::UIText* rewardTxt = nullptr;
    engine::UIImage* timeDisc = nullptr;
    engine::UIImage* progress = nullptr;
    engine::UIImage* arrow = nullptr;
    engine::UIText* titleTxt = nullptr;
    engine::UIText* subtitleTxt = nullptr;
    engine::UIText* captionTxt = nullptr;
    engine::UIText* closeNoteTxt = nullptr;
    void SetTexts(Texts texts);

  private:
    void Build();
    void Finish(bool reachedEnd);
    void Animate();
    void Answer(AdState s);

    std::shared_ptr<NativeCallback> callback_;
    Texts texts_;
    float time_ = 0;
    bool playing_ = false;
    int shownSeconds_ = -1;
};

} // namespace game
