// The sponsored video in the real game scene: it speaks the player's language, and none of its
// texts runs into another or under the close button. Pictures go to build/.../shots/video_*.png.
#include "game/TextLook.h"
#include "game/content/GameContent.h"
#include "game/match/MatchFixture.h"
#include "game/services/DesktopNative.h"
#include "game/services/Sdk.h"
#include "game/services/SponsoredVideo.h"

using namespace game;

namespace {

class SponsoredVideoLook : public matchtest::MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        saved_ = DesktopNative::config;
        DesktopNative::config.ads = AdsMode::Video;
    }
    void TearDown() override {
        MatchTest::TearDown();
        DesktopNative::config = saved_;
    }

  private:
    NativeConfig saved_;
};

TEST_F(SponsoredVideoLook, ItSpeaksThePlayersLanguageAndNoTextTouchesAnother) {
    const char* names[] = {"en", "ru", "de", "zh"};
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{2560, 1080}}) {
        engine::Screen::ApplyWindowSize(w, h);
        Boot();
        for (int lang = 0; lang < 4; ++lang) {
            SCOPED_TRACE(std::string(names[lang]) + " " + std::to_string(w) + "x" + std::to_string(h));
            GC().language = lang;
            ZQ::Sdk::showVideo([](AdState) {});
            Frames(2);
            engine::GameObject* o = world->Find("SponsoredVideo");
            ASSERT_TRUE(o && o->activeInHierarchy());
            auto* v = o->GetComponent<SponsoredVideo>();
            const ScriptableObjectLanguage& table = GameContent::Get().languages;
            EXPECT_EQ(v->titleTxt->text, ToUpperText(table.Extra(lang, "sponsoredVideo")));
            EXPECT_EQ(v->subtitleTxt->text, table.Extra(lang, "videoSubtitle"));
            EXPECT_EQ(v->closeNoteTxt->text, table.Extra(lang, "videoCloseNote"));
            EXPECT_NE(v->rewardTxt->text.find('5'), std::string::npos) << v->rewardTxt->text;
            engine::UIText* closeLabel =
                v->closeBtn->transform()->Find("Text")->gameObject()->GetComponent<engine::UIText>();
            EXPECT_NE(closeLabel->text.find(table.Extra(lang, "close")), std::string::npos);
            if (lang != 0) {
                EXPECT_NE(v->subtitleTxt->text, table.Extra(0, "videoSubtitle"));
            }

            std::vector<engine::UIText*> texts;
            o->GetComponentsInChildren(texts, false);
            engine::Rect button = v->closeBtn->GetComponent<engine::RectTransform>()->ScreenRect();
            for (size_t i = 0; i < texts.size(); ++i) {
                engine::Rect a = textlook::Extent(texts[i]);
                EXPECT_GE(a.x, 0) << texts[i]->gameObject()->name;
                EXPECT_LE(a.x + a.w, static_cast<float>(w)) << texts[i]->gameObject()->name;
                if (texts[i] != closeLabel) {
                    EXPECT_FALSE(textlook::Overlap(a, button))
                        << texts[i]->gameObject()->name << " runs under the close button";
                }
                for (size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(textlook::Overlap(a, textlook::Extent(texts[j])))
                        << texts[i]->gameObject()->name << " runs into " << texts[j]->gameObject()->name
                        << ": \"" << texts[i]->text << "\" / \"" << texts[j]->text << "\"";
            }
            if (lang == 0 || lang == 3)
                textlook::Shot(*world, w, h,
                               "video_" + std::string(names[lang]) + "_" + std::to_string(w) + "x" +
                                   std::to_string(h) + ".png");
            v->Close();
            Frames(2);
        }
        world.reset();
        engine::World::SetCurrent(nullptr);
    }
}

} // namespace
