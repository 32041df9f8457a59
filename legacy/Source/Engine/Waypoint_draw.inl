// Inside class Waypoint: the legacy object drawing pass asks each visible waypoint to draw itself
// (its ring, WaypointRender.cpp).

    void render(matrix4& transform) override;
