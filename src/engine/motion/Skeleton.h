#pragma once
// Skeletal figures drawn from vector shapes (the menus' animated archers, chests).
//
// SkeletonData is the shared, built-once description: a bone tree with its setup pose, slots (what
// is drawn, on which bone, in which order, with which colour and setup attachment) and skins, the
// tables that map (slot, attachment name) to an attachment. Every skeleton has the "default" skin;
// another skin is looked up first and the default one fills in what it lacks, so an outfit skin only
// carries the pieces it changes. A Skeleton is one figure's live pose over shared data.
//
// Conventions: y up, degrees counter-clockwise, a bone's x axis runs along the bone. A child's
// world matrix is parent world * its local translate-rotate-scale, so a skeleton scaled (-1, 1)
// faces the other way. Bones are stored parents first, which lets one pass update the whole tree.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/SpriteRenderer.h"

namespace engine {

class Animation;
class Renderer;

// A bone's local placement relative to its parent.
struct BonePose {
    float x = 0, y = 0;
    float rotation = 0; // degrees
    float scaleX = 1, scaleY = 1;

    Affine Matrix() const { return Affine::Trs({x, y}, rotation, {scaleX, scaleY}); }
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1; // -1 for a root
    float length = 0;
    BonePose setup;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color{1, 1, 1, 1};
    std::string attachmentName; // set-up attachment, looked up through the skin; "" for none
};


// What a slot draws: vector shapes placed in the slot's bone space by `offset`.
struct Attachment {
    std::string name;
    Affine offset{};
    std::vector<ShapePart> parts;

    Attachment() = default;
    Attachment(std::string n, std::vector<ShapePart> p, const BonePose& placement = {})
        : name(std::move(n)), offset(placement.Matrix()), parts(std::move(p)) {}
    Attachment(std::string n, Shape s, Color c, const BonePose& placement = {})
        : Attachment(std::move(n), std::vector<ShapePart>{ShapePart{std::move(s), c}}, placement) {}
};

class Skin {
  public:
    struct Entry {
        int slot = 0;
        std::string name;
        std::shared_ptr<const Attachment> attachment;
    };

    explicit Skin(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Keyed by (slot, name); an existing entry with the same key is replaced.
    void SetAttachment(int slot, std::string_view name, std::shared_ptr<const Attachment> attachment);
    // Keyed by the attachment's own name.
    void SetAttachment(int slot, Attachment attachment);
    const Attachment* GetAttachment(int slot, std::string_view name) const;
    void RemoveAttachment(int slot, std::string_view name);
    // Copies every entry of `other` into this skin (other's win on equal keys); attachments are
    // shared, not copied. Builds a combined look from parts, e.g. an outfit plus a seasonal hat.
    void AddSkin(const Skin& other);
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::string name_;
    std::vector<Entry> entries_;
};

class SkeletonData {
  public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    // Adds a bone under `parent` ("" for a root); returns its index, or -1 when the name is taken or
    // the parent unknown (logged). Parents must be added before their children.
    int AddBone(std::string name, std::string_view parent, const BonePose& setup = {}, float length = 0);
    // Adds a slot on `bone`; slots are drawn in the order they are added (the set-up draw order).
    int AddSlot(std::string name, std::string_view bone, std::string_view setupAttachment = {},
                Color color = {1, 1, 1, 1});

    Skin& defaultSkin() { return *skins_.front(); }
    const Skin& defaultSkin() const { return *skins_.front(); }
    // The skin of that name, made empty if it does not exist yet.
    Skin& AddSkin(std::string_view name);
    const Skin* FindSkin(std::string_view name) const;
    const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }

    // Stores the animation (replacing one of the same name) with its bone and slot names resolved;
    // timelines naming unknown bones or slots are logged and left out.
    Animation& AddAnimation(Animation animation);
    const Animation* FindAnimation(std::string_view name) const;
    const std::vector<std::unique_ptr<Animation>>& animations() const { return animations_; }

    int FindBone(std::string_view name) const; // -1 when absent
    int FindSlot(std::string_view name) const;
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }

  private:
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<std::unique_ptr<Skin>> skins_; // [0] is "default"
    std::vector<std::unique_ptr<Animation>> animations_;
};

struct Bone {
    int index = 0;
    int parent = -1;
    BonePose pose;  // local, what animations write
    Affine world{}; // skeleton space, after UpdateWorldTransform

    Vec2 worldPosition() const { return {world.tx, world.ty}; }
    // The world point of a local point of the bone (the tip is {length, 0}).
    Vec2 LocalToWorld(Vec2 local) const { return world.Apply(local); }
    float worldRotation() const { return std::atan2(world.b, world.a) * kRad2Deg; }
};

struct Slot {
    int index = 0;
    int bone = 0;
    Color color{1, 1, 1, 1};
    const Attachment* attachment = nullptr; // null draws nothing
};

// One figure's pose over shared data. Finish building the data before making skeletons from it.
class Skeleton {
  public:
    Skeleton() = default;
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    bool valid() const { return data_ != nullptr; }
    const SkeletonData* data() const { return data_.get(); }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices, first drawn first; code may reorder it (SetSlotsToSetupPose restores it).
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    // Placement of the whole figure inside its object; scale (-1, 1) mirrors it.
    Vec2 position{};
    Vec2 scale{1, 1};
    // Multiplies every slot's colour (fades, tints of the whole figure).
    Color color{1, 1, 1, 1};

    // Parent to child over the local poses; allocates nothing.
    void UpdateWorldTransform();
    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours, set-up attachments (through the skin) and draw order.
    void SetSlotsToSetupPose();

    // Switches skin by name; "" selects no skin (the default skin alone). An unknown name is logged
    // and changes nothing (returns false).
    bool SetSkin(std::string_view name);
    // Switches to `skin` (null for none), which must outlive its use. Slots showing an attachment of
    // the old skin take the new skin's attachment of the same name where it has one; with no old skin,
    // slots showing nothing take the new skin's attachment for their set-up name.
    void SetSkin(const Skin* skin);
    const Skin* skin() const { return skin_; }

    // Through the current skin, then the default skin; null when neither has it.
    const Attachment* GetAttachment(int slot, std::string_view name) const;
    // Shows the named attachment in the slot; "" hides it. Unknown slot or attachment: logged,
    // nothing changes, false.
    bool SetAttachment(std::string_view slot, std::string_view attachment);

    // Draws the slots in draw order through `toSpace` (skeleton space -> the renderer's space).
    void Draw(Renderer& r, const Affine& toSpace) const;

  private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

} // namespace engine
