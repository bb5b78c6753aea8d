#pragma once
// What a store's paged scroll (SuperScrollUI) asks of the store it sits on. The bow store and the
// outfit store each implement it; the scroll knows nothing else of them.
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class StoreScrollHost {
  public:
    virtual ~StoreScrollHost() = default;

    // The lottery candidates of page `page`, in id order (the slots' transforms); `out` is cleared
    // first. Empty: the page has nothing left to win.
    virtual void CandidatesOfPage(int page, std::vector<engine::Transform*>& out) = 0;
    // A tap (or Enter) on a slot.
    virtual void SelectSlot(engine::Transform* slot) = 0;
    // A tap on the info bubble.
    virtual void OpenInfoPanel() = 0;
    // The lottery's winner, saved in the same frame as its price is charged: after this a kill at
    // any moment finds both in the file. Nothing is shown yet.
    virtual void SavePrize(engine::Transform* slot) = 0;
    // The highlight has stopped on the winner saved before: announce it (the new-item panel)
    // without saving it again.
    virtual void RevealPrize(engine::Transform* slot) = 0;
    // The candidates' looks while the highlight hops over them, and after.
    virtual void LooksBeforeLottery(const std::vector<engine::Transform*>& candidates) = 0;
    virtual void LooksAfterLottery(const std::vector<engine::Transform*>& candidates) = 0;
};

} // namespace game
