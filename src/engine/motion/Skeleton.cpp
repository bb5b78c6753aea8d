/*
 * Builds the shared description of a figure and keeps the live pose laid over it. Names are
 * resolved to indices as bones and slots are added, and a live skeleton copies bones and slots in
 * the same order, so one index serves both sides. Setup values fill the local poses,
 * UpdateWorldTransform turns them into world matrices, and Draw reads those, so a changed pose
 * shows once the matrices are updated. Skins share ownership of attachments, while slots merely
 * point at them.
 */
#include "engine/motion/Skeleton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/draw/Renderer.h"
#include "engine/motion/SkeletonAnimation.h"

namespace engine {

// --- skins --------------------------------------------------------------------------------------

void Skin::SetAttachment(int slot, std::string_view name, std::shared_ptr<const Attachment> attachment) {
    // A linear search keeps (slot, name) unique. Replacing gives up this skin's share of the old
    // attachment, so a live slot still pointing at it needs another owner to keep it alive.
    for (Entry& e : entries_) {
        if (e.slot == slot && e.name == name) {
            e.attachment = std::move(attachment);
            return;
        }
    }
    entries_.push_back(Entry{slot, std::string(name), std::move(attachment)});
}

void Skin::SetAttachment(int slot, Attachment attachment) {
    // The name is copied first because the attachment is moved from in the same call that passes
    // the key; a view into its own name could be left pointing at a moved-from string.
    std::string key = attachment.name;
    SetAttachment(slot, key, std::make_shared<const Attachment>(std::move(attachment)));
}

const Attachment* Skin::GetAttachment(int slot, std::string_view name) const {
    for (const Entry& e : entries_)
        if (e.slot == slot && e.name == name) return e.attachment.get();
    return nullptr;
}

void Skin::RemoveAttachment(int slot, std::string_view name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.slot == slot && e.name == name; });
}

void Skin::AddSkin(const Skin& other) {
    // A skin merged into itself would just rewrite its own entries.
    if (&other == this) return;
    for (const Entry& e : other.entries_) SetAttachment(e.slot, e.name, e.attachment);
}

// --- shared data --------------------------------------------------------------------------------

SkeletonData::SkeletonData() { skins_.push_back(std::make_unique<Skin>("default")); }

SkeletonData::~SkeletonData() = default;

int SkeletonData::AddBone(std::string name, std::string_view parent, const BonePose& setup, float length) {
    if (FindBone(name) >= 0) {
        LogError("skeleton: bone \"" + name + "\" already exists");
        return -1;
    }
    // The parent has to be found among the bones already stored, so its index is always lower than
    // the child's. UpdateWorldTransform depends on that order.
    int parentIndex = -1;
    if (!parent.empty()) {
        parentIndex = FindBone(parent);
        if (parentIndex < 0) {
            LogError("skeleton: bone \"" + name + "\" names an unknown parent \"" + std::string(parent) +
                     "\"");
            return -1;
        }
    }
    // The index is the position in bones_, which lets FindBone's result be used directly as a
    // subscript here and in each live skeleton.
    int index = static_cast<int>(bones_.size());
    bones_.push_back(BoneData{std::move(name), index, parentIndex, length, setup});
    return index;
}

int SkeletonData::AddSlot(std::string name, std::string_view bone, std::string_view setupAttachment,
                          Color color) {
    if (FindSlot(name) >= 0) {
        LogError("skeleton: slot \"" + name + "\" already exists");
        return -1;
    }
    int boneIndex = FindBone(bone);
    if (boneIndex < 0) {
        LogError("skeleton: slot \"" + name + "\" names an unknown bone \"" + std::string(bone) + "\"");
        return -1;
    }
    int index = static_cast<int>(slots_.size());
    // The setup attachment is kept as a name and not checked here; it is looked up through the
    // skins when a skeleton takes its setup pose, so skins may be filled after the slots.
    slots_.push_back(SlotData{std::move(name), index, boneIndex, color, std::string(setupAttachment)});
    return index;
}

Skin& SkeletonData::AddSkin(std::string_view name) {
    for (auto& s : skins_)
        if (s->name() == name) return *s;
    // Each skin has its own allocation, so references returned earlier stay valid when the vector
    // grows.
    skins_.push_back(std::make_unique<Skin>(std::string(name)));
    return *skins_.back();
}

const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const auto& s : skins_)
        if (s->name() == name) return s.get();
    return nullptr;
}

Animation& SkeletonData::AddAnimation(Animation animation) {
    // Resolving looks up the bones and slots present now, so they must be added before the
    // animations that key them.
    animation.Resolve(*this);
    // A replacement is moved into the existing object: pointers to that Animation stay valid, but
    // pointers to its old keys or events do not.
    for (auto& a : animations_) {
        if (a->name() == animation.name()) {
            *a = std::move(animation);
            return *a;
        }
    }
    animations_.push_back(std::make_unique<Animation>(std::move(animation)));
    return *animations_.back();
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_)
        if (a->name() == name) return a.get();
    return nullptr;
}

int SkeletonData::FindBone(std::string_view name) const {
    for (const BoneData& b : bones_)
        if (b.name == name) return b.index;
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const {
    for (const SlotData& s : slots_)
        if (s.name == name) return s.index;
    return -1;
}

// --- the live skeleton --------------------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // Without data the skeleton stays empty, and the methods below treat that as nothing to do or
    // nothing found.
    if (!data_) return;
    bones_.reserve(data_->bones().size());
    for (const BoneData& b : data_->bones()) bones_.push_back(Bone{b.index, b.parent, b.setup, {}});
    slots_.reserve(data_->slots().size());
    for (const SlotData& s : data_->slots()) slots_.push_back(Slot{s.index, s.bone, s.color, nullptr});
    // Sized here because SetSlotsToSetupPose writes the order by index.
    drawOrder_.resize(slots_.size());
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_ ? data_->FindBone(name) : -1;
    return i >= 0 ? &bones_[static_cast<size_t>(i)] : nullptr;
}

