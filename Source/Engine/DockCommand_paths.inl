// The path rules every dock command follows (included inside the class, in its public part; they
// are DockCommand_paths.cpp, which both editions compile).
    // The furthest of the hold's dock paths for the family: its first point plus its approach
    // offset, from the carrier's centre (0 without paths).
    static float furthestPathReach(const ShipHoldStatic* hold, int32_t family);
    // Whether a path suits the latch preference: 1 prefers paths without the latch flag, 2 latch
    // paths; 0 a latch path exactly when the hold does not keep the family inside.
    static bool prefersPath(int32_t latchOverride, const DockPathStatic& path, const ShipHoldStatic& hold,
                            int32_t family);
    // Whether a candidate of the given cost and preference replaces the best so far: any does
    // when there is none; a cheaper one unless only the best is preferred; a preferred one over a
    // best that is not. Equal costs keep the earlier path.
    static bool beatsBestPath(bool haveBest, float cost, float bestCost, bool preferred, bool bestPreferred);
    // A queued squadron's place in the carrier's body space: the path's first point plus its
    // approach offset, moved by the squadron's queue offset along the queue's right, up and
    // heading; with the queue's heading and up (all zero for a path without points).
    static void queuePlace(const DockPathStatic& path, const vector3& offset, vector3& position, vector3& heading,
                           vector3& up);
