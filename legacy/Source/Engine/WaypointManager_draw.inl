// Inside class WaypointManager: the legacy drawing of the paths, through the renderer's function
// table.

    // With a path at least: every path in order with the path colour, the editing one always and
    // the others while the tactical overlay shows paths; the scale is not used.
    void drawPaths(float scale);
    // The cone where the path being joined meets the squadrons' route, along the arrow direction
    // in the camera's view.
    void drawArrow(const Camera* camera);
