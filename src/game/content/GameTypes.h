#pragma once
// Types every subsystem of the game shares.
#include <string>

namespace game {

enum class Mode { Endless = 0, PvP = 1 };
enum class StateGame { StartGame = 0, RunningGame = 1, EndGame = 2 };
enum class StateStickMan { None = 0, Idle = 1, Shooting = 2, OnHit = 3 };
enum class DirectionFire { Left = 0, Right = 1 };
enum class OwnArrow { Player = 0, Enemy = 1 };
enum class BodyPart_StickMan {
    Head,
    Torso,
    R_ArmLower,
    R_ArmUpper,
    L_ArmLower,
    L_ArmUpper,
    R_LegUpper,
    R_LegLower,
    R_Foot,
    L_LegUpper,
    L_LegLower,
    L_Foot
};
enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };
enum class TypeLanguage { English = 0, Russian = 1, German = 2, Chinese = 3 };

// A slot of a skeletal figure, named as the figure's components are authored with.
struct SlotRegionPair {
    std::string slot;
};

} // namespace game
