// Cinematics. Stand-in of the tick hook; the cinematics issue completes it.
#pragma once

class NISManager {
public:
    static NISManager* i();
    void update(float dt);
};
