/*
 * Plays keyed animations on a skeleton, with several tracks, queues and crossfades. An Animation
 * samples its timelines and blends the result into the live pose; AnimationState decides which
 * animations run, and at what time, counting in whole Ticks so that event and loop boundaries
 * compare exactly. Starts, ends and events are first gathered in pending_ and delivered by Drain
 * once the tracks are consistent, and an entry goes back to the pool after its End is delivered.
 * Each frame the component runs Update, then Apply, then the world transform, in that order.
 */
#include "engine/motion/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Track numbers run from 0 to 63. Track grows tracks_ up to the number asked for, so this also
// bounds the vector.
constexpr int kMaxTracks = 64;
// Passes of a looping animation reported in one update at most (a tiny loop and a long stall).
constexpr Ticks kMaxPassesPerUpdate = 64;

// Index of the key whose segment holds `time` (the last key with key.time <= time), given that
// time lies strictly inside the keys' span.
template <class Key>
size_t Segment(const std::vector<Key>& keys, float time) {
    // The keys must be sorted by time. With keys at 0, 1 and 2 and time 1, the first later key is
    // index 2, so the segment is 1; of keys sharing a time, the last wins.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(next - keys.begin()) - 1;
}

// Holds the first value before the keys and the last one after them, and blends linearly between.
// Keys of 0 at 1 s and 10 at 3 s give 2.5 at 1.5 s. The keys must not be empty; a single key is
// caught by the two end tests, so keys[i + 1] always exists.
template <class Key, class Value, class Get>
Value SampleKeys(const std::vector<Key>& keys, float time, Get get) {
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    size_t i = Segment(keys, time);
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float span = b.time - a.time;
    // The earlier key's curve governs the segment. The span test also keeps the division below
    // from dividing by zero.
    if (a.curve == CurveType::Stepped || span <= 0) return get(a);
    return Lerp(get(a), get(b), (time - a.time) / span);
}

Ticks ScaleTicks(Ticks t, float scale) {
    if (scale == 1) return t;
    // A zero or negative scale stops time, so an entry never runs backwards.
    return scale > 0 ? static_cast<Ticks>(std::llround(static_cast<double>(t) * scale)) : 0;
}

// The inverse of ScaleTicks, turning an entry's own time back into step time: 40 ticks at scale 2
// took 20. Scale 0 yields 0 rather than a division by zero.
Ticks UnscaleTicks(Ticks t, float scale) {
    if (scale == 1) return t;
    return scale > 0 ? static_cast<Ticks>(std::llround(static_cast<double>(t) / scale)) : 0;
}

Ticks ToTicks(float seconds) { return SecondsToTicks(static_cast<double>(seconds)); }
float ToSeconds(Ticks t) { return static_cast<float>(TicksToSeconds(t)); }

} // namespace

// --- timelines ----------------------------------------------------------------------------------

Vec2 BoneTimeline::Sample(float time) const {
    // The neutral value depends on how Apply uses it: scale is multiplied onto the setup pose, the
    // others are added to it.
    if (keys.empty()) return property == BoneProperty::Scale ? Vec2{1, 1} : Vec2{};
    return SampleKeys<Vec2Key, Vec2>(keys, time, [](const Vec2Key& k) { return k.value; });
}

Color SlotColorTimeline::Sample(float time) const {
    if (keys.empty()) return {};
    return SampleKeys<ColorKey, Color>(keys, time, [](const ColorKey& k) { return k.color; });
}

// Names are held until the next key, never blended. Null means there are no keys, while a pointer
// to an empty name means the slot is to be hidden.
const std::string* SlotAttachmentTimeline::Sample(float time) const {
    if (keys.empty()) return nullptr;
    if (time <= keys.front().time) return &keys.front().name;
    if (time >= keys.back().time) return &keys.back().name;
    return &keys[Segment(keys, time)].name;
}

// --- animations ---------------------------------------------------------------------------------

float Animation::duration() const {
    // A set duration wins even if keys lie beyond it; otherwise the latest key or event decides.
    // Reading just the back of each list relies on time order.
    if (duration_ > 0) return duration_;
    float d = 0;
    for (const auto& t : bones_)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    for (const auto& t : colors_)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    for (const auto& t : attachments_)
        if (!t.keys.empty()) d = std::max(d, t.keys.back().time);
    if (!events_.empty()) d = std::max(d, events_.back().time);
    return d;
}

