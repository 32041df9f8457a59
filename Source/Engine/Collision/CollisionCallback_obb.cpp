// The nearest point of a model's box and the box's normal there, which a small ship bouncing off a
// bigger one is reflected about. Both editions' collision responses use it.
#include "Source/Engine/Collision/CollisionCallback.h"

#include "Source/Mathlib/vector3.h"

void GetClosestPointOnOBB(const Collision::OBB& box, const vector3& p, vector3& closest, vector3& normal)
{
    const vector3& c = box.Center;
    const vector3& e = box.Extents;
    closest = p;
    normal = vector3::zero;
    // Faces -x, -y, -z, +x, +y, +z.
    const float distance[6] = {p.x - (c.x - e.x), p.y - (c.y - e.y), p.z - (c.z - e.z),
                               (c.x + e.x) - p.x, (c.y + e.y) - p.y, (c.z + e.z) - p.z};
    const float plane[6] = {c.x - e.x, c.y - e.y, c.z - e.z, c.x + e.x, c.y + e.y, c.z + e.z};
    const vector3 normals[6] = {vector3(-1.0f, 0.0f, 0.0f), vector3(0.0f, -1.0f, 0.0f), vector3(0.0f, 0.0f, -1.0f),
                                vector3(1.0f, 0.0f, 0.0f),  vector3(0.0f, 1.0f, 0.0f),  vector3(0.0f, 0.0f, 1.0f)};
    auto axis = [](vector3& v, int i) -> float& { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    bool outside = false;
    int nearest = 0;
    for (int face = 0; face < 6; ++face) {
        if (distance[face] < 0.0f) {
            axis(closest, face % 3) = plane[face];
            normal = normal + normals[face];
            outside = true;
        } else if (distance[face] < distance[nearest]) {
            nearest = face;
        }
    }
    if (outside) {
        // A corner or edge region sums its faces' normals.
        if (normal.lengthSquared() == 0.0f)
            normal = vector3(0.0f, 0.0f, 1.0f);
        else
            normal.normalize();
        return;
    }
    axis(closest, nearest % 3) = plane[nearest];
    normal = normals[nearest];
}
