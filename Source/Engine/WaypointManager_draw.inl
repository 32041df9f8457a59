// Inside class WaypointManager: this edition's drawing of the paths.

    // Draws nothing: the arrow is not drawn.
    void drawArrow() {}
    // Under a pushed render state: the editing path highlighted against `position`; the other
    // paths, not highlighted, only with `showAll` (the tactical overlay's choice of showing every
    // path).
    void drawPaths(float scale, vector3 position, bool showAll = false);