Animation& Animation::Rotate(std::string bone, std::vector<ScalarKey> keys) {
    BoneTimeline t{std::move(bone), -1, BoneProperty::Rotate, {}};
    // Rotation travels in the x of a Vec2 key, so all bone properties share one timeline type and
    // one sampler.
    t.keys.reserve(keys.size());
    for (const ScalarKey& k : keys) t.keys.push_back(Vec2Key{k.time, {k.value, 0}, k.curve});
    bones_.push_back(std::move(t));
    return *this;
}

Animation& Animation::Translate(std::string bone, std::vector<Vec2Key> keys) {
    bones_.push_back(BoneTimeline{std::move(bone), -1, BoneProperty::Translate, std::move(keys)});
    return *this;
}

Animation& Animation::Scale(std::string bone, std::vector<Vec2Key> keys) {
    bones_.push_back(BoneTimeline{std::move(bone), -1, BoneProperty::Scale, std::move(keys)});
    return *this;
}

Animation& Animation::SlotColor(std::string slot, std::vector<ColorKey> keys) {
    colors_.push_back(SlotColorTimeline{std::move(slot), -1, std::move(keys)});
    return *this;
}

Animation& Animation::SlotAttachment(std::string slot, std::vector<AttachmentKey> keys) {
    attachments_.push_back(SlotAttachmentTimeline{std::move(slot), -1, std::move(keys)});
    return *this;
}

Animation& Animation::Event(SkeletonEvent event) {
    // Inserting after equal times keeps events in time order, and those with the same time in the
    // order they were added. duration and FireUpTo rely on this.
    auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const SkeletonEvent& e) { return t < e.time; });
    events_.insert(at, std::move(event));
    return *this;
}

void Animation::Resolve(const SkeletonData& data) {
    // Returning true lets the warning sit inside the erase conditions below: it is reached only
    // when the index just stored is negative, and the timeline is then removed.
    auto unknown = [this](const char* what, const std::string& name) {
        LogWarning("skeleton: animation \"" + name_ + "\" keys an unknown " + what + " \"" + name + "\"");
        return true;
    };
    std::erase_if(bones_, [&](BoneTimeline& t) {
        t.boneIndex = data.FindBone(t.bone);
        return t.boneIndex < 0 && unknown("bone", t.bone);
    });
    std::erase_if(colors_, [&](SlotColorTimeline& t) {
        t.slotIndex = data.FindSlot(t.slot);
        return t.slotIndex < 0 && unknown("slot", t.slot);
    });
    std::erase_if(attachments_, [&](SlotAttachmentTimeline& t) {
        t.slotIndex = data.FindSlot(t.slot);
        return t.slotIndex < 0 && unknown("slot", t.slot);
    });
}

// Keys are relative to the setup pose, and alpha blends from whatever the pose holds now, so
// successive calls layer over each other. An alpha of 0 or less changes nothing, and above 1
// counts as 1.
void Animation::Apply(Skeleton& skeleton, float time, float alpha) const {
    const SkeletonData* data = skeleton.data();
    if (!data || alpha <= 0) return;
    auto& bones = skeleton.bones();
    for (const BoneTimeline& t : bones_) {
        if (t.boneIndex < 0 || static_cast<size_t>(t.boneIndex) >= bones.size() || t.keys.empty()) continue;
        BonePose& pose = bones[static_cast<size_t>(t.boneIndex)].pose;
        const BonePose& setup = data->bones()[static_cast<size_t>(t.boneIndex)].setup;
        Vec2 v = t.Sample(time);
        switch (t.property) {
        case BoneProperty::Rotate: {
            // From 170 to a target of -170 the difference of -340 wraps to 20, so alpha 0.5 gives
            // 180 instead of swinging back through 0.
            float target = setup.rotation + v.x;
            // Crossfades turn the short way round.
            pose.rotation = alpha >= 1 ? target : pose.rotation + WrapDegrees(target - pose.rotation) * alpha;
            break;
        }
        case BoneProperty::Translate:
            pose.x = Lerp(pose.x, setup.x + v.x, std::min(alpha, 1.0f));
            pose.y = Lerp(pose.y, setup.y + v.y, std::min(alpha, 1.0f));
            break;
        case BoneProperty::Scale:
            // Keyed scale multiplies the setup scale: setup 2 with key 1.5 aims at 3, and alpha
            // 0.5 starting from 2 gives 2.5.
            pose.scaleX = Lerp(pose.scaleX, setup.scaleX * v.x, std::min(alpha, 1.0f));
            pose.scaleY = Lerp(pose.scaleY, setup.scaleY * v.y, std::min(alpha, 1.0f));
            break;
        }
    }
    auto& slots = skeleton.slots();
    for (const SlotColorTimeline& t : colors_) {
        if (t.slotIndex < 0 || static_cast<size_t>(t.slotIndex) >= slots.size() || t.keys.empty()) continue;
        Color& c = slots[static_cast<size_t>(t.slotIndex)].color;
        // Unlike the bone values, a keyed colour replaces the slot's setup colour and is not
        // combined with it.
        c = alpha >= 1 ? t.Sample(time) : Lerp(c, t.Sample(time), alpha);
    }
    for (const SlotAttachmentTimeline& t : attachments_) {
        if (t.slotIndex < 0 || static_cast<size_t>(t.slotIndex) >= slots.size()) continue;
        const std::string* name = t.Sample(time);
        if (!name) continue;
        // Attachments cannot be blended, so they switch fully at any alpha above 0. The name is
        // looked up on each call, so a skin change takes effect at the next Apply.
        slots[static_cast<size_t>(t.slotIndex)].attachment =
            name->empty() ? nullptr : skeleton.GetAttachment(t.slotIndex, *name);
    }
}

