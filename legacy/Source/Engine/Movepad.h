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
        // Whole units in the readout (the absCoord option).
        bool plainMetres = false;
        float lastMouse[2] = {0.5f, 0.5f};
        int32_t scaleState = Scale_Steady;
        float scaleTimer = 0.0f;
        float scale = 1.0f;
        float innerRadius = 0.0f;
        bool recomputeOrigin = true;
        // When not empty, the origin's selection.
        Selection originOverride;
        int32_t command = -1;
        QV2_Fixed<10> hyperspaceCost;
        std::wstring costLabel;
        bool allowMouseOver = false;
        bool focused = true;
        bool invalidDestination = false;
        int32_t shape = Shape_Disc;
        // Degrees, within [-90, 0].
        float boxAngle = 0.0f;
        PatchID highlightSound;
        bool lock = false;
        float lockX = 0.0f, lockZ = 0.0f;
        std::vector<FootInfo> feet;
        // The foot the destination snapped to; radius 0 when none.
        FootInfo snappedFoot;
    };

    Movepad();
    ~Movepad();
    Movepad(const Movepad&) = delete;
    Movepad& operator=(const Movepad&) = delete;

    void setSelection(const Selection& selection);
    void setMode(int32_t mode) { m_data->mode = mode; }
    int32_t getMode() const { return m_data->mode; }
    bool isMode(int32_t mode) const { return m_data->mode == mode; }
    bool isOn() const { return m_data->mode != Mode_Off; }
    void setHeightMode(bool on);
    void setDepthMode(bool on);
    bool isHeightMode() const { return m_data->heightMode; }
    bool isDepthMode() const { return m_data->depthMode; }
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
    void enableEffect(bool grow);
    void enableLock(bool on, float x, float z);
    const vector3& getMoveTo() const { return m_data->destination; }
    const vector3& getOrigin() const { return m_data->origin; }
    void setOrigin(const vector3& origin) { m_data->origin = origin; }
    vector3 getBoxCorner() const;
    bool invalidDestination() const { return m_data->invalidDestination; }
    void resetHeight() { m_data->height = 0.0f; }
    void incHeight(float amount) { m_data->height += amount; }
    void reset();
    void tryToSnapToSquadFoot();
    void update();

    // The destination from the mouse at (x, y) (0 to 1, y upward) seen through the camera.
    void calculateMoveTo(float x, float y, Camera* camera);
    // Where to put the mouse (0 to 1) so that it lies on the plane point.
    void calculateMousePos(float& x, float& y, const matrix4& view, const matrix4& projection) const;
    // The frame's disc with the camera's view and the given projection (the selection and the flag
    // are not consulted).
    void draw(const Camera* camera, const matrix4& projection, const Selection& unused, bool unusedFlag);

    // The distance readout's first line ("99m", "100m", "12km"), and the hyperspace cost's line
    // (empty unless the disc serves a jump).
    std::string readoutText() const;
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
    Data& data() { return *m_data; }
    const Data& data() const { return *m_data; }
    // The highlight sound's plays (what this machine heard).
    uint32_t m_highlightPlays = 0;

    // The cursor's relative movement in normalised units (the platform input's, or a test's).
    static bool (*s_cursorDelta)(float& dx, float& dy);
    static bool InputCursorDelta(float& dx, float& dy);

private:
    class Renderer;
    struct RendererDeleter {
        void operator()(Renderer* renderer) const;
    };
    static Renderer* createRenderer(Data* data);
    std::unique_ptr<Data> m_data;
    std::unique_ptr<Renderer, RendererDeleter> m_renderer;
};
