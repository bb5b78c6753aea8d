// Box2D 2.4 times every step, island and time-of-impact search for its profile (b2World::
// GetProfile), which nothing here reads: two clock reads each, dozens per step, a few percent of a
// headless level. It has no switch for that, but its timer's two members are called through the
// dynamic linker, so the definitions below, in the program, are the ones Box2D uses: the timer
// does nothing and reads zero. Physics.cpp names KeepBox2DTimersOff so that this file is linked.
#include <box2d/b2_timer.h>

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const { return 0.0f; }

namespace engine {

void KeepBox2DTimersOff() {}

} // namespace engine
