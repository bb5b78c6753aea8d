#pragma once
// game/state: the saved-state keys, GameController (the live copy of the saved values), the limits
// every saved number is held to, and the loading scene. Uses the engine and content/; the stage it
// shows at start-up is reached through StageLinks, which a higher layer installs.
//
// The live copy of the most used saved values for one launch, and the bow families.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "game/content/GameTypes.h"

namespace engine {
class AudioSource;
}

namespace game {

struct BowTemplate;
struct SceneryDef;
class OutfitOfPlayer;
class Backdrop;

class GameController;

// What the start-up asks of the stage and its music, which lie in a layer above this one
// (presentation/Stage.h installs them; without them the start-up shows and plays nothing).
struct StageLinks {
    void (*showScenery)(GameController&) = nullptr;
    void (*handBackgroundPlayer)(GameController&) = nullptr;
};

class GameController : public engine::Component {
  public:
    static inline GameController* instance = nullptr;
    static inline StageLinks stageLinks{};

    Mode modePlay = Mode::Endless;
    StateGame stateGame = StateGame::StartGame;
    int startLv = 0, endLv = 0;
    int control = 0;
    int sound = 1; // music switch ("Sound")
    int music = 1; // effects switch ("Audio")
    int language = 3;
    int gold = 0, maxGold = 0;
    int level = 1;
    int bestScore = 0, score = 0;
    int currentBow = 0, currentOutfit = -1;
    int isVipAccess = 0, isProAccess = 0, isMasterAccess = 0;
    int isPlayTutorial = 0;
    int heal = 1, shield = 1;
    int countWatchAdsBonus = 0;
    int exp = 0;
    int score1 = 0, score2 = 0, headShot1 = 0, headShot2 = 0;
    int countPlay = 0;
    int isSpawnSuperHintFire = 0;
    int countArrow = 0;
    bool isShowRatePanel = false;
    int rdBG = 0;
    Backdrop* bgImg = nullptr;                     // the match scene's backdrop
    std::vector<const SceneryDef*> bg;             // sceneries, indexed by rdBG
    std::vector<const SceneryDef*> cloud1, cloud2; // their cloud sets follow the same index
    int typePack = 0;
    float height = 0, width = 0;
    std::vector<const BowTemplate*> bows; // by bow id
    std::vector<OutfitOfPlayer*> outfitOfPlayers;
    std::vector<int> bow1, bow2Together, bow2Discrete, bow3Discrete, bow3Together;
    bool isPlayMode2Player = false;
    int timeMode2Player = 0;
    float timePlayCurMode2Player = 0;
    engine::AudioSource* audioSource = nullptr; // the background music player

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // D.7: the firing families of bows 0..29, each in the first family whose flag it carries.
    void BuildBowFamilies();
    static int TypePackFor(int vip, int pro, int master);

    // Every plain value by its field name, for the automation dump.
    nlohmann::json DumpFields() const;
};

} // namespace game
