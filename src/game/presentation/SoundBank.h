#pragma once
// Every sound of the game, synthesised from short recipes: no sound files. The clips carry the
// names the sound manager's table uses; three of them are looping tunes for the music stream
// (`bg1`, `bg2` in matches, `bgNoel` around them).
#include <memory>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class SoundBank {
  public:
    // Every clip exists at once but is synthesised only when its samples are first read (a
    // play on an open mixer, a test), so start-up pays nothing for sounds it does not play.
    // The same bytes every time: each recipe seeds its own generator.
    SoundBank();
    // Every clip synthesised now, on up to `threads` threads (0: one per core, at most 8). The
    // clips are independent, so the result does not depend on the thread count.
    explicit SoundBank(int threads);
    ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    using Clip = const engine::AudioClip*;
    Clip bg1 = nullptr, bg2 = nullptr, bgNoel = nullptr;
    Clip headshot = nullptr, dead = nullptr, trungnguoi = nullptr;
    Clip trungGo = nullptr, attackShield = nullptr, arrowExplosion = nullptr;
    Clip fire = nullptr, keoCung = nullptr;
    Clip fireGrowSmall = nullptr, fireGrowBig = nullptr, ice = nullptr, useShield = nullptr, heal = nullptr;
    Clip spin = nullptr, scroll = nullptr, clickButton = nullptr, clickButtonInfoScroll = nullptr;
    Clip openBox = nullptr, upgrade = nullptr, getNewWeapon = nullptr, coinAdd = nullptr, dongDau = nullptr;
    Clip endGameWin = nullptr, endGameLose = nullptr, endGameDraw = nullptr;
    Clip blackList = nullptr, blackListComplete = nullptr;

    // By table name; null for an unknown name.
    Clip Find(std::string_view name) const;
    // Every clip, in the order of Names().
    const std::vector<std::unique_ptr<engine::AudioClip>>& clips() const { return clips_; }

    // Peak levels, dBFS: the mixer sums without a limiter, so the tune sits under the effects and
    // a tune with two effects on top stays clear of the rail.
    static constexpr float kEffectPeakDb = -6.f;
    static constexpr float kTunePeakDb = -10.f;

    // Synthesises the clips not made yet on a worker thread, the menu's tune first, so that a
    // game with a sound device rarely makes one on the spot. Stopped (between clips) and joined
    // when the bank goes.
    void MakeInBackground();
    void MakeAll(int threads = 0);

    static std::span<const std::string_view> Names();
    static bool IsMusic(std::string_view name); // the looping tunes, played on the music bus

  private:
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
    std::jthread worker_;
};

} // namespace game