// --- track entries ------------------------------------------------------------------------------

void TrackEntry::Reset() { *this = TrackEntry(); }

Ticks TrackEntry::Duration() const { return animation_ ? ToTicks(animation_->duration()) : 0; }

Ticks TrackEntry::AnimationTicks() const {
    Ticks d = Duration();
    if (d <= 0) return 0;
    // With a duration of 100 and a time of 250, a looping entry is at 50, while one that plays
    // once stays at 100.
    return loop ? time_ % d : std::min(time_, d);
}

float TrackEntry::animationTime() const { return ToSeconds(AnimationTicks()); }

// Goes by the time up to which notes have been queued, so a looping entry counts as complete from
// the end of its first pass onwards.
bool TrackEntry::IsComplete() const { return eventsDone_ >= Duration(); }

// --- the state ----------------------------------------------------------------------------------

AnimationState::~AnimationState() = default;

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    // Clearing comes first because ending the entries still reads their animations, which the old
    // data owns.
    ClearTracks();
    data_ = std::move(data);
    // The clearing above has just queued slot indices that belong to the old data.
    slotsToReset_.clear();
}

// The number must have passed CheckTrack. The reference lasts until tracks_ grows again, so
// callers write through it before Drain runs callbacks that may add tracks.
TrackEntry*& AnimationState::Track(int track) {
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1, nullptr);
    return tracks_[static_cast<size_t>(track)];
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[static_cast<size_t>(track)]
                                                                     : nullptr;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
    TrackEntry* e;
    // Reuses a released entry when there is one. entries_ owns them all, each in its own
    // allocation, so the raw pointers in tracks, queues and notes survive its growth.
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        entries_.push_back(std::make_unique<TrackEntry>());
        e = entries_.back().get();
    }
    // The remaining fields hold their defaults, since Release resets an entry before pooling it.
    e->animation_ = animation;
    e->track_ = track;
    e->loop = loop;
    return e;
}

void AnimationState::Release(TrackEntry* e) {
    // The reset drops the entry's callbacks too, so they cannot carry over to its next use. A
    // pointer kept by the caller may from now on refer to another animation.
    e->Reset();
    free_.push_back(e);
}

// Queued entries have not started, so they go back to the pool without any Start or End.
void AnimationState::DropQueue(TrackEntry* e) {
    while (e) {
        // Read before Release, whose reset clears the link.
        TrackEntry* n = e->next_;
        Release(e);
        e = n;
    }
}

void AnimationState::EndEntry(TrackEntry* e) {
    // Without this an entry ended twice would be released twice and handed out to two users.
    if (e->ended_) return;
    e->ended_ = true;
    if (e->mixingFrom_) {
        EndEntry(e->mixingFrom_);
        e->mixingFrom_ = nullptr;
    }
    // Apply restores the bones each time but not the slots, so the slots this animation wrote are
    // noted for its next call to restore.
    for (const auto& t : e->animation_->colorTimelines()) slotsToReset_.push_back(t.slotIndex);
    for (const auto& t : e->animation_->attachmentTimelines()) slotsToReset_.push_back(t.slotIndex);
    // The entry is not released yet, because End callbacks still get to read it.
    pending_.push_back({Note::End, e, nullptr});
}

