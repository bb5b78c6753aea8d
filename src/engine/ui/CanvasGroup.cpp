#include "engine/ui/CanvasGroup.h"

namespace engine {

bool CanvasGroup::AllowsInteraction(const GameObject* obj) {
    for (const Transform* t = obj ? obj->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
