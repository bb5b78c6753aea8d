#pragma once
// Opacity and touch rules for a whole branch of the interface: a panel fades as one, and a group
// that is not interactable turns every button inside it off, or lets touches fall through it
// altogether when it does not block raycasts.
#include "engine/ui/Canvas.h"

namespace engine {

class CanvasGroup : public UIBehaviour, public AlphaTarget {
  public:
    CanvasGroup() : UIBehaviour(kGroup) {}

    bool interactable = true;   // buttons and scroll views below take no input when false
    bool blocksRaycasts = true; // false: touches pass through everything below
    bool ignoreParentGroups = false;

    // Multiplies the opacity of everything below.
    float alpha() const override { return alpha_; }
    void SetAlpha(float a) override { alpha_ = a; }

    // Whether the groups above `obj` (itself included) let it take input.
    static bool AllowsInteraction(const GameObject* obj);

  private:
    float alpha_ = 1;
};

} // namespace engine
