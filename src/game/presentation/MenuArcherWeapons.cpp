// The menu archer's bows, arrows and string: every bow of the catalogue drawn as the stage draws
// it, in the bow's frame (the grip at the origin, x along the arrow).
#include <cmath>
#include <string>

#include "game/content/BowCatalogue.h"
#include "game/presentation/MenuArcher.h"
#include "game/presentation/MenuArcherRig.h"
#include "game/presentation/SkeletonGraphicAnimtion.h"

namespace game::menuarcher {

using engine::Attachment;
using engine::Color;
using engine::Shape;
using engine::ShapePart;
using engine::SkeletonData;
using engine::Vec2;

namespace {

constexpr float kLimbWidth = 0.13f;
constexpr float kStringWidth = 0.035f;
constexpr Color kStringColor = Color::Rgb(0xf4efe2);
constexpr Color kArrowHead = Color::Rgb(0xd8dde3);
constexpr float kShaftWidth = 0.07f;
constexpr float kArrowSpacing = 0.14f; // several arrows on the string, one above the other

std::vector<ShapePart> BowShapes(const BowLook& look) {
    // The circle through the grip and both string ends; its centre lies on the x axis at -r.
    float r = (kStringX * kStringX + kHalfHeight * kHalfHeight) / (-2 * kStringX);
    float tipDeg = std::atan2(kHalfHeight, r + kStringX) * engine::kRad2Deg;
    Shape arc = Shape::Arc(r, -tipDeg, tipDeg, kLimbWidth);
    arc.center = {-r, 0};
    Shape inner = Shape::Arc(r - kLimbWidth * 0.3f, -tipDeg * 0.92f, tipDeg * 0.92f, kLimbWidth * 0.35f);
    inner.center = {-r, 0};
    return {{arc, look.bowColor},
            {inner, look.accentColor.WithAlpha(0.6f)},
            {Shape::RoundedBox({0.2f, 0.46f}, 0.08f, {-0.02f, 0}), look.accentColor},
            {Shape::Circle(0.085f, {kStringX, kHalfHeight}), look.accentColor},
            {Shape::Circle(0.085f, {kStringX, -kHalfHeight}), look.accentColor}};
}

// From the nock (the origin) forward; as many arrows as the bow looses at once.
std::vector<ShapePart> ArrowShapes(const BowTemplate& b, float length) {
    std::vector<ShapePart> parts;
    int n = b.ArrowsPerShot();
    for (int i = 0; i < n; ++i) {
        float y = (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * kArrowSpacing;
        parts.push_back({Shape::Capsule({0, y}, {length - 0.25f, y}, kShaftWidth), b.look.arrowColor});
        for (float s : {1.0f, -1.0f})
            parts.push_back({Shape::Polygon({{0.02f, y}, {0.5f, y}, {0.3f, y + 0.17f * s}, {-0.08f, y + 0.17f * s}}),
                             b.look.accentColor});
        parts.push_back({Shape::Polygon({{length, y}, {length - 0.34f, y + 0.13f}, {length - 0.26f, y},
                                         {length - 0.34f, y - 0.13f}}),
                         kArrowHead});
    }
    return parts;
}

} // namespace

std::string StringAttachment(int step) { return "string/" + std::to_string(step); }

void AddWeapons(SkeletonData& data, const Measures& m, const BowCatalogue& bows) {
    engine::Skin& skin = data.defaultSkin();
    const int bowSlot = data.FindSlot(kBowSlot), arrowSlot = data.FindSlot(kArrowSlot);
    for (const BowTemplate& b : bows.bows()) {
        auto bow = std::make_shared<const Attachment>(SkeletonGraphicAnimtion::BowAttachment(b.idAnim), BowShapes(b.look));
        auto arrow =
            std::make_shared<const Attachment>(SkeletonGraphicAnimtion::ArrowAttachment(b.idAnim), ArrowShapes(b, m.arrowLength));
        skin.SetAttachment(bowSlot, bow->name, bow);
        skin.SetAttachment(arrowSlot, arrow->name, arrow);
        // The in-match figures name weapons by the bow's number, the access-tier bow "bowVIP".
        std::string id = b.id == kAccessTierBow ? "VIP" : std::to_string(b.id);
        skin.SetAttachment(bowSlot, "bowl/bow" + id, bow);
        skin.SetAttachment(arrowSlot, "arrow/" + id, arrow);
    }
    const int stringSlot = data.FindSlot(kStringSlot);
    for (int k = 0; k <= kStringSteps; ++k) {
        float x = kStringX + (kFullDrawX - kStringX) * static_cast<float>(k) / kStringSteps;
        Vec2 top{kStringX, kHalfHeight}, bottom{kStringX, -kHalfHeight};
        std::vector<ShapePart> parts;
        if (k == 0) {
            parts.push_back({Shape::Capsule(top, bottom, kStringWidth), kStringColor});
        } else {
            Vec2 nock{x, kArrowY};
            parts.push_back({Shape::Capsule(top, nock, kStringWidth), kStringColor});
            parts.push_back({Shape::Capsule(nock, bottom, kStringWidth), kStringColor});
        }
        skin.SetAttachment(stringSlot, Attachment(StringAttachment(k), std::move(parts)));
    }
}

} // namespace game::menuarcher
