/*
 * Reads one store's section of the tuning document and checks it before use. Bows caches the
 * file's values, while FromText parses the given text anew on each call.
 */
#include "game/progression/StoreTuning.h"

#include "game/content/ContentDir.h"
#include "game/content/JsonRead.h"

namespace game {

namespace {

StoreTuning Read(const nlohmann::json& doc, const std::string& file, const char* store) {
    JsonFields top(doc, file, "stores");
    JsonFields f = top.Object(store);
    f.AllowOnly({"pagePrices", "previewMove", "previewFire"});
    StoreTuning t;
    const nlohmann::json& prices = f.Array("pagePrices");
    for (size_t i = 0; i < prices.size(); ++i) {
        // The type is tested before the value is read, and the range is checked as long long, so
        // the later conversion to int cannot cut off a huge number.
        if (!prices[i].is_number_integer() || prices[i].get<long long>() < 0 || prices[i].get<long long>() > 1000000)
            throw ContentError(file, store, "pagePrices[" + std::to_string(i) + "]",
                               "must be a whole number of gold from 0 to 1000000");
        t.pagePrices.push_back(prices[i].get<int>());
    }
    if (t.pagePrices.empty()) throw ContentError(file, store, "pagePrices", "must give at least one page");
    t.previewMove = f.Positive("previewMove", 10);
    t.previewFire = f.Positive("previewFire", 10);
    return t;
}

} // namespace

const StoreTuning& StoreTuning::Bows() {
    // A static local is initialised once, on the first call. If reading throws, it stays
    // uninitialised and the next call tries again.
    static const StoreTuning t = [] {
        std::string path = ContentPath("data/stores.json");
        return Read(ReadJsonFile(path), path, "bowStore");
    }();
    return t;
}

StoreTuning StoreTuning::FromText(std::string_view text, const char* store) {
    return Read(ParseJsonText(text, "stores.json"), "stores.json", store);
}

} // namespace game
