#pragma once
// Pieces of the bare Box2D worlds the physics benchmarks time against the engine's.
#include <box2d/box2d.h>

namespace bench {

// Keeps the number of touching contacts that involve a sensor, as the engine's trigger pairs count them.
struct SensorTally : b2ContactListener {
    int touching = 0;
    void BeginContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++touching;
    }
    void EndContact(b2Contact* c) override {
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) --touching;
    }
};

}  // namespace bench
