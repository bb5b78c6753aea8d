// The per-frame RenderUpdate pass (trails, particles) while updates show, hide or destroy others:
// each active, enabled one is updated once, in the order they were first enabled.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/draw/Renderer.h"

using namespace engine;

namespace {

constexpr Ticks kFrame = kTicksPerSecond / 60;

// Logs its object's name on each RenderUpdate; Render stays empty, as only the update pass matters
// here.
struct Effect : Renderable {
    std::vector<std::string>* log = nullptr;
    std::function<void()> onUpdate; // run once
    void Render(Renderer&) override {}
    void RenderUpdate(float) override {
        if (log) log->push_back(gameObject()->name);
        // Taken out and cleared before the call, so it runs once and survives the destruction of
        // its owner.
        if (auto f = std::move(onUpdate)) {
            onUpdate = nullptr;
            f();
        }
    }
};

// Checks two frames per case: the one in which an update changes the others, and the one after it,
// where an entry lost or doubled by the change would show.
TEST(RenderUpdatePass, AnUpdateThatChangesOthersLeavesThePassInOrder) {
    struct Case {
        const char* what;
        int actor; // 0..3: a b c d (d starts hidden when `dHidden`)
        bool dHidden;
        std::function<void(GameObject* [4])> act;
        std::vector<std::string> pass;
    };
    // An effect hidden before its turn drops out (a hides c: a b d), one hidden after it has
    // already been logged (c hides a: a b c d), and d, shown by a, is reached in the same pass.
    const Case cases[] = {
        {"a hides c", 0, false, [](GameObject* o[4]) { o[2]->SetActive(false); }, {"a", "b", "d"}},
        {"c hides a", 2, false, [](GameObject* o[4]) { o[0]->SetActive(false); }, {"a", "b", "c", "d"}},
        {"b shows a again and hides itself", 1, false,
         [](GameObject* o[4]) { o[0]->SetActive(false), o[0]->SetActive(true), o[1]->SetActive(false); },
         {"a", "b", "c", "d"}},
        {"a shows the hidden d", 0, true, [](GameObject* o[4]) { o[3]->SetActive(true); }, {"a", "b", "c", "d"}},
        {"a disables c's effect", 0, false, [](GameObject* o[4]) { o[2]->GetComponent<Effect>()->SetEnabled(false); },
         {"a", "b", "d"}},
        {"b destroys c at once", 1, false, [](GameObject* o[4]) { o[2]->world()->DestroyImmediate(o[2]); },
         {"a", "b", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        World w;
        GameObject* o[4];
        const char* names[] = {"a", "b", "c", "d"};
        for (int i = 0; i < 4; ++i) {
            o[i] = w.CreateObject(names[i]);
            o[i]->AddComponent<Effect>()->log = &log;
        }
        w.Frame(kFrame);
        // Hidden only after a first frame with all four, so d has been enabled before and returns
        // to its old place, last.
        if (c.dHidden) o[3]->SetActive(false);
        w.Frame(kFrame);
        log.clear();
        o[c.actor]->GetComponent<Effect>()->onUpdate = [&] { c.act(o); };
        w.Frame(kFrame);
        EXPECT_EQ(log, c.pass);
        log.clear();
        w.Frame(kFrame);
        std::vector<std::string> next;
        // After the destroying case o[2] dangles, so each pointer is looked up among the living
        // roots first, and && keeps it from being followed if it is not there. When c has hidden
        // a, next becomes b c d.
        const std::vector<GameObject*> roots = w.Roots();
        for (int i = 0; i < 4; ++i)
            if (std::find(roots.begin(), roots.end(), o[i]) != roots.end() && o[i]->activeInHierarchy() &&
                o[i]->GetComponent<Effect>()->enabled())
                next.push_back(names[i]);
        EXPECT_EQ(log, next) << "the frame after: every shown one, once";
    }
}

} // namespace