const Bone* Skeleton::FindBone(std::string_view name) const {
    // Casting const away is harmless here, as the other overload only looks up and changes
    // nothing.
    return const_cast<Skeleton*>(this)->FindBone(name);
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_ ? data_->FindSlot(name) : -1;
    return i >= 0 ? &slots_[static_cast<size_t>(i)] : nullptr;
}

const Slot* Skeleton::FindSlot(std::string_view name) const {
    return const_cast<Skeleton*>(this)->FindSlot(name);
}

void Skeleton::UpdateWorldTransform() {
    // Position and scale enter through the root bones alone and reach the rest by multiplication.
    // With position (5, 0) and scale (-1, 1), a root bone at x = 10 lands at 5 - 10 = -5.
    Affine root = Affine::Trs(position, 0, scale);
    for (Bone& b : bones_) {
        // The parent's world matrix was already renewed earlier in this pass, since parents have
        // lower indices.
        const Affine& parent = b.parent >= 0 ? bones_[static_cast<size_t>(b.parent)].world : root;
        b.world = parent * b.pose.Matrix();
    }
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    if (!data_) return;
    const auto& data = data_->bones();
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].pose = data[i].setup;
}

void Skeleton::SetSlotsToSetupPose() {
    if (!data_) return;
    const auto& data = data_->slots();
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data[i].color;
        const std::string& name = data[i].attachmentName;
        // The lookup goes through the current skin, so a slot can return to a different piece
        // after a skin change.
        slots_[i].attachment = name.empty() ? nullptr : GetAttachment(static_cast<int>(i), name);
        drawOrder_[i] = static_cast<int>(i);
    }
}

bool Skeleton::SetSkin(std::string_view name) {
    if (name.empty()) {
        SetSkin(static_cast<const Skin*>(nullptr));
        return true;
    }
    const Skin* s = data_ ? data_->FindSkin(name) : nullptr;
    if (!s) {
        LogWarning("skeleton: no skin \"" + std::string(name) + "\"");
        return false;
    }
    SetSkin(s);
    return true;
}

void Skeleton::SetSkin(const Skin* skin) {
    if (skin == skin_ || !data_) {
        skin_ = skin;
        return;
    }
    if (skin) {
        if (skin_) {
            // Comparing pointers finds the slots that really show a piece of the old skin. Slots
            // showing a default-skin piece or another attachment keep it, as do those whose name
            // the new skin lacks.
            for (const Skin::Entry& e : skin_->entries()) {
                if (e.slot < 0 || static_cast<size_t>(e.slot) >= slots_.size()) continue;
                Slot& slot = slots_[static_cast<size_t>(e.slot)];
                if (slot.attachment != e.attachment.get()) continue;
                if (const Attachment* a = skin->GetAttachment(e.slot, e.name)) slot.attachment = a;
            }
        } else {
            // With no old skin only empty slots are filled, and only by the new skin's own pieces.
            // A slot already showing a default-skin piece keeps it until its attachment is set
            // again.
            const auto& data = data_->slots();
            for (size_t i = 0; i < slots_.size(); ++i) {
                if (slots_[i].attachment || data[i].attachmentName.empty()) continue;
                slots_[i].attachment = skin->GetAttachment(static_cast<int>(i), data[i].attachmentName);
            }
        }
    }
    // Selecting no skin leaves the slots' attachments as they are; later lookups then use the
    // default skin alone.
    skin_ = skin;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
    if (!data_) return nullptr;
    if (skin_)
        if (const Attachment* a = skin_->GetAttachment(slot, name)) return a;
    return data_->defaultSkin().GetAttachment(slot, name);
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachment) {
    Slot* slot = FindSlot(slotName);
    if (!slot) {
        LogWarning("skeleton: no slot \"" + std::string(slotName) + "\"");
        return false;
    }
    if (attachment.empty()) {
        slot->attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(slot->index, attachment);
    if (!a) {
        LogWarning("skeleton: no attachment \"" + std::string(attachment) + "\" for slot \"" +
                   std::string(slotName) + "\"");
        return false;
    }
    slot->attachment = a;
    return true;
}

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

void Skeleton::Draw(Renderer& r, const Affine& toSpace) const {
    for (int index : drawOrder_) {
        // Callers can edit the draw order, so an index outside the slots is skipped.
        if (index < 0 || static_cast<size_t>(index) >= slots_.size()) continue;
        const Slot& slot = slots_[static_cast<size_t>(index)];
        if (!slot.attachment) continue;
        Color tint = Multiply(color, slot.color);
        // A fully transparent slot is dropped before any transform is set. Alphas multiply: figure
        // 0.5 and slot 0.5 leave 0.25 for a part of alpha 1.
        if (tint.a <= 0) continue;
        // Read from right to left: attachment space to bone space, then to skeleton space, then to
        // the renderer's space.
        r.SetTransform(toSpace * bones_[static_cast<size_t>(slot.bone)].world * slot.attachment->offset);
        for (const ShapePart& part : slot.attachment->parts)
            DrawShape(r, part.shape, Multiply(tint, part.color));
    }
}

} // namespace engine
