// The move disc of the legacy interface: the three-dimensional destination picker shown while the
// player aims a move-like order. A disc lies on the horizontal plane through the ships being
// moved; the mouse moves the destination over that plane, the height modifier lifts it off the
// plane, and the disc may be drawn as a disc, a sphere facing the camera or a box whose angle the
// depth modifier turns. Feet mark, on the plane, the objects above or below it; the destination
// snaps to the foot it lies in.
//
// Unlike the current edition's disc, placing and drawing take the camera (and the view and
// projection matrices) as arguments, and every line, fan and loop goes through the legacy
// renderer's table. Display state only: what it computes reaches the simulation as the order's
// destination, nothing else. Game thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Source/Engine/MovepadSettings.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/QV2_Fixed.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Mathlib/vector3.h"
#include "Source/Mathlib/vector4.h"
#include "Source/SoundManager/PatchID.h"

class Camera;
class matrix3;
struct FatVertex;

// Projects the point through view then projection; x and y in [-1, 1] when on screen (either may
// be null). True when both lie in [-1, 1] and the point is not behind the camera.
bool convert3dCoordsTo2d(const vector3& point, const matrix4& view, const matrix4& projection, float* x, float* y);

// Circle helpers of the disc, also used by the order feedback and the waypoints.
void pieCalcCirclePointsInXZ(const vector3& centre, float radius, FatVertex* out, int count, float turns);
void pieCalcCirclePoints(const vector3& centre, const matrix3& orientation, float radius, FatVertex* out, int count,
                         float turns);
void pieDrawCircleInXZ(const vector3& centre, float radius, int count, const vector4& colour);
void pieDrawCircle(const vector3& centre, const matrix3& orientation, float radius, int count, const vector4& colour);
void pieDetermineDiscConnectionInXZ(const vector3& point, const vector3& centre, float radius, vector3& out);
void pieDetermineDiscConnection(const vector3& point, const vector3& centre, float radius, const matrix3& orientation,
                                vector3& out);
// The largest bounding radius of the members, at least the smallest destination size (5).
float pieFindMaxEntRadius(const Selection& selection);
// A circle's world radius scaled so that its screen radius lies between the bounds (fractions of
// the viewport), and its segment count. Behind the camera the world radius stands.
void pieScreenSizeOfCircleComputeMinMax(const vector3& centre, float minSize, float maxSize, float worldRadius,
                                        float& radius, int& segments, const matrix4& view, const matrix4& projection);
void pieScreenSizeOfCircleCompute(const vector3& centre, float worldRadius, float& radius, int& segments,
                                  const matrix4& view, const matrix4& projection);

class Movepad {
public:
    enum Mode : int32_t { Mode_On = 0, Mode_Off = 2 };
    enum Shape : int32_t { Shape_Disc = 0, Shape_Sphere = 1, Shape_Box = 2 };
    enum ScaleState : int32_t { Scale_Growing = 0, Scale_Shrinking = 1, Scale_Steady = 2 };

    struct Data {
        struct FootInfo {
            // The object's own position (not its projection on the plane).
            vector3 position{0.0f, 0.0f, 0.0f};
            float radius = 0.0f;
        };
        Selection selection;
        // When not empty, the origin's selection.
        Selection originOverride;
#include "Source/Engine/Movepad_data.inl"
    };

    // The destination from the mouse at (x, y) (0 to 1, y upward) seen through the camera.
    void calculateMoveTo(float x, float y, Camera* camera);
    // Where to put the mouse (0 to 1) so that it lies on the plane point.
    void calculateMousePos(float& x, float& y, const matrix4& view, const matrix4& projection) const;
    // The frame's disc with the camera's view and the given projection (the selection and the flag
    // are not consulted).
    void draw(const Camera* camera, const matrix4& projection, const Selection& unused, bool unusedFlag);

    // The hyperspace cost's line of the readout (empty unless the disc serves a jump).
    std::string costText() const;
    // One candidate foot against the list: none near the plane, merged into every foot it
    // overlaps, else appended.
    void singleFootCompute(const vector3& position, float worldRadius, const matrix4& view, const matrix4& projection,
                           bool show);
    // The frame's feet of the universe's squadrons and dust-cloud groups, drawn; the highlight
    // sound when the destination has just snapped; the list emptied.
    void allSquadsFeetCompute(const Camera* camera, bool show);
    // The snap point among the feet (disc shape), then each foot's circle and line.
    void renderFootList();
    // The platform input's relative cursor movement; false without the platform.
    static bool InputCursorDelta(float& dx, float& dy);

#include "Source/Engine/Movepad_common.inl"
};
