// The avoidance boxes of the path finder. Stand-in of its game start-up entry, which reports its
// calls; the avoidance issue completes it.
#pragma once

class AvoidanceBoxes {
public:
    static bool startup();
    static bool shutdown();
};
