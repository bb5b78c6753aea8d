#pragma once
// A launch of the real game scene on the saved file in a directory, in a child process killed with
// SIGKILL after a given number of frames: what a kill at that moment leaves on the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/match/MatchFixture.h"

namespace killtest {

// `before` runs on the saved values before the scene boots; `each(0)` once it is up, then `each(f)`
// before each frame f of `frames`, every frame committed as the frame loop does; the kill comes after
// the last. True when the child died of it.
inline bool LaunchAndKill(const std::filesystem::path& dir, const std::function<void()>& before, int frames,
                          const std::function<void(int)>& each) {
    pid_t pid = ::fork();
    if (pid == 0) {
        struct Child : matchtest::MatchTest {
            void TestBody() override {}
            void Run(const std::filesystem::path& d, const std::function<void()>& prepare, int n,
                     const std::function<void(int)>& step) {
                SetUp();
                store.Close();
                if (!store.Open(d)) ::_exit(3);
                engine::PlayerPrefs::Install(&store);
                game::LoadingManager::WriteFirstRunDefaults();
                engine::PlayerPrefs::SetInt(game::GamePlayVariable::isPlayTutorial, 1);
                if (prepare) prepare();
                Boot();
                store.Commit();
                if (step) step(0);
                for (int f = 1; f <= n; ++f) {
                    if (step) step(f);
                    world->Frame(matchtest::kFrame);
                    store.Commit();
                }
            }
        } child;
        child.Run(dir, before, frames, each);
        ::raise(SIGKILL);
        ::_exit(5);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace killtest
