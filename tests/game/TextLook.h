#pragma once
// What the interface tests measure of a text as drawn: where its letters lie on the screen and how
// many pixels high they are, and a place for the pictures the tests write to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/draw/Renderer.h"
#include "engine/ui/UIText.h"

namespace textlook {

// The screen rect the text's letters cover (not its whole box), by its alignment in the box.
inline engine::Rect Extent(engine::UIText* t) {
    engine::RectTransform* rt = t->rectTransform();
    engine::Rect box = rt->ScreenRect();
    engine::Vec2 size = rt->size();
    float sx = size.x > 0 ? box.w / size.x : 1, sy = size.y > 0 ? box.h / size.y : 1;
    float w = std::min(t->preferredWidth(), size.x) * sx, h = std::min(t->preferredHeight(), size.y) * sy;
    int col = static_cast<int>(t->alignment) % 3, row = static_cast<int>(t->alignment) / 3;
    float x = box.x + (box.w - w) * 0.5f * static_cast<float>(col);
    float y = box.y + (box.h - h) * 0.5f * static_cast<float>(row);
    return {x, y, w, h};
}

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Pixels high of the text's letters on the screen: its shown size times the canvas scale.
inline float PixelSize(engine::UIText* t) {
    engine::RectTransform* rt = t->rectTransform();
    engine::Vec2 size = rt->size();
    float sy = size.y > 0 ? rt->ScreenRect().h / size.y : 1;
    return t->shownFontSize() * sy;
}

inline std::filesystem::path ShotDir() {
    std::filesystem::path dir = std::filesystem::path(QUIVER_BINARY).parent_path() / "shots";
    std::filesystem::create_directories(dir);
    return dir;
}

inline void Shot(engine::World& world, int w, int h, const std::string& name) {
    auto r = engine::Renderer::CreateOffscreen(w, h);
    ASSERT_TRUE(r);
    engine::RenderWorld(world, *r);
    std::string err;
    EXPECT_TRUE(r->Capture().SavePng(ShotDir() / name, &err)) << err;
}

} // namespace textlook
