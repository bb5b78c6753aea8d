#pragma once
// Triggers on sweeping dynamic bodies (arrows) kept out of Box2D's tree. Box2D would move such a
// shape's proxy in its tree at every step (a hand-moved body passes no displacement, and an arrow
// leaves its fat box each step) and look for new pairs around it; with a hundred arrows that was
// most of the step. Physics holds their shapes itself and finds, before each step, what Box2D's
// contacts would: the same filter, the same overlap test, at the same poses. Internal to
// engine/physics.
#include <box2d/box2d.h>

#include <vector>

#include "engine/physics/Physics.h"

namespace engine::physics_detail {

struct LooseSet {
    struct Piece {
        b2PolygonShape polygon;
        b2CircleShape circle;
        bool isCircle = false;
        b2AABB box; // in the world, as the body stands at the last refresh
        const b2Shape* shape() const {
            return isCircle ? static_cast<const b2Shape*>(&circle) : static_cast<const b2Shape*>(&polygon);
        }
    };
    struct Entry {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        int count = 0;
        Piece pieces[3];
        b2AABB box; // the pieces' boxes together
    };
    // What the searches along x read, kept small and together (an Entry is most of a kilobyte).
    struct Slot {
        b2AABB box;
        const b2Body* body;
        int index; // into all
        int group; // the collider's collision group
    };
    std::vector<Entry> all; // a collider's loose_ is its index here
    std::vector<Slot> byX;  // those in the simulation, by the left edge of their boxes, at the last refresh
    float widest = 0;       // the widest box at the last refresh
};

} // namespace engine::physics_detail
