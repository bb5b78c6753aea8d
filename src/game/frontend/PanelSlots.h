#pragma once
// Where each panel built on its first opening stands among the canvas's children: it draws over
// and under the same panels as if it had been built at start (the new-item panel and the gold
// award must still come up over a store).
#include <vector>

#include "engine/core/Object.h"

namespace game {

class PanelSlots {
  public:
    // Marks the place of a panel not built yet, in the order the start-up builds the rest; its id.
    int Reserve(engine::Transform& parent);
    // After the start-up's own panels: notes which of them follows each place.
    void Close(engine::Transform& parent);
    // Moves a panel just built (the last child) to its place.
    void Place(int id, engine::GameObject& panel);

  private:
    struct Slot {
        int childIndex = 0;                  // the canvas's child count when the place was marked
        engine::Transform* next = nullptr;   // the start-up's panel after it; null: the end
        engine::Transform* built = nullptr;  // the panel, once built
    };
    std::vector<Slot> slots_;
};

} // namespace game