static bool CheckTrack(int track) {
    if (track >= 0 && track < kMaxTracks) return true;
    LogError("skeleton: track " + std::to_string(track) + " is out of range");
    return false;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        LogWarning("skeleton: no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return SetAnimation(track, a, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || !CheckTrack(track)) return nullptr;
    TrackEntry* e = NewEntry(track, animation, loop);
    TrackEntry*& slot = Track(track);
    if (TrackEntry* cur = slot) {
        DropQueue(cur->next_);
        cur->next_ = nullptr;
        e->mixDuration = GetMix(cur->animation_, animation);
        pending_.push_back({Note::Interrupt, cur, nullptr});
        // An entry still waiting out its delay has not posed anything, so there is nothing to fade
        // from.
        if (e->mixDuration > 0 && !cur->waiting_) {
            // A fade keeps one outgoing entry. If C is set while A still fades into B, A ends now
            // and C fades from B.
            if (cur->mixingFrom_) {
                EndEntry(cur->mixingFrom_);
                cur->mixingFrom_ = nullptr;
            }
            e->mixingFrom_ = cur;
        } else {
            EndEntry(cur);
        }
    }
    // The new entry is in place before Drain, so a Start callback that asks for the current entry
    // finds it.
    slot = e;
    pending_.push_back({Note::Start, e, nullptr});
    Drain();
    return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        LogWarning("skeleton: no animation \"" + std::string(name) + "\"");
        return nullptr;
    }
    return AddAnimation(track, a, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay) {
    if (!animation || !CheckTrack(track)) return nullptr;
    TrackEntry* e = NewEntry(track, animation, loop);
    TrackEntry*& slot = Track(track);
    TrackEntry* last = slot;
    while (last && last->next_) last = last->next_;
    // On an empty track the entry becomes current at once; with a positive delay it waits there,
    // and Update counts the delay down.
    if (!last) {
        e->waiting_ = delay > 0;
        e->delay_ = e->waiting_ ? ToTicks(delay) : 0;
        slot = e;
        pending_.push_back({Note::Start, e, nullptr});
        Drain();
        return e;
    }
    e->mixDuration = GetMix(last->animation_, animation);
    Ticks at = ToTicks(delay);
    // A positive delay counts in the previous entry's own time from its start. Zero or less counts
    // from the end of its current pass, less the mix time: with duration 100, time 250, mix 20 and
    // delay 0, a looping entry hands over at 100 * 3 - 20 = 280, and one that plays once at 250 -
    // 20 = 230.
    if (delay <= 0) {
        Ticks d = last->Duration();
        if (d > 0) {
            at += last->loop ? d * (1 + last->time_ / d) : std::max(d, last->time_);
            at -= ToTicks(e->mixDuration);
        } else {
            at += last->time_;
        }
    }
    e->delay_ = at;
    last->next_ = e;
    return e;
}

void AnimationState::ClearTrack(int track) {
    TrackEntry* e = GetCurrent(track);
    if (!e) return;
    DropQueue(e->next_);
    e->next_ = nullptr;
    EndEntry(e);
    // Emptied before Drain, so callbacks see a free track and may start something on it.
    tracks_[static_cast<size_t>(track)] = nullptr;
    Drain();
}

void AnimationState::ClearTracks() {
    // The earlier value is put back rather than false: when this runs inside a callback, the outer
    // Drain is still at work and will deliver these notes itself.
    bool was = draining_;
    draining_ = true; // one drain for all tracks
    for (int i = 0; i < trackCount(); ++i) ClearTrack(i);
    draining_ = was;
    Drain();
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    for (Mix& m : mixes_) {
        if (m.from == from && m.to == to) {
            m.seconds = seconds;
            return;
        }
    }
    mixes_.push_back(Mix{std::string(from), std::string(to), seconds});
}

// The pair has a direction, so a mix set from A to B says nothing about B to A.
float AnimationState::GetMix(const Animation* from, const Animation* to) const {
    if (!from || !to) return defaultMix;
    for (const Mix& m : mixes_)
        if (m.from == from->name() && m.to == to->name()) return m.seconds;
    return defaultMix;
}

// Queues the events and completes of `e` in (eventsDone_, to], in time order. At a hand-over the pass
// that would begin exactly at `to` never plays, so `handOver` leaves out its events.
void AnimationState::FireUpTo(TrackEntry* e, Ticks to, bool handOver) {
    Ticks last = e->eventsDone_;
    if (to <= last) return;
    e->eventsDone_ = to;
    const auto& events = e->animation_->events();
    Ticks d = e->Duration();
    // With duration 100, a loop moving from 90 to 210 visits passes 0 to 2: Complete at 100, an
    // event keyed at 10 fires at 110, Complete at 200, and the event again at 210.
    Ticks firstPass = 0, lastPass = 0;
    if (e->loop && d > 0) {
        firstPass = last < 0 ? 0 : last / d;
        lastPass = to / d;
        // After a long stall only the latest passes are walked; notes from earlier ones are
        // dropped.
        firstPass = std::max(firstPass, lastPass - kMaxPassesPerUpdate);
    }
    for (Ticks pass = firstPass; pass <= lastPass; ++pass) {
        Ticks base = pass * d;
        if (handOver && pass > 0 && base == to) break;
        for (const SkeletonEvent& ev : events) {
            Ticks t = ToTicks(ev.time);
            // A set duration can be shorter than an event's time. Events are sorted, so the later
            // ones are out of reach too.
            if (t > d) break; // past the end: never reached
            Ticks at = base + t;
            // Leaving out `last` and including `to` makes an event that falls exactly on an update
            // boundary fire once.
            if (at > last && at <= to) pending_.push_back({Note::Event, e, &ev});
        }
        Ticks end = base + d;
        if (end > last && end <= to) pending_.push_back({Note::Complete, e, nullptr});
    }
}

void AnimationState::Advance(int track, TrackEntry* e, Ticks real) {
    // Each hand-over goes round again with the time left; the guard stops chains of empty entries.
    for (int guard = 0; guard < 64; ++guard) {
        Ticks from = e->time_;
        Ticks to = from + ScaleTicks(real, e->timeScale);
        TrackEntry* n = e->next_;
        // delay_ is compared with this entry's own scaled time, not with the step.
        if (!n || to < n->delay_) {
            FireUpTo(e, to, false);
            e->time_ = to;
            return;
        }
        // A hand-over time already passed takes effect now, since the entry's time must not go
        // back.
        Ticks at = std::max(from, n->delay_);
        FireUpTo(e, at, true);
        e->time_ = at;
        // The time left is given to the next entry. From 90 with a step of 30 at scale 2, `to` is
        // 150; a hand-over at 110 leaves 40 scaled ticks, which is 20 of step time.
        real = UnscaleTicks(to - at, e->timeScale);
        e->next_ = nullptr;
        n->delay_ = 0;
        pending_.push_back({Note::Interrupt, e, nullptr});
        if (n->mixDuration > 0) {
            // As in SetAnimation, an older fade is cut short so that one outgoing entry remains.
            if (e->mixingFrom_) {
                EndEntry(e->mixingFrom_);
                e->mixingFrom_ = nullptr;
            }
            n->mixingFrom_ = e;
        } else {
            EndEntry(e);
        }
        tracks_[static_cast<size_t>(track)] = n;
        pending_.push_back({Note::Start, n, nullptr});
        e = n;
    }
}

void AnimationState::Update(float dt) {
    // A negative step counts as zero. The tracks are still run then, so a queued entry that is
    // already due takes over.
    Ticks step = dt * timeScale > 0 ? ToTicks(dt * timeScale) : 0;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackEntry* e = tracks_[i];
        if (!e) continue;
        Ticks real = step;
        if (e->waiting_) {
            // The delay runs in step time, unaffected by the entry's own scale. With 30 ticks left
            // and a step of 50, the entry starts and plays 20.
            if (real < e->delay_) {
                e->delay_ -= real;
                continue;
            }
            real -= e->delay_;
            e->delay_ = 0;
            e->waiting_ = false;
        }
        if (TrackEntry* from = e->mixingFrom_) {
            // The outgoing entry keeps moving at its own speed but bypasses FireUpTo, so it
            // reports no more events or completes while it fades. The fade itself runs in step
            // time.
            from->time_ += ScaleTicks(real, from->timeScale);
            e->mixTime_ += real;
            if (e->mixTime_ >= ToTicks(e->mixDuration)) {
                e->mixingFrom_ = nullptr;
                EndEntry(from);
            }
        }
        Advance(static_cast<int>(i), e, real);
    }
    // Callbacks run after the loop, so they can replace or clear tracks without disturbing it.
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) {
    const SkeletonData* data = skeleton.data();
    if (!data) return;
    // Bones start from the setup pose each time, so blending does not build up over frames and
    // bones that nothing keys return to it.
    skeleton.SetBonesToSetupPose();
    auto& slots = skeleton.slots();
    // Slots of ended animations are restored before the tracks are applied, so that what the
    // running ones key wins.
    for (int s : slotsToReset_) {
        if (s < 0 || static_cast<size_t>(s) >= slots.size()) continue;
        const SlotData& sd = data->slots()[static_cast<size_t>(s)];
        slots[static_cast<size_t>(s)].color = sd.color;
        slots[static_cast<size_t>(s)].attachment =
            sd.attachmentName.empty() ? nullptr : skeleton.GetAttachment(s, sd.attachmentName);
    }
    slotsToReset_.clear();
    // Tracks are applied in ascending order, so a higher track is laid over the lower ones.
    for (TrackEntry* e : tracks_) {
        if (!e || e->waiting_) continue;
        float alpha = e->alpha;
        if (TrackEntry* from = e->mixingFrom_) {
            // The outgoing pose goes down first, at its own alpha, and the new one is blended over
            // it by the fraction of the fade done: 50 of 200 ticks gives 0.25 of the entry's
            // alpha.
            from->animation_->Apply(skeleton, from->animationTime(), from->alpha);
            Ticks mix = ToTicks(e->mixDuration);
            if (mix > 0) alpha *= std::min(1.0f, static_cast<float>(e->mixTime_) / static_cast<float>(mix));
        }
        e->animation_->Apply(skeleton, e->animationTime(), alpha);
    }
}

