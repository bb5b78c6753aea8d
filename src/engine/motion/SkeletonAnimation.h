#pragma once
// Animations of skeletal figures, the track player and the component that draws a figure.
//
// An Animation holds timelines keyed in seconds: bone rotation and translation (offsets from the set-up
// pose), bone scale (a factor of it), slot colour and slot attachment, plus named events. Each key
// says how to reach the next one: linear or stepped (hold, then jump). Before the first key a
// timeline holds the first value, after the last key the last value; attachment keys always step.
//
// AnimationState plays animations on numbered tracks; higher tracks are applied over lower ones.
// - SetAnimation replaces what a track plays at once (crossfading for the mix time, if one is set)
//   and drops whatever was queued there. AddAnimation queues behind the track's last entry: a delay
//   above 0 counts from the start of that entry; a delay of 0 or less counts from its end (the end of
//   its current loop when it loops), so 0 starts it right as the previous one finishes. On an empty
//   track AddAnimation starts the entry after `delay` seconds.
// - A one-shot animation holds its last pose once it ends, until something replaces it. A looping
//   one wraps. Complete fires at the end of every pass, events when the time crosses them.
// - Time is counted in whole engine ticks, so a queued start 1.5 s later lands on exactly the 90th
//   frame at 60 frames a second.
// - Callbacks run after the state has been updated (never in the middle of it), per entry first, then
//   the state's own; they may set or queue animations. A TrackEntry pointer stays valid until its End
//   callback has returned; entries dropped from a queue before they started are released silently.
// - Every Apply starts from the set-up pose of the bones. Slot colours and attachments stay as the
//   animations (or code) left them, except that when an entry ends, the slots it keyed go back to
//   their set-up colour and attachment. So keep attachment keys off slots whose attachment code
//   chooses (the weapon slots): key their colour's alpha to hide them for a moment instead.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Time.h"
#include "engine/draw/Renderer.h"
#include "engine/motion/Skeleton.h"

namespace engine {

enum class CurveType : uint8_t { Linear, Stepped };

enum class BoneProperty : uint8_t { Rotate, Translate, Scale };

struct ScalarKey {
    float time = 0;
    float value = 0;
    CurveType curve = CurveType::Linear; // towards the next key
};

struct Vec2Key {
    float time = 0;
    Vec2 value{};
    CurveType curve = CurveType::Linear;
};

struct ColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    CurveType curve = CurveType::Linear;
};

struct AttachmentKey {
    float time = 0;
    std::string name; // "" hides the slot's attachment
};

struct BoneTimeline {
    std::string bone;
    int boneIndex = -1; // resolved when the animation joins its SkeletonData
    BoneProperty property = BoneProperty::Rotate;
    std::vector<Vec2Key> keys; // Rotate uses value.x (degrees)

    Vec2 Sample(float time) const;
};

struct SlotColorTimeline {
    std::string slot;
    int slotIndex = -1;
    std::vector<ColorKey> keys;

    Color Sample(float time) const;
};

struct SlotAttachmentTimeline {
    std::string slot;
    int slotIndex = -1;
    std::vector<AttachmentKey> keys;

    // The name in force at `time` (the first key's before it); null without keys.
    const std::string* Sample(float time) const;
};

struct SkeletonEvent {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Animation {
  public:
    // A duration of 0 means up to the last key or event.
    explicit Animation(std::string name, float duration = 0) : name_(std::move(name)), duration_(duration) {}

    const std::string& name() const { return name_; }
    float duration() const;

    // Keys must be in time order.
    Animation& Rotate(std::string bone, std::vector<ScalarKey> keys);
    Animation& Translate(std::string bone, std::vector<Vec2Key> keys);
    Animation& Scale(std::string bone, std::vector<Vec2Key> keys);
    Animation& SlotColor(std::string slot, std::vector<ColorKey> keys);
    Animation& SlotAttachment(std::string slot, std::vector<AttachmentKey> keys);
    Animation& Event(SkeletonEvent event); // kept in time order
    Animation& Event(float time, std::string name) { return Event(SkeletonEvent{time, std::move(name)}); }

    // Poses `skeleton` at `time` seconds (already wrapped or clamped by the caller). Bone values and
    // colours move from what the skeleton holds towards the animation's by `alpha` (1 replaces);
    // attachments are set when `alpha` > 0. Timelines never resolved are skipped.
    void Apply(Skeleton& skeleton, float time, float alpha = 1) const;

    const std::vector<BoneTimeline>& boneTimelines() const { return bones_; }
    const std::vector<SlotColorTimeline>& colorTimelines() const { return colors_; }
    const std::vector<SlotAttachmentTimeline>& attachmentTimelines() const { return attachments_; }
    const std::vector<SkeletonEvent>& events() const { return events_; }

    // Looks up bone and slot indices (SkeletonData::AddAnimation does this).
    void Resolve(const SkeletonData& data);

