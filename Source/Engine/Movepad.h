// The move disc: the three-dimensional destination picker of the in-game interface. When the
// player aims a move, a waypoint, a jump, an attack-move, a rally point or a mine field, a
// horizontal disc is centred on the ships; the mouse moves the destination over the disc's plane,
// the height modifier lifts it off the plane, and for a mine field the disc becomes a box whose
// angle a second modifier changes. It draws the plane circle, the destination with its lines and
// distance readout, the range fill, and feet: circles on the plane under nearby ships, sensors
// blobs and dust clouds, one of which the destination can snap to.
//
// Owned by the interface facade with the interface engine, which feeds it the selection and the
// order, calls calculateMoveTo with the mouse while it is on, update each frame and draw in the
// interface pass, and reads getMoveTo, getBoxCorner and invalidDestination when the order is
// confirmed. Display state of this machine only: what it computes reaches the simulation as the
// order's destination, nothing else. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MovepadSettings.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/Render/GL/gfxHeap.h"
#include "Source/SoundManager/PatchID.h"

class Ent;
class matrix3;
struct batchVertex;

// Circle helpers of the disc, also used by the order feedback.
void pieCalcCirclePointsInXZ(const vector3& centre, float radius, batchVertex* out, int count, float fraction);
void pieCalcCirclePoints(const vector3& centre, const matrix3& frame, float radius, batchVertex* out, int count,
                         float fraction);
void pieDrawCircleInXZ(const vector3& centre, float radius, int count, const vector4& colour);
void pieDrawCircle(const vector3& centre, const matrix3& frame, float radius, int count, const vector4& colour);
void pieDrawCircleInXZFill(const vector3& centre, float radius, int count, const vector4& colour);
void pieDetermineDiscConnectionInXZ(const vector3& point, const vector3& centre, float radius, vector3& out);
void pieDetermineDiscConnection(const vector3& point, const vector3& centre, float radius, const matrix3& frame,
                                vector3& out);
// The larger of 5 and the object's area-of-effect radius; 5 without an object.
float pieFindMaxEntRadius(const Ent* ent);
// A circle's world radius for a screen size between the two bounds, and its segment count.
void pieScreenSizeOfCircleComputeMinMax(const vector3& centre, float minSize, float maxSize, float worldRadius,
                                        float& radius, int& segments);
void pieScreenSizeOfCircleCompute(const vector3& centre, float worldRadius, float& radius, int& segments);

class Movepad {
public:
    enum Mode : int32_t { Mode_On = 0, Mode_Off = 2 };
    enum Shape : int32_t { Shape_Disc = 0, Shape_Box = 1 };
    enum ScaleState : int32_t { Scale_Growing = 0, Scale_Shrinking = 1, Scale_Steady = 2 };

    struct Data {
        struct FootInfo {
            // The object's own position (not its projection on the plane).
            vector3 position{0.0f, 0.0f, 0.0f};
            float radius = 0.0f;
            float fade = 1.0f;
        };
        Selection selection{1u << SF_Unwatched};
        // When not empty, the origin's selection.
        Selection originOverride{1u << SF_Unwatched};
        float nearestFootDistance = 0.0f;
#include "Source/Engine/Movepad_data.inl"
    };

    void calculateMoveTo(float x, float y);
    void calculateMousePos(float& x, float& y) const;
    // The distance readout holds the angle and hyperspace cost lines when they apply (readoutText).
    // The arguments are not consulted: the disc draws its own state.
    void draw(const Selection& unused, bool unusedFlag);

    // Gathers this frame's feet (squadrons on screen, sensors blobs, dust-cloud groups), merges
    // them and finds the snapped foot; plays the highlight sound when a snap begins. draw calls
    // it; the list stays until the next gathering.
    void gatherFeet();
    // One candidate foot at `position` (world radius `worldRadius`) against the list: dropped too
    // near or too far from the plane, merged with every foot it overlaps, else appended.
    void addFootCandidate(const vector3& position, float worldRadius);
    // The foot the plane point lies in (disc shape only); none when no foot's radius exceeds its
    // distance |dx| + |dz|.
    void findSnappedFoot();
    // The snapped foot of the feet gathered; the highlight sound when a snap begins (`wasSnapped`:
    // whether the foot before this gathering was snapped), not while it stays.
    void settleFeet(bool wasSnapped);
    // The core input's relative cursor movement (normalised), cleared once read; false without core
    // input. What the disc's and the interface's hooks read by default.
    static bool CoreInputCursorDelta(float& dx, float& dy);

#include "Source/Engine/Movepad_common.inl"
};
