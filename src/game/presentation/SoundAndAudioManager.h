#pragma once
// The background track and every sound of the game. Two saved switches rule it: `GameController.sound`
// ("Sound") for the background, `GameController.music` ("Audio") for every effect.
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/presentation/SoundBank.h"

namespace game {

class SoundAndAudioManager : public engine::Component {
  public:
    static inline SoundAndAudioManager* instance = nullptr;

    engine::AudioSource* audioSourceBG = nullptr; // the background player (this object's source)
    engine::AudioSource* otherSource = nullptr;   // interface and event sounds
    float curTime = 0;
    bool isRunBG = true;

    static constexpr float kMusicPhase = 36.0f;
    static constexpr float kSilencePhase = 10.0f;

    // The clips by their table names (bg1, bg2, bgNoel, fire, keoCung, ...).
    const SoundBank& clips() const { return *bank_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetSound(engine::AudioSource* source);
    void SetAudio(engine::AudioSource* source);
    void TurnOnSound(engine::AudioSource* source);
    void TurnOffSound(engine::AudioSource* source);
    void TurnOnAudio(engine::AudioSource* source);
    void TurnOffAudio(engine::AudioSource* source);
    void SetAudioHuman(engine::AudioSource* source, const engine::AudioClip* clip);
    void SetAudioOther(const engine::AudioClip* clip);
    void SetAudioOther(const engine::AudioClip* clip, engine::AudioSource* source);

    // One bank per launch; each clip is synthesised when first needed (ahead of time on a worker
    // while a mixer is open). Tests may share it.
    static const SoundBank& SharedBank();

  private:
    const SoundBank* bank_ = nullptr;
};

} // namespace game
