#pragma once
// The black list: the bosses of the current range of levels, one card each, those already beaten
// stamped. Reached from the main panel's black-list button. Widget paths start at
// "UIManager/blackListPanel/".
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UIText.h"

namespace game {

class GameController;
class MatchUi;
class BlackListUI;

// Draws a new list at the current level into the match's lists and saves it with its range.
void RandomBlackList(GameController& gc, MatchUi& ui);

// The cards of `bows`/`outfits` (levels from `startLv`) under `parent`, sliding in one after
// another; the list's card size follows the room in `width`.
std::vector<BlackListUI*> BuildBlackListCards(engine::Transform* parent, const std::vector<int>& bows,
                                              const std::vector<int>& outfits, int startLv, float width,
                                              float height);

class BlackListPanel : public engine::Component {
  public:
    engine::GameObject* blackListPanel = nullptr; // this object
    engine::Transform* contentParentBlackList = nullptr;
    engine::GameObject* rewardBtnBlackList = nullptr;
    engine::UIText* titleTxt = nullptr;
    engine::UIText* listTxt = nullptr; // the range of levels
    engine::GameObject* mainPanel = nullptr;
    // Opens the completion panel (the reward button's press).
    std::function<void()> onReward;
    std::vector<BlackListUI*> cards;

    static BlackListPanel* Build(engine::Transform* parent);

    void OnStartBlackListPanel(bool isComplete);
    void PressedBackBtnBlackListPanel();
    void PressedRewardBlackListPanel();
    void SetTexts();
};

// A panel's card scaled down to stay in view on canvases narrower or lower than it.
void FitCardToCanvas(engine::GameObject& panel, engine::Transform* card, engine::Vec2 size);

// Destroys the cards under `parent`.
void ClearBlackListCards(engine::Transform* parent);

} // namespace game
