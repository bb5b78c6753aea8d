/*
 * Alternates a background track with silence on a timer and offers helpers that play clips or
 * enable sources according to the saved switches. Awake must run before Update, since it fetches
 * the shared bank and makes sure there are sources for the music and the other sounds. The first
 * manager to wake becomes the instance, and it clears that pointer when destroyed.
 */
#include "game/presentation/SoundAndAudioManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/state/GameController.h"

namespace game {

const SoundBank& SoundAndAudioManager::SharedBank() {
    static SoundBank bank;
    // With a mixer open the clips will be heard: make them ahead of their first play. Without
    // one (headless) nothing reads their samples, so nothing is ever synthesised.
    if (engine::Audio::isOpen()) bank.MakeInBackground();
    return bank;
}

void SoundAndAudioManager::Awake() {
    if (!instance) instance = this;
    bank_ = &SharedBank();
    audioSourceBG = GetComponent<engine::AudioSource>();
    if (!audioSourceBG) audioSourceBG = gameObject()->AddComponent<engine::AudioSource>();
    audioSourceBG->bus = engine::AudioBus::Music;
    audioSourceBG->loop = true;
    // A source assigned before waking is kept.
    if (!otherSource) {
        engine::GameObject* other = world()->CreateObject("otherSource", transform());
        otherSource = other->AddComponent<engine::AudioSource>();
    }
}

void SoundAndAudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SoundAndAudioManager::Update() {
    GameController* gc = GameController::instance;
    if (isRunBG) {
        // curTime is exactly 0 when a phase begins, so the track is picked then and not changed
        // midway. A match that starts during the menu track gets its own music only at the next
        // music phase, after the 10 seconds of silence.
        if (curTime == 0) {
            bool inMatch = gc && gc->stateGame == StateGame::RunningGame;
            const engine::AudioClip* track =
                inMatch ? (engine::Random::Range(0, 2) == 0 ? bank_->bg1 : bank_->bg2) : bank_->bgNoel;
            audioSourceBG->clip = track;
            audioSourceBG->Play();
        }
    } else if (curTime == 0) {
        audioSourceBG->Stop();
    }
    curTime += engine::Time::deltaTime;
    float phase = isRunBG ? kMusicPhase : kSilencePhase;
    if (curTime > phase) {
        curTime = 0;
        isRunBG = !isRunBG;
    }
}

void SoundAndAudioManager::SetSound(engine::AudioSource* source) {
    if (!source) return;
    GameController* gc = GameController::instance;
    // With no controller the sound counts as on. Playing comes after enabling.
    if (!gc || gc->sound == 1) {
        source->SetEnabled(true);
        source->Play();
    } else {
        source->SetEnabled(false);
    }
}

void SoundAndAudioManager::SetAudio(engine::AudioSource* source) {
    if (!source) return;
    GameController* gc = GameController::instance;
    // Only enables or disables the source; starting a clip is left to the caller.
    source->SetEnabled(!gc || gc->music == 1);
}

void SoundAndAudioManager::TurnOnSound(engine::AudioSource* source) {
    if (!source) return;
    source->SetEnabled(true);
    source->Play();
}

void SoundAndAudioManager::TurnOffSound(engine::AudioSource* source) {
    if (source) source->SetEnabled(false);
}

void SoundAndAudioManager::TurnOnAudio(engine::AudioSource* source) {
    if (source) source->SetEnabled(true);
}

void SoundAndAudioManager::TurnOffAudio(engine::AudioSource* source) {
    if (source) source->SetEnabled(false);
}

void SoundAndAudioManager::SetAudioHuman(engine::AudioSource* source, const engine::AudioClip* clip) {
    // The saved switches are not consulted here, unlike in SetAudioOther.
    if (!source || !clip) return;
    source->clip = clip;
    source->Play();
}

void SoundAndAudioManager::SetAudioOther(const engine::AudioClip* clip) { SetAudioOther(clip, otherSource); }

void SoundAndAudioManager::SetAudioOther(const engine::AudioClip* clip, engine::AudioSource* source) {
    GameController* gc = GameController::instance;
    // With no controller nothing plays, the opposite of SetSound and SetAudio.
    if (!source || !clip || !gc || gc->music == 0) return;
    source->clip = clip;
    source->Play();
}

} // namespace game
