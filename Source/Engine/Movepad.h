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
        int32_t mode = Mode_Off;
        bool heightMode = false;
        bool depthMode = false;
        bool offsetFromOriginMode = false;
        vector3 origin{0.0f, 0.0f, 0.0f};
        vector3 planePoint{0.0f, 0.0f, 0.0f};
        vector3 destination{0.0f, 0.0f, 0.0f};
        vector3 offset{0.0f, 0.0f, 0.0f};
        float height = 0.0f;
        float maxMovementDistance = 40000.0f;
        float lastMouse[2] = {0.5f, 0.5f};
        int32_t scaleState = Scale_Steady;
        float scaleTimer = 0.0f;
        float scale = 1.0f;
        float nearestFootDistance = 0.0f;
        float innerRadius = 0.0f;
        bool recomputeOrigin = true;
        bool plainMetres = false;
        Selection originOverride{1u << SF_Unwatched};
        int32_t command = -1;
        QV2_Fixed<10> hyperspaceCost;
        std::wstring costLabel;
        bool allowMouseOver = false;
        bool focused = true;
        bool invalidDestination = false;
        int32_t shape = Shape_Disc;
        float boxAngle = 0.0f;
        PatchID highlightSound;
        bool lock = false;
        float lockX = 0.0f, lockZ = 0.0f;
        std::vector<FootInfo> feet;
        FootInfo snappedFoot;
    };

    // Reads the settings (the first disc starts with the built-in maximum distance; later ones
    // with the file's, as the settings are read after the data is made).
    Movepad();
    ~Movepad();
    Movepad(const Movepad&) = delete;
    Movepad& operator=(const Movepad&) = delete;

    void setSelection(const Selection& selection);
    void setMode(int32_t mode) { m_data->mode = mode; }
    int32_t getMode() const { return m_data->mode; }
    bool isMode(int32_t mode) const { return m_data->mode == mode; }
    bool isOn() const { return m_data->mode != Mode_Off; }
    // A change of either modifier makes the cursor report relative movement while it is held.
    void setHeightMode(bool on);
    void setDepthMode(bool on);
    bool isHeightMode() const { return m_data->heightMode; }
    bool isDepthMode() const { return m_data->depthMode; }
    // Switching it on keeps the plane point at its present offset from the origin (camera motion
    // moves the origin on screen, not the destination's relation to it).
    void setOffsetFromOriginMode(bool on);
    bool isOffsetFromOriginMode() const { return m_data->offsetFromOriginMode; }
    void setAllowMouseOver(bool on) { m_data->allowMouseOver = on; }
    bool getAllowMouseOver() const { return m_data->allowMouseOver; }
    void setFocused(bool on) { m_data->focused = on; }
    void setShape(int32_t shape) { m_data->shape = shape; }
    void setMaxMovementDistance(float distance) { m_data->maxMovementDistance = distance; }
    float getMaxMovementDistance() const { return m_data->maxMovementDistance; }
    void setCommand(int32_t orderType) { m_data->command = orderType; }
    int32_t getCommand() const { return m_data->command; }
    void setHyperspaceCost(const QV2_Fixed<10>& cost) { m_data->hyperspaceCost = cost; }
    // Grow (true) or shrink the inner disc from the start.
    void enableEffect(bool grow);
    void enableLock(bool on, float x, float z);
    const vector3& getMoveTo() const { return m_data->destination; }
    const vector3& getOrigin() const { return m_data->origin; }
    // The origin, for callers that place the disc without a selection (the sensors view's tests).
    void setOrigin(const vector3& origin) { m_data->origin = origin; }
    // The box's upper corner: the destination's offset from the origin turned by the box angle.
    vector3 getBoxCorner() const;
    bool invalidDestination() const { return m_data->invalidDestination; }
    void resetHeight() { m_data->height = 0.0f; }
    void incHeight(float amount) { m_data->height += amount; }
    void reset();
    void tryToSnapToSquadFoot();
    void calculateMoveTo(float x, float y);
    void calculateMousePos(float& x, float& y) const;
    void update();
    // The arguments are not consulted: the disc draws its own state.
    void draw(const Selection& unused, bool unusedFlag);

    // The distance readout (with the angle and hyperspace cost lines when they apply).
    std::string readoutText() const;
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
    Data& data() { return *m_data; }
    const Data& data() const { return *m_data; }
    // The highlight sound's plays (what this machine heard).
    uint32_t m_highlightPlays = 0;

    // The cursor's relative movement in normalised units, read and cleared (the core input's, or a
    // test's).
    static bool (*s_cursorDelta)(float& dx, float& dy);
    // The core input's relative cursor movement (normalised), cleared once read; false without core
    // input. What the disc's and the interface's hooks read by default.
    static bool CoreInputCursorDelta(float& dx, float& dy);

private:
    // The drawing buffers live with the drawing code; made and freed there.
    class Renderer;
    struct RendererDeleter {
        void operator()(Renderer* renderer) const;
    };
    static Renderer* createRenderer(Data* data);
    std::unique_ptr<Data> m_data;
    std::unique_ptr<Renderer, RendererDeleter> m_renderer;
};
