// The point on a legacy ship a weapon aims at: a random point of the type's target box near the
// aim, and the face of that box it lies nearest, from the death effects' and aim points' stream
// (3).
#include "Source/Engine/RandomStream.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipStatic.h"

namespace {

float AimDraw() { return randomStreams != nullptr ? randomUnit(randomStreams->stream(3).hashRandom()) : 0.0f; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The model's own box: the root joint's, none without a model.
Collision::OBB LocalBox(const EntStatic* type)
{
    const HierarchyStatic* tree = type != nullptr ? type->hierarchy : nullptr;
    const HierarchyJoint* root = tree != nullptr ? tree->getRoot() : nullptr;
    return root != nullptr ? root->box : Collision::OBB();
}

}  // namespace

void Ship::getTargetOnEnt(const vector3& aim, vector3& point, vector3& normal, float tolerance) const
{
    const ShipStatic* type = m_shipStatic;
    if (type == nullptr || !type->useTargetRandom) {
        point = vector3::zero;
        normal = vector3(0.0f, 1.0f, 0.0f);
        return;
    }
    const Collision::OBB box = LocalBox(type);
    const matrix3 frame = getCoordSys();
    const vector3 relative = aim - getPosition();
    const float local[3] = {dot(frame.GetRow(0), relative), dot(frame.GetRow(1), relative),
                            dot(frame.GetRow(2), relative)};
    const float half[3] = {box.Extents.x, box.Extents.y, box.Extents.z};
    const float lo[3] = {type->targetRandomPointXMin, type->targetRandomPointYMin, type->targetRandomPointZMin};
    const float hi[3] = {type->targetRandomPointXMax, type->targetRandomPointYMax, type->targetRandomPointZMax};
    const float spread = tolerance == 0.0f ? 0.2f : tolerance;
    float drawn[3];
    for (int axis = 0; axis < 3; ++axis) {
        // In half extents of the box; an axis of no extent (no model) reads as its centre.
        const float scaled = half[axis] != 0.0f ? local[axis] / half[axis] : 0.0f;
        const float at = Clamp(scaled, lo[axis], hi[axis]);
        const float from = Clamp(at - spread, lo[axis], hi[axis]);
        const float to = Clamp(at + spread, lo[axis], hi[axis]);
        drawn[axis] = from + AimDraw() * (to - from);
    }
    point = box.Center + vector3(drawn[0] * half[0], drawn[1] * half[1], drawn[2] * half[2]);
    // The face nearest the drawn point, X-min first; a later face only when strictly nearer.
    int face = 0;
    float nearest = 0.0f;
    for (int candidate = 0; candidate < 6; ++candidate) {
        const int axis = candidate / 2;
        const float edge = candidate % 2 == 0 ? lo[axis] : hi[axis];
        const float distance = drawn[axis] > edge ? drawn[axis] - edge : edge - drawn[axis];
        if (candidate == 0 || distance < nearest) {
            face = candidate;
            nearest = distance;
        }
    }
    const float sign = face % 2 == 0 ? -1.0f : 1.0f;
    normal = vector3(face / 2 == 0 ? sign : 0.0f, face / 2 == 1 ? sign : 0.0f, face / 2 == 2 ? sign : 0.0f);
}
