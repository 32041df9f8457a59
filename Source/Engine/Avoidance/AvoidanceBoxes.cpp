/*
 * Builds a game's list of avoidance boxes from its asteroids. startup makes the single instance,
 * sorts the awake asteroids into clusters of overlapping spheres and adds a box for each cluster
 * that is not empty; shutdown deletes the list. Boxes are appended, so a second startup needs a
 * shutdown before it or the boxes are added again.
 */
#include "Source/Engine/Avoidance/AvoidanceBoxes.h"

#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Universe.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

AvoidanceBoxes* gBoxes = nullptr;

// One asteroid as a sphere of four times its bounding radius. `key` is the distance from the world
// origin to the near side of that sphere, negative when the origin is inside.
struct Blob {
    Asteroid* asteroid;
    vector3 centre;
    float r4;
    float key;
    uint32_t order;  // list position: ties keep list order
    size_t group;
};

}  // namespace

AvoidanceBoxes* AvoidanceBoxes::instance()
{
    if (gBoxes == nullptr)
        gBoxes = new AvoidanceBoxes;
    return gBoxes;
}

void AvoidanceBoxes::release()
{
    delete gBoxes;
    gBoxes = nullptr;
}

bool AvoidanceBoxes::startup()
{
    instance();
    GenerateAsteroidAvoidance();
    return true;
}

bool AvoidanceBoxes::shutdown()
{
    release();
    return true;
}

void GenerateAsteroidGroups(std::vector<std::vector<Asteroid*>>& groups)
{
    groups.clear();
    if (universe == nullptr)
        return;
    const auto& asteroids = universe->getAwakeEntsOfType(EntType::Asteroid);
    std::vector<Blob> blobs;
    for (uint32_t i = 0; i < asteroids.size(); ++i) {
        Ent* ent = asteroids[i];
        const Collision::Sphere& sphere = ent->getBoundingSphere();
        const float r4 = 4.0f * sphere.Radius;
        blobs.push_back(Blob{static_cast<Asteroid*>(ent), sphere.Center, r4, sphere.Center.length() - r4, i, 0});
    }
    // The list position leaves no ties, so the result does not depend on how the sort treats equal
    // keys.
    VRK::StdLib::Sort::sort(blobs.begin(), blobs.end(), [](const Blob& a, const Blob& b) {
        return a.key < b.key || (a.key == b.key && a.order < b.order);
    });
    groups.resize(blobs.size());
    for (size_t i = 0; i < blobs.size(); ++i) {
        blobs[i].group = i;
        groups[i].push_back(blobs[i].asteroid);
    }
    // The group each asteroid is in, by blob index (groups move as they merge).
    for (size_t x = 0; x < blobs.size(); ++x) {
        // Past this key no sphere can overlap x, and the sorted keys let the scan end there: key
        // 1000 and r4 400 give 1800.
        const float reach = blobs[x].key + 2.0f * blobs[x].r4;
        for (size_t y = x + 1; y < blobs.size() && blobs[y].key <= reach; ++y) {
            const size_t gx = blobs[x].group;
            const size_t gy = blobs[y].group;
            if (gx == gy || !((blobs[x].centre - blobs[y].centre).length() < blobs[x].r4 + blobs[y].r4))
                continue;
            for (Asteroid* member : groups[gy])
                groups[gx].push_back(member);
            groups[gy].clear();
            // The groups hold asteroids, not blob indices, so the members are found by their old
            // label.
            for (Blob& blob : blobs) {
                if (blob.group == gy)
                    blob.group = gx;
            }
        }
    }
}

// Grows the bounds of the asteroids' positions on every side by the largest radius found. The
// first asteroid counts with its sphere's radius, the others with the half diagonal of their
// boxes: 100 for the first and extents of (100, 200, 200) for another give 300.
void GenerateAsteroidGroupOBB(std::vector<Asteroid*>& group)
{
    if (group.empty())
        return;
    vector3 low = group[0]->getPosition();
    vector3 high = low;
    float r = group[0]->getBoundingSphere().Radius;
    for (size_t i = 0; i < group.size(); ++i) {
        const vector3 p = group[i]->getPosition();
        low.minimum(p);
        high.maximum(p);
        if (i > 0) {
            const float half = group[i]->getOrientedBox().Extents.length();
            if (half > r)
                r = half;
        }
    }
    const vector3 grow(r, r, r);
    AvoidanceBoxes::instance()->AddAvoidanceBox(Collision::OBB(low - grow, high + grow));
}

void GenerateAsteroidAvoidance()
{
    std::vector<std::vector<Asteroid*>> groups;
    GenerateAsteroidGroups(groups);
    for (std::vector<Asteroid*>& group : groups)
        GenerateAsteroidGroupOBB(group);
}