void AnimationState::Drain() {
    // A callback that sets or clears an animation gets back here. Returning leaves its notes to
    // the outer loop, so they are delivered in order and callbacks do not nest.
    if (draining_) return;
    draining_ = true;
    // By index: callbacks may queue more.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Copied, because a callback may add notes and make pending_ reallocate.
        Pending p = pending_[i];
        TrackEntry& e = *p.entry;
        switch (p.note) {
        case Note::Start:
            // The entry's own callback comes before the state-wide one, here and for the other
            // notes.
            if (e.onStart) e.onStart(e);
            if (onStart) onStart(e);
            break;
        case Note::Interrupt:
            if (e.onInterrupt) e.onInterrupt(e);
            if (onInterrupt) onInterrupt(e);
            break;
        case Note::Complete:
            if (e.onComplete) e.onComplete(e);
            if (onComplete) onComplete(e);
            break;
        case Note::Event:
            if (e.onEvent) e.onEvent(e, *p.event);
            if (onEvent) onEvent(e, *p.event);
            break;
        case Note::End:
            if (e.onEnd) e.onEnd(e);
            if (onEnd) onEnd(e);
            // Released only after both End callbacks, which may still read the entry.
            Release(&e);
            break;
        }
    }
    pending_.clear();
    draining_ = false;
}

