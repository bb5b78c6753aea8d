#include "engine/ui/CanvasGroup.h"

#include <cstdint>
#include <typeinfo>

namespace engine {

namespace {

// The group on a component, if it is one, learnt once per class: every button asks this every
// frame for every object above it, and a cast searched each component's class tree each time.
const CanvasGroup* AsGroup(const Component* c) {
    struct Slot {
        const std::type_info* type = nullptr;
        bool group = false;
    };
    static constexpr size_t kSlots = 256; // far more than there are component classes
    thread_local Slot slots[kSlots];
    const std::type_info* type = &typeid(*c);
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) % kSlots) {
        if (slots[i].type == type) return slots[i].group ? static_cast<const CanvasGroup*>(c) : nullptr;
        if (slots[i].type) continue;
        const auto* g = dynamic_cast<const CanvasGroup*>(c);
        slots[i] = {type, g != nullptr};
        return g;
    }
    return dynamic_cast<const CanvasGroup*>(c); // unreachable: the table never fills
}

} // namespace

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            const CanvasGroup* g = AsGroup(c.get());
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
