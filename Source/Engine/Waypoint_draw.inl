// Inside class Waypoint: this edition draws waypoints through their paths (WaypointRender.cpp), so
// the object itself declares nothing to draw.
