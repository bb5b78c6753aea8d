/*
 * Turns a camera's transform, size and output fraction into a CameraView, then does all point
 * conversion with that view's single scale. View is rebuilt on each call, so a moved camera or
 * changed Screen size shows at once. Enabling and disabling add and remove the camera at the
 * RenderService, where main() looks it up.
 */
#include "engine/draw/Camera.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/draw/Renderer.h"

namespace engine {

// With the default view, 720 / (2 * 9) gives 40 pixels per unit, so world (1, 1) lands on (680,
// 320).
Vec2 CameraView::WorldToScreen(Vec2 w) const {
    float ppu = pixelsPerUnit();
    return {viewport.x + viewport.w * 0.5f + (w.x - position.x) * ppu,
            viewport.y + viewport.h * 0.5f - (w.y - position.y) * ppu};
}

Vec2 CameraView::ScreenToWorld(Vec2 s) const {
    float ppu = pixelsPerUnit();
    return {position.x + (s.x - viewport.x - viewport.w * 0.5f) / ppu,
            position.y - (s.y - viewport.y - viewport.h * 0.5f) / ppu};
}

// WorldToScreen multiplied out, with the position folded into the translation; change both
// together.
Affine CameraView::WorldToScreenMatrix() const {
    float ppu = pixelsPerUnit();
    return {ppu,
            0,
            0,
            -ppu,
            viewport.x + viewport.w * 0.5f - position.x * ppu,
            viewport.y + viewport.h * 0.5f + position.y * ppu};
}

Camera* Camera::main() {
    World* w = World::current();
    if (!w) return nullptr;
    RenderService* svc = w->FindService<RenderService>();
    return svc ? svc->mainCamera() : nullptr;
}

CameraView Camera::View(int outputWidth, int outputHeight) const {
    CameraView v;
    v.position = transform()->position().xy();
    v.orthographicSize = orthographicSize;
    float w = static_cast<float>(outputWidth), h = static_cast<float>(outputHeight);
    v.viewport = {rect.x * w, rect.y * h, rect.w * w, rect.h * h};
    return v;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 s = View(Screen::width, Screen::height).WorldToScreen(world.xy());
    return {s.x, s.y, world.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = View(Screen::width, Screen::height).ScreenToWorld(screen.xy());
    return {w.x, w.y, screen.z};
}

float Camera::aspect() const { return View(Screen::width, Screen::height).aspect(); }

void Camera::OnEnable() { world()->Service<RenderService>().AddCamera(this); }

void Camera::OnDisable() {
    // FindService, unlike Service, doesn't create a renderer just to remove a camera from it.
    if (auto* svc = world()->FindService<RenderService>()) svc->RemoveCamera(this);
}

} // namespace engine
