/*
 * Gives a panel built late the sibling position it would have had at start-up. Reserve records a
 * child index, Close turns each index into the panel that follows, and Place relies on that, so
 * the calls must come in this order.
 */
#include "game/frontend/PanelSlots.h"

namespace game {

int PanelSlots::Reserve(engine::Transform& parent) {
    slots_.push_back({parent.childCount(), nullptr, nullptr});
    return static_cast<int>(slots_.size()) - 1;
}

void PanelSlots::Close(engine::Transform& parent) {
    for (Slot& s : slots_) s.next = s.childIndex < parent.childCount() ? parent.GetChild(s.childIndex) : nullptr;
}

void PanelSlots::Place(int id, engine::GameObject& panel) {
    if (id < 0 || id >= static_cast<int>(slots_.size())) return;
    Slot& me = slots_[static_cast<size_t>(id)];
    me.built = panel.transform();
    // Before the first later place already built in front of the same panel, else before that panel.
    engine::Transform* before = me.next;
    for (size_t i = static_cast<size_t>(id) + 1; i < slots_.size(); ++i)
        if (slots_[i].next == me.next && slots_[i].built) {
            before = slots_[i].built;
            break;
        }
    // Sibling indexes count within one parent, so a panel elsewhere stays put.
    if (before && before->parent() == panel.transform()->parent())
        panel.transform()->SetSiblingIndex(before->GetSiblingIndex());
}

} // namespace game
