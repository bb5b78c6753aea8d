/*
 * Builds the stage's sliding post and moves it. Create puts it together switched off and Awake
 * records where it was placed; OnStart takes it back to that place, upright and with its count at
 * zero. From then on Update steps it through Move, which turns it round at the limits and decides
 * when the spin that Update applies begins.
 */
#include "game/match/BarrierController.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/draw/SpriteRenderer.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

BarrierController* BarrierController::Create(engine::World& w, engine::Transform* parent,
                                             engine::Vec2 position) {
    engine::GameObject* o = w.CreateObject("barrier", parent);
    // Set before the component is added below, because Awake takes the position of that moment as
    // startPos.
    o->transform()->SetPosition({position.x, position.y, 0});
    o->tag = "Ground";
    auto* post = o->AddComponent<engine::SpriteRenderer>(engine::Shape::RoundedBox({0.5f, 3.6f}, 0.2f),
                                                         engine::Color::Rgb(0x7a5a3c));
    post->sortingOrder = 8;
    auto* band = o->AddComponent<engine::SpriteRenderer>(engine::Shape::RoundedBox({0.56f, 0.3f}, 0.1f),
                                                         engine::Color::Rgb(0x4a3424));
    band->sortingOrder = 9;
    auto* rb = o->AddComponent<engine::Rigidbody2D>();
    rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    o->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 3.6f});
    auto* b = o->AddComponent<BarrierController>();
    o->SetActive(false);
    return b;
}

void BarrierController::Awake() {
    dirMove = {0, -1};
    countMove = 0;
    engine::Vec3 p = transform()->position();
    startPos = {p.x, p.y};
}

void BarrierController::OnStart() {
    countMove = 0;
    isRotate = false;
    transform()->SetPosition({startPos.x, startPos.y, 0});
    transform()->SetRotation(0);
}

void BarrierController::Update() {
    Move(engine::Time::deltaTime * speedMove);
    if (isRotate)
        transform()->SetRotation(transform()->rotation() + engine::Time::smoothDeltaTime * speedRotate);
}

void BarrierController::Move(float speed) {
    engine::Vec3 p = transform()->position();
    // The turn is made before the step, so a post that has run past a limit heads back in the same
    // call.
    if (p.y <= minAndMaxY.x) {
        dirMove = {0, 1};
        if (++countMove > 9) isRotate = true;
    } else if (p.y >= minAndMaxY.y) {
        dirMove = {0, -1};
    }
    transform()->SetPosition({p.x, p.y + dirMove.y * speed, 0});
}

} // namespace game
