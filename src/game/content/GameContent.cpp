/*
 * Loads the five content tables once and hands out the shared result, with Get loading on first
 * use.
 */
#include "game/content/GameContent.h"

#include <memory>

namespace game {
namespace {
std::unique_ptr<GameContent> g_content;
}

void GameContent::Load() {
    if (g_content) return;
    // Filled as a local first, so a loader that throws leaves g_content null and the next call
    // starts afresh.
    auto c = std::make_unique<GameContent>();
    c->bows = BowCatalogue::LoadFile(BowCatalogue::DefaultPath());
    c->outfits = OutfitCatalogue::LoadFile(OutfitCatalogue::DefaultPath());
    c->languages = ScriptableObjectLanguage::LoadFile(ScriptableObjectLanguage::DefaultPath());
    c->sceneries = SceneryCatalogue::LoadFile(SceneryCatalogue::DefaultPath());
    c->missions = MissionTables::LoadFile(MissionTables::DefaultPath());
    g_content = std::move(c);
}

const GameContent& GameContent::Get() {
    Load();
    return *g_content;
}

} // namespace game
