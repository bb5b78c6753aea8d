#pragma once
// One slot of the bow store: the bow's picture drawn from the catalogue, its name, level and
// pieces, coloured by whether it can be used and by its level's tier; special bows wear a mask
// while they are not usable. BowUIAnim draws and shoots the store's preview bow in a loop.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {

struct BowTemplate;
class SuperScrollUI;

// The store's colours, shared by its slots and its panel.
struct BowStoreColours {
    engine::Color lockColor = engine::Color::Rgb(0x39424e), unLockColor = engine::Color::Rgb(0x2f6fa8);
    engine::Color lockColorTxt = engine::Color::Rgb(0xaab4c0), unLockColorTxt = engine::Color::Rgb(0xffffff);
    engine::Color enoughUpgrade = engine::Color::Rgb(0x3fa34d), notCanUpgrade = engine::Color::Rgb(0x6b7380);
    // By level tier: 0, 1 to 5, 6.
    std::array<engine::Color, 3> colorLevelUpgrade = {engine::Color::Rgb(0xffffff), engine::Color::Rgb(0x7ee07e),
                                                      engine::Color::Rgb(0xffc83d)};
    // By segment value: empty, then from green through gold to red as a segment holds more.
    std::array<engine::Color, 12> colorLevelHp = {
        engine::Color::Rgb(0x20262e), engine::Color::Rgb(0x5cc45c), engine::Color::Rgb(0x8fd14f),
        engine::Color::Rgb(0xc2d944), engine::Color::Rgb(0xf0d23a), engine::Color::Rgb(0xf5b233),
        engine::Color::Rgb(0xf38f2e), engine::Color::Rgb(0xee6a2c), engine::Color::Rgb(0xe4472b),
        engine::Color::Rgb(0xd12b3a), engine::Color::Rgb(0xb81f5a), engine::Color::Rgb(0x9b1b7a)};
    engine::Color HpColour(int segment) const;
    engine::Color LevelColour(int level) const;
};

class BowUI : public engine::Component {
  public:
    int ID = 0;
    bool canUse = false;
    bool isVipAccess = false, isStarterPack = false, isDailyMission = false, isNoel = false;
    engine::UIImage* shopSlotImg = nullptr;
    engine::UIImage* bowImg = nullptr;
    engine::UIText* nameBowTxt = nullptr;
    engine::UIText* levelBowTxt = nullptr;
    engine::UIText* pieceBowTxt = nullptr;
    engine::GameObject* mask = nullptr;
    engine::Transform* pick = nullptr; // where the info bubble stands
    std::string nameBow;
    const BowStoreColours* colours = nullptr;

    bool IsSpecial() const { return isVipAccess || isStarterPack || isDailyMission || isNoel; }

    // A slot of bow `bow` under `parent` (the scroll's content), pressable through `scroll`.
    static BowUI* Create(engine::Transform* parent, const BowTemplate& bow, engine::Vec2 pos, engine::Vec2 size,
                         const BowStoreColours& colours, SuperScrollUI& scroll);

    void UpdateMission(bool isUse);
    void SetInfoBow();
    void SetColorBeforeRandom();
    void SetColorBow();
};

class BowUIAnim : public engine::Component {
  public:
    bool isMove = false, isFire = false;
    float timeMove = 1.1f, timeFire = 0.6f;
    float curTime = 0;
    bool IsFire = false; // the animator's parameter
    engine::Transform* bow = nullptr;  // drawn back while moving
    engine::Transform* shot = nullptr; // the arrow that leaves at the fire

    void OnStartMove();
    void OnStartFire();
    void Update() override;
};

} // namespace game
