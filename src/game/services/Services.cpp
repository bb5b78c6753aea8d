/*
 * Sets up the game's outside services and the script verbs that drive them. ConfigureServices
 * stores the run's options, BuildServices creates the objects that work by them, and
 * AddServiceVerbs adds commands that reach those objects through their instance pointers when run.
 * The options have to be stored before ServiceController's Awake, which chooses the fetch address
 * from them. PromotionSettled joins the states of the fetch, the downloads and the video into the
 * one answer the promotion verb waits for.
 */
#include "game/services/Services.h"

#include <nlohmann/json.hpp>

#include "engine/automation/Automation.h"
#include <chrono>
#include <thread>

#include "game/services/BridgeController.h"
#include "game/services/CrossPromotionController.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/ServiceController.h"
#include "game/services/DesktopNative.h"
#include "game/services/FaceBook.h"
#include "game/services/Sdk.h"
#include "game/services/ServiceSettings.h"

namespace game {

void ConfigureServices(const std::string& ads, bool window, bool offline) {
    DesktopNative::config.window = window;
    DesktopNative::config.offline = offline;
    std::optional<AdsMode> mode = ParseAdsMode(ads);
    // A word ParseAdsMode does not know leaves mode empty, and the window decides: Video with one,
    // Instant without.
    DesktopNative::config.ads = mode ? *mode : window ? AdsMode::Video : AdsMode::Instant;
    // A DesktopNative that already exists holds its own mode, so it is changed along with the
    // configuration.
    if (engine::World* w = engine::World::current())
        if (DesktopNative* n = w->FindService<DesktopNative>()) n->mode = DesktopNative::config.ads;
}

void BuildServices(engine::World& w) {
    ServiceSettings::Load(); // a broken settings file stops start-up here, naming the field
    DesktopNative::Current();
    // Unlike the two promotion objects below, this one and ShareScreenShot are not marked here to
    // outlive a scene load.
    engine::GameObject* bridge = w.CreateObject("BridgeController");
    bridge->AddComponent<BridgeController>();
    bridge->AddComponent<FaceBook>();
    w.CreateObject("ShareScreenShot")->AddComponent<ShareScreenShot>();
    // The promotion's settings first: the launch's fetch hands them what it gets.
    engine::GameObject* cp = w.CreateObject("CrossPromotionController");
    w.DontDestroyOnLoad(cp);
    cp->AddComponent<CrossPromotionController>();
    engine::GameObject* sc = w.CreateObject("ServiceController");
    w.DontDestroyOnLoad(sc);
    sc->AddComponent<ServiceController>();
    CrossPromotionManager::Create(w);
    // The instances are looked up on each call and nothing is captured, so the section may outlive
    // them. A missing one just leaves its member out, and with none the result is an empty object.
    engine::Automation::SetSection("CrossPromotion", [] {
        nlohmann::json j = nlohmann::json::object();
        if (ServiceController* s = ServiceController::instance) j["config"] = s->Dump();
        if (CrossPromotionController* c = CrossPromotionController::instance) j["controller"] = c->Dump();
        if (CrossPromotionManager* m = CrossPromotionManager::instance) j["manager"] = m->Dump();
        return j;
    });
}

namespace {

using Args = std::vector<std::string>;

std::string NotUp(engine::ScriptPause& p, const char* verb) {
    // The returned text is worded for the case where the retries run out.
    p.again = true; // the game scene may still be loading
    return std::string(verb) + ": the game scene did not come up";
}

} // namespace

static bool PromotionSettled() {
    ServiceController* s = ServiceController::instance;
    // "idle" means Start has not got as far as the fetch yet, so it counts as unsettled. "off",
    // "done" and "failed" all pass: a failed fetch is an end too.
    if (!s || s->state == "idle" || s->state == "fetching") return false;
    if (CrossPromotionController* c = CrossPromotionController::instance) {
        // The states are read from the dump, so renaming its members would break this test without
        // an error: a missing "state" compares unequal to "downloading" and would count as
        // settled.
        nlohmann::json d = c->Dump();
        if (d["appIcon"]["state"] == "downloading" || d["appBanner"]["state"] == "downloading") return false;
    }
    CrossPromotionManager* m = CrossPromotionManager::instance;
    // Without a manager there is no video to wait for.
    return !m || m->videoState() != "loading";
}

void AddServiceVerbs(engine::Script& script) {
    // Waits, in real time, until the launch's fetch and the downloads it started have ended: frames
    // run far faster than a server answers.
    script.AddVerb("promotion", {1, 1,
                                 [](const Args& a) -> std::string {
                                     // The word is checked here, ahead of the run step, which
                                     // therefore ignores its arguments.
                                     return a[0] == "settled" ? "" : "promotion needs \"settled\"";
                                 },
                                 [](const Args&, engine::ScriptPause& p) -> std::string {
                                     if (PromotionSettled()) return "";
                                     // The sleep turns retries into time: 15 * 500 is 7500 tries,
                                     // and at 2 ms each they last 15,000 ms. Without it they could
                                     // be used up before a server had answered.
                                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                     p.again = true;
                                     p.retryFrames = 15 * 500; // about 15 s of waiting
                                     return "promotion: the fetch did not end";
                                 }});
    script.AddVerb("ads", {1, 1,
                           [](const Args& a) -> std::string {
                               return a[0] == "succeed" || a[0] == "close" || a[0] == "error"
                                          ? ""
                                          : "ads needs succeed, close or error";
                           },
                           [](const Args& a, engine::ScriptPause&) -> std::string {
                               DesktopNative* n = DesktopNative::Current();
                               if (!n) return "ads: the game is not running";
                               // Error is the branch for whatever is left, which is right only
                               // because the check above admits just the three words. The change
                               // lasts until the mode is set again.
                               n->mode = a[0] == "succeed" ? AdsMode::Instant
                                         : a[0] == "close" ? AdsMode::Decline
                                                           : AdsMode::Error;
                               return "";
                           }});
    script.AddVerb("share", {0, 0, nullptr, [](const Args&, engine::ScriptPause& p) -> std::string {
                                 // The verb takes no words and so has no check function; the one
                                 // thing to wait for is the bridge, which may not exist yet.
                                 if (!BridgeController::instance) return NotUp(p, "share");
                                 BridgeController::instance->ShareGame(nullptr);
                                 return "";
                             }});
    script.AddVerb("page", {1, 1,
                            [](const Args& a) -> std::string {
                                // Only a place for the parsed value; the check cares whether the
                                // name is known, and the run step parses it again.
                                WebPage page;
                                return ParseWebPage(a[0], page)
                                           ? ""
                                           : "page needs store, facebook, instagram, privacy, moreGames or terms";
                            },
                            [](const Args& a, engine::ScriptPause& p) -> std::string {
                                BridgeController* b = BridgeController::instance;
                                if (!b) return NotUp(p, "page");
                                // The check has already accepted the name, so the parse below
                                // succeeds and replaces this starting value.
                                WebPage page = WebPage::Store;
                                ParseWebPage(a[0], page);
                                switch (page) {
                                case WebPage::Store:
                                    b->RateGame(nullptr);
                                    break;
                                case WebPage::Facebook:
                                    b->ShowFacebook(nullptr);
                                    break;
                                case WebPage::Instagram:
                                    b->ShowInstagram(nullptr);
                                    break;
                                case WebPage::Privacy:
                                    // This page and the more-games page go through Sdk's native
                                    // calls and not through b. The verb has still waited for b, so
                                    // all six pages need the game scene to be up.
                                    ZQ::Sdk::showPrivacy();
                                    break;
                                case WebPage::MoreGames:
                                    ZQ::Sdk::showMoreGame();
                                    break;
                                case WebPage::Terms:
                                    b->ShowTermsOfService();
                                    break;
                                }
                                return "";
                            }});
}

} // namespace game