  private:
    std::string name_;
    float duration_ = 0;
    std::vector<BoneTimeline> bones_;
    std::vector<SlotColorTimeline> colors_;
    std::vector<SlotAttachmentTimeline> attachments_;
    std::vector<SkeletonEvent> events_;
};

class AnimationState;

class TrackEntry {
  public:
    const Animation* animation() const { return animation_; }
    int trackIndex() const { return track_; }
    bool loop = false;
    float timeScale = 1; // this entry's speed (on top of the state's)
    float alpha = 1;     // weight over the tracks below
    // Crossfade from the entry it replaces, in seconds; set from the state's mixes, changeable
    // until the entry starts.
    float mixDuration = 0;

    // Seconds this entry has played (0 until a delayed start has passed).
    float trackTime() const { return static_cast<float>(TicksToSeconds(time_)); }
    // Position inside the animation: wrapped when looping, held at the end otherwise.
    float animationTime() const;
    // For a queued entry, when it starts on its predecessor's clock; for a delayed first entry, the
    // time left before it starts.
    float delay() const { return static_cast<float>(TicksToSeconds(delay_)); }
    bool IsComplete() const; // has reached the end of its animation at least once
    TrackEntry* next() const { return next_; }
    TrackEntry* mixingFrom() const { return mixingFrom_; }

    std::function<void(TrackEntry&)> onStart;     // it became the track's entry
    std::function<void(TrackEntry&)> onInterrupt; // another entry replaced it
    std::function<void(TrackEntry&)> onComplete;  // end of each pass
    std::function<void(TrackEntry&)> onEnd;       // no longer applied (last call for this entry)
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

  private:
    friend class AnimationState;
    void Reset();
    Ticks Duration() const;
    Ticks AnimationTicks() const;

    const Animation* animation_ = nullptr;
    int track_ = 0;
    Ticks time_ = 0;        // on this entry's clock
    Ticks eventsDone_ = -1; // events and completes up to here have fired
    Ticks delay_ = 0;
    bool waiting_ = false; // a first entry counting down its delay
    bool ended_ = false;
    Ticks mixTime_ = 0, mixTicks_ = 0;
    TrackEntry* mixingFrom_ = nullptr;
    TrackEntry* next_ = nullptr;
};

class AnimationState {
  public:
    AnimationState() = default;
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void SetData(std::shared_ptr<const SkeletonData> data); // clears every track
    const SkeletonData* data() const { return data_.get(); }

    // Unknown names are logged and change nothing (null is returned).
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
    TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
    // Stops the track at once (End for what it plays; its queue is dropped).
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Crossfade times: per pair of animation names, else `defaultMix`.
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(const Animation* from, const Animation* to) const;
    float defaultMix = 0;
    float timeScale = 1;

    // Advances every track by dt seconds (times timeScale), then runs the callbacks.
    void Update(float dt);
    // Poses the skeleton from the tracks (bones from their set-up pose). Runs no callbacks.
    void Apply(Skeleton& skeleton);

    std::function<void(TrackEntry&)> onStart, onInterrupt, onComplete, onEnd;
    std::function<void(TrackEntry&, const SkeletonEvent&)> onEvent;

  private:
    enum class Note : uint8_t { Start, Interrupt, Complete, End, Event };
    struct Pending {
        Note note;
        TrackEntry* entry;
        const SkeletonEvent* event;
    };
    struct Mix {
        std::string from, to;
        float seconds;
    };

    TrackEntry* NewEntry(int track, const Animation* animation, bool loop);
    void Release(TrackEntry* e);
    void DropQueue(TrackEntry* e);
    void EndEntry(TrackEntry* e);
    void Advance(int track, TrackEntry* e, Ticks real);
    void FireUpTo(TrackEntry* e, Ticks to, bool handOver);
    TrackEntry*& Track(int track);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<TrackEntry*> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> entries_; // every entry ever made, for ownership
    std::vector<TrackEntry*> free_;
    std::vector<Pending> pending_;
    std::vector<int> slotsToReset_;
    std::vector<Mix> mixes_;
    bool draining_ = false;
};

// A skeletal figure on an object: plays its AnimationState every frame (in RenderUpdate, i.e. only
// while the object is shown) and draws its slots through the object's transform. In screen space the
// transform is in output pixels, y down; the figure, authored y up, is drawn upright.
class SkeletonAnimation : public Renderable {
  public:
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data) { Initialize(std::move(data)); }

    // A fresh skeleton in its set-up pose with no skin and empty tracks.
    void Initialize(std::shared_ptr<const SkeletonData> data);
    bool valid() const { return skeleton_.valid(); }

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return state_; }

    float timeScale = 1;
    DrawSpace space = DrawSpace::World;
    DrawSpace drawSpace() const override { return space; }

    // Poses the skeleton from its tracks now without advancing time: after a skin or attachment change
    // made outside the frame's animation update.
    void Refresh();

    void RenderUpdate(float dt) override;
    void Render(Renderer& r) override;
    // Skeleton space -> the renderer's space for this object.
    Affine SkeletonToSpace() const;

  private:
    Skeleton skeleton_;
    AnimationState state_;
};

} // namespace engine
