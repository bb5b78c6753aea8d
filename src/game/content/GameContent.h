#pragma once
// game/content: the authored data (catalogues of bows, outfits, sceneries, fighter templates, the
// language table) read and validated from assets/data/*.json, and the shared game types. The bottom
// layer of the game: uses only the engine.
//
// Every authored data file, loaded and checked once per launch while the loading bar fills.
#include "game/content/BowCatalogue.h"
#include "game/content/LanguageTable.h"
#include "game/content/MissionTable.h"
#include "game/content/OutfitCatalogue.h"
#include "game/content/SceneryCatalogue.h"

namespace game {

struct GameContent {
    BowCatalogue bows;
    OutfitCatalogue outfits;
    ScriptableObjectLanguage languages;
    SceneryCatalogue sceneries;
    MissionTables missions;

    // Loads everything on first use; a bad file throws ContentError (start-up stops with its message).
    static const GameContent& Get();
    static void Load(); // explicit, so the loading scene can spend a step on it
};

} // namespace game
