// Box2D times each stage of a step with its own timer: five clock reads for every island of
// bodies, which is one island per fruit in flight, and a third of a fruit's physics cost. The
// engine never reads those timings (b2World::GetProfile), so the game links this timer in place
// of the library's: Box2D's shared library calls it through its symbol table, and it reads no
// clock. Box2D's profile reads as zero.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
