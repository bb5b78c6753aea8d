// Coins and reward animations crediting gold, in the real game scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Pool.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/presentation/GoldChange.h"
#include "game/match/MatchFixture.h"
#include "game/presentation/CoinEffect.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

class CoinFlight : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        Boot();
        ASSERT_TRUE(UI().goldTxtMainPanel);
        gold0 = GC().gold;
    }
    // A coin as a killed fighter spills it: from the pool, pushed, then sent on its way.
    CoinEffect* Spill(Vec3 at, Vec2 push, int gold = 1) {
        engine::GameObject* o = M().pool().Spawn(CoinEffect::kPrefab, at, M().poolTF);
        o->GetComponent<engine::Rigidbody2D>()->AddForce(push);
        auto* coin = o->GetComponent<CoinEffect>();
        coin->OnStartInGame(gold);
        return coin;
    }
    int gold0 = 0;
};

TEST_F(CoinFlight, SpillsHangsShrinksAndFliesIntoTheCounter) {
    CoinEffect* coin = Spill({8, -2, 0}, {45, 60}, 3);
    Vec2 target;
    ASSERT_TRUE(coin->TargetPosition(target));
    EXPECT_GT(target.y, 5.f); // the counter is at the top of the screen
    EXPECT_GE(coin->speed, coin->minSpeed);
    EXPECT_LE(coin->speed, coin->maxSpeed);

    Seconds(1.0f);
    Vec3 p = coin->transform()->position();
    EXPECT_GT(p.y, -2.f); // thrown up and out by the push
    EXPECT_GT(p.x, 8.f);
    EXPECT_TRUE(coin->rb->simulated());
    EXPECT_FALSE(coin->isRun);

    Seconds(1.1f); // past 2 s: held still
    EXPECT_FALSE(coin->rb->simulated());
    Vec3 held = coin->transform()->position();
    Frames(5);
    EXPECT_EQ(coin->transform()->position().x, held.x);
    EXPECT_FALSE(coin->isRun);

    Seconds(0.2f); // past 2.25 s: shrinking on its way
    EXPECT_TRUE(coin->isRun);
    // Earned and saved when spilled; the counter waits for the coin.
    EXPECT_EQ(GC().gold, gold0 + 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GamePlayVariable::gold, -1), gold0 + 3);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0));
    float before = coin->transform()->localScale().x;
    Frames(10);
    EXPECT_LT(coin->transform()->localScale().x, before);

    for (int f = 0; f < 300 && coin->gameObject()->activeSelf(); ++f) Frames(1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(GC().gold, gold0 + 3); // counted once
    EXPECT_EQ(M().pool().FreeCount(CoinEffect::kPrefab), 1);
    engine::GameObject* fx = world->Find("fxGoldMainPanel");
    ASSERT_TRUE(fx);
    EXPECT_GT(fx->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
    Seconds(1);
    EXPECT_EQ(GC().gold, gold0 + 3);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + 3)); // counted up on landing
    EXPECT_EQ(UI().goldChange->goldInFlight, 0);
}

TEST_F(CoinFlight, CoinAlreadyAtTheCounterCountsAtOnce) {
    CoinEffect* coin = Spill({0, 0, 0}, {0, 0});
    Seconds(2.1f);
    Vec2 target;
    ASSERT_TRUE(coin->TargetPosition(target));
    coin->transform()->SetPosition({target.x + 0.05f, target.y, 0});
    while (!coin->isRun) Frames(1);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0));
    Frames(1);
    EXPECT_EQ(GC().gold, gold0 + 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    Frames(3);
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + 1));
}

TEST_F(CoinFlight, ReusedCoinStartsWholeAndFliesAgain) {
    CoinEffect* first = Spill({-6, 0, 0}, {-40, 55});
    Seconds(6);
    ASSERT_FALSE(first->gameObject()->activeSelf());
    CoinEffect* again = Spill({6, 0, 0}, {40, 55}, 2);
    EXPECT_EQ(again, first); // the same pooled coin
    EXPECT_EQ(again->transform()->localScale().x, 1.f);
    EXPECT_FALSE(again->isRun);
    Seconds(1);
    EXPECT_GT(again->transform()->position().x, 6.f); // pushed afresh, no leftover motion
    Seconds(5);
    EXPECT_EQ(GC().gold, gold0 + 3);
}

// --- the end of a reward animation ---------------------------------------------------------------

TEST(RewardAmount, TheTextAfterItsSignIsTheAmount) {
    struct Case {
        const char* text;
        int amount;
    } cases[] = {{"+150", 150}, {"+5", 5}, {"+0", 0}, {"", 0}, {"+", 0}, {"+12a", 0}, {"x", 0}};
    for (const Case& c : cases) EXPECT_EQ(EndAnimation::AmountOf(c.text), c.amount) << c.text;
}

TEST_F(CoinFlight, EndOfRewardAnimationCreditsItsAmountAndHides) {
    engine::GameObject* award = world->CreateObject("awardAnim", UI().transform());
    auto* end = award->AddComponent<EndAnimation>();
    end->goldAddCoin = engine::UIText::Create(award->transform(), "goldAddCoin", "+250", 40,
                                              engine::Anchor::Center, {0, 0}, {200, 60});
    end->OnEndAnimation();
    EXPECT_FALSE(award->activeSelf());
    EXPECT_EQ(GC().gold, gold0 + 250);
    Seconds(1); // the counter counts up to it
    EXPECT_EQ(UI().goldTxtMainPanel->text, std::to_string(gold0 + 250));
}

} // namespace
