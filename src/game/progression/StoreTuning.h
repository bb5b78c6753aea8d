#pragma once
// The stores' authored values (assets/data/stores.json): each page's lottery price and the bow
// preview's timings. Read and checked once; a fault stops start-up naming the file and the field.
#include <string_view>
#include <vector>

namespace game {

struct StoreTuning {
    std::vector<int> pagePrices; // gold per page; 0: no lottery there
    float previewMove = 1, previewFire = 0.5f;

    // The bow store's, loaded on first use.
    static const StoreTuning& Bows();
    static StoreTuning FromText(std::string_view text, const char* store);
};

} // namespace game