// --- the component ------------------------------------------------------------------------------

void SkeletonAnimation::Initialize(std::shared_ptr<const SkeletonData> data) {
    // The state takes a share before the pointer is moved into the skeleton. Both must use the
    // same data, as the animations' bone and slot indices refer to it.
    state_.SetData(data);
    skeleton_ = Skeleton(std::move(data));
}

// Shows changes to tracks or skins at once, without advancing time.
void SkeletonAnimation::Refresh() {
    if (!valid()) return;
    state_.Apply(skeleton_);
    skeleton_.UpdateWorldTransform();
}

void SkeletonAnimation::RenderUpdate(float dt) {
    if (!valid()) return;
    // This scale multiplies with the state's own timeScale and then with each entry's.
    state_.Update(dt * timeScale);
    state_.Apply(skeleton_);
    // Apply writes local poses only; without this step Draw would use the matrices of the previous
    // pose.
    skeleton_.UpdateWorldTransform();
}

Affine SkeletonAnimation::SkeletonToSpace() const {
    Affine m = transform()->LocalToWorld();
    // Screen space has y pointing down and skeletons have it up, so y is flipped before the
    // object's transform: (3, 5) becomes (3, -5).
    if (space == DrawSpace::Screen) m = m * Affine{1, 0, 0, -1, 0, 0};
    return m;
}

void SkeletonAnimation::Render(Renderer& r) {
    if (!valid()) return;
    skeleton_.Draw(r, SkeletonToSpace());
}

} // namespace engine
