#pragma once
// The match interface as the automation sees it: which of its panels are open and what they say
// (the "MatchPanels" dump section, kept by a component on UIManager's object), and the `unlock`
// script verb that hands the player a bow piece or an outfit through the new-item panel.
#include "engine/automation/Script.h"
#include "engine/core/Component.h"

namespace game {

class MatchPanels : public engine::Component {
  public:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

// `unlock bow ID` (0 to 34) or `unlock outfit ID` (outfit slot, 1 to 20).
void AddMatchPanelVerbs(engine::Script& script);

} // namespace game
