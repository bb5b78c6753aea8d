#pragma once
// The orthographic stage camera. World units, y up; `orthographicSize` is half the visible height.
// Screen points are render-resolution pixels with the origin at the top left and y down, the same
// space touches arrive in.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/draw/Shapes.h"

namespace engine {

// What a camera sees, as plain numbers: usable without any object (tests, tools).
struct CameraView {
    Vec2 position{};                // world point at the viewport's centre
    float orthographicSize = 9;     // half the visible height in world units
    Rect viewport{0, 0, 1280, 720}; // pixels

    float pixelsPerUnit() const { return orthographicSize > 0 ? viewport.h / (2 * orthographicSize) : 1.0f; }
    float aspect() const { return viewport.h > 0 ? viewport.w / viewport.h : 1.0f; }
    float halfWidth() const { return orthographicSize * aspect(); }
    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    // World -> screen pixels as a matrix (y flips, so its determinant is negative).
    Affine WorldToScreenMatrix() const;
};

class Camera : public Component {
  public:
    float orthographicSize = 9;
    Color backgroundColor = Color::Rgb(0x1e2a3a);
    // Part of the output the camera draws into, as fractions of it (0,0 = top left).
    Rect rect{0, 0, 1, 1};

    // The main camera of the current world: the first enabled one tagged "MainCamera", else the first
    // enabled camera; null when there is none. Found again when a camera is enabled or disabled, so
    // tag a camera before enabling it.
    static Camera* main();

    // The view for an output of the given size in pixels (the renderer's).
    CameraView View(int outputWidth, int outputHeight) const;
    // Through the game's render resolution (Screen::width/height); z passes through.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    float aspect() const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
