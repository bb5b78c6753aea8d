// The gifts as they look, for the eye: the login gift on its first and fifth day and as the menu
// shows the series, the Christmas boxes on the main panel, and a Christmas gift falling in a match and bursting, at 16:9 and 4:3,
// in English and Chinese. Pictures go to build/.../shots/gift_*.png.
#include "game/TextLook.h"
#include "game/combat/Arrow.h"
#include "game/match/GiftNoel.h"
#include "game/match/MatchFixture.h"
#include "game/progression/DailyGift.h"
#include "game/progression/NoelManager.h"

using namespace game;
using engine::PlayerPrefs;
using engine::GameObject;
using GPV = GamePlayVariable;

namespace {

class GiftLook : public matchtest::MatchTest {
  protected:
    struct Shape {
        int w, h, language;
        std::string Name(const char* what) const {
            return std::string("gift_") + what + "_" + (language ? "zh_" : "en_") + std::to_string(w) + "x" +
                   std::to_string(h) + ".png";
        }
    };
    static constexpr Shape kShapes[] = {{1280, 720, 0}, {960, 720, 0}, {1280, 720, 3}, {960, 720, 3}};
    void BootAs(const Shape& s) {
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GPV::language, s.language);
        engine::Screen::ApplyWindowSize(s.w, s.h);
    }
};

TEST_F(GiftLook, TheLoginGiftOnItsFirstAndFifthDay) {
    for (const Shape& s : kShapes) {
        for (int day : {1, 5}) {
            BootAs(s);
            if (day == 5) {
                PlayerPrefs::SetInt(GPV::isFirstGetGift, 1);
                PlayerPrefs::SetInt(GPV::day, 4);
                PlayerPrefs::SetString(GPV::lastOpenDay, "2026-12-21");
            }
            Boot();
            DailyGift::instance->OnStart();
            Seconds(1.2f);
            ASSERT_TRUE(DailyGift::instance->okBtn->gameObject()->activeInHierarchy());
            textlook::Shot(*world, s.w, s.h, s.Name(day == 1 ? "day1" : "day5"));
        }
    }
}

TEST_F(GiftLook, TheChristmasBoxesOnTheMainPanel) {
    for (const Shape& s : kShapes) {
        BootAs(s);
        PlayerPrefs::SetFloat(GPV::timeGift1, 300);
        PlayerPrefs::SetFloat(GPV::timeGift2, 245);
        Boot();
        Seconds(0.3f);
        ASSERT_TRUE(NoelManager::instance->boxes[0].giftAnim->interactable);
        textlook::Shot(*world, s.w, s.h, s.Name("boxes"));
        // The calendar button's view of the series: nothing taken yet, today's to come.
        UI().PressedDailyGiftBtnMainPanel();
        Frames(2);
        textlook::Shot(*world, s.w, s.h, s.Name("series"));
    }
}

TEST_F(GiftLook, AChristmasGiftFallingAndBursting) {
    for (const Shape& s : kShapes) {
        BootAs(s);
        Boot();
        UI().PressedModeCampainBtnMainPanel();
        M().player1->hp = M().player1->curHp = 1e6f;
        engine::Random::ForceFloats({0.0f, -4.0f});
        Seconds(6);
        GameObject* box = NoelDrops::instance->shown.get();
        ASSERT_TRUE(box && box->activeInHierarchy());
        textlook::Shot(*world, s.w, s.h, s.Name("falling"));
        engine::Vec3 at = box->transform()->position();
        auto* a = M().pool().Spawn(Arrow::kPrefab, {at.x - 3, at.y - 0.2f, 0}, nullptr)->GetComponent<Arrow>();
        a->OnPreStart(0);
        a->ownArrow = OwnArrow::Player;
        a->horizontalSpeed = 30;
        a->verticalSpeed = 0;
        a->gravity = 0;
        a->transform()->SetRotation(0);
        a->OnStart(1, 1, 1.5f, 0);
        Seconds(0.25f);
        ASSERT_FALSE(box->activeInHierarchy());
        textlook::Shot(*world, s.w, s.h, s.Name("burst"));
    }
}

} // namespace
