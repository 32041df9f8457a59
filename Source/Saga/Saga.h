// The mission-script host. Stand-in of the tick hook; the mission-scripting issue completes it.
#pragma once

class Saga {
public:
    // The host, or null while no mission script runs.
    static Saga* i();
    static bool Startup();
    static bool Shutdown();
    void update(float dt);
};
