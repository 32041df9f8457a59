// Placing the move disc's destination from the mouse, the height and depth modifiers, and the
// cursor position that puts the mouse back on the destination.
#include "Source/Engine/Movepad.h"

#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/SelTarg.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/CoreInput.h"

namespace {

// The command value for which calculateMoveTo demands a minimum distance between destination and
// origin.
constexpr int32_t kPadOrderSetRallyPoint = 34;

}  // namespace

// Reads the cursor movement gathered since the last read, then clears it, so the same movement is
// not applied twice. Both outputs are zeroed first because calculateMoveTo ignores the result and
// uses them regardless.
bool Movepad::CoreInputCursorDelta(float& dx, float& dy)
{
    dx = dy = 0.0f;
    CoreInput* input = CoreInput::i();
    if (input == nullptr || !input->CursorDeltaGet(CI_SPACE_NORMALISED, dx, dy))
        return false;
    input->CursorDeltaClear(true, true);
    return true;
}

// Held as a pointer so that another source of movement can be put in; calculateMoveTo reads the
// mouse movement only through it.
bool (*Movepad::s_cursorDelta)(float& dx, float& dy) = Movepad::CoreInputCursorDelta;

void Movepad::setHeightMode(bool on)
{
    // Stops here when nothing changes, so CoreInput is told only of real switches; reset() can
    // call this freely.
    if (on == m_data->heightMode)
        return;
    m_data->heightMode = on;
    if (CoreInput* input = CoreInput::i())
        input->CursorDeltaEnable(on);
}

void Movepad::setDepthMode(bool on)
{
    if (on == m_data->depthMode)
        return;
    m_data->depthMode = on;
    if (CoreInput* input = CoreInput::i())
        input->CursorDeltaEnable(on);
}

// Updates one of box angle, height or plane point, then derives the destination, its validity and
// the offset from them. The arguments x and y matter only in the last branch; the other two work
// from cursor movement.
void Movepad::calculateMoveTo(float x, float y)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    // With the offset held, the plane point follows an origin that moves.
    if (d.offsetFromOriginMode)
        d.planePoint = d.origin + d.offset;
    if (d.depthMode && d.shape == Shape_Box) {
        float dx = 0.0f, dy = 0.0f;
        s_cursorDelta(dx, dy);
        // Keeps the angle between -90 and 0: from -80, a step of -15 gives -95, which becomes -90.
        d.boxAngle = std::max(-90.0f, d.boxAngle + settings.boxAngleFactor * dy);
        if (d.boxAngle > 0.0f)
            d.boxAngle = 0.0f;
    } else if (d.heightMode) {
        float dx = 0.0f, dy = 0.0f;
        s_cursorDelta(dx, dy);
        // Scaling by distance makes height respond more when the camera is far: with heightFactor
        // * dy at 0.01, an eye 2000 away adds 20, one 4000 away adds 40.
        const float eyeDistance = (Camera::m_primaryCam.eye - d.planePoint).length();
        d.height += eyeDistance * settings.heightFactor * dy;
        if (d.shape == Shape_Box && d.height < 0.0f)
            d.height = 0.0f;
    } else if (!d.offsetFromOriginMode) {
        d.lastMouse[0] = x;
        d.lastMouse[1] = y;
        const vector3 ray = Camera::calcViewRay(x, y);
        const vector3& eye = Camera::m_primaryCam.eye;
        const float plane = d.origin.y;
        const float reach = 8.0f * d.maxMovementDistance;
        const vector3 far = eye + ray * reach;
        // A ray that does not reach the plane within the reach stops there, laid on the plane.
        const bool stillOnEyeSide = eye.y > plane ? far.y > plane : far.y < plane;
        if (stillOnEyeSide || ray.y == 0.0f) {
            d.planePoint = vector3(far.x, plane, far.z);
        } else {
            // An eye at height 500 over a plane at 100 with ray.y of -0.5 gives t = 800. The test
            // above has already ruled out a zero ray.y.
            const float t = (plane - eye.y) / ray.y;
            d.planePoint = eye + ray * t;
            d.planePoint.y = plane;
        }
    }
    if (d.lock) {
        d.planePoint.x = d.lockX;
        d.planePoint.z = d.lockZ;
    }
    d.destination = d.planePoint;
    d.destination.y += d.height;
    // The bounds test gets a copy, so the destination stays where the player put it and is only
    // marked invalid.
    vector3 clipped = d.destination;
    d.invalidDestination = universe != nullptr && universe->clipToWorldBounds(d.origin, clipped);
    if (d.command == kPadOrderSetRallyPoint && ITweak::i() != nullptr &&
        (d.destination - d.origin).length() < ITweak::i()->Parade.rallyPointMinDistance)
        d.invalidDestination = true;
    // The plane point goes back to the origin's level. If it kept the height, the next call would
    // add the height again.
    d.planePoint = d.destination;
    d.planePoint.y = d.origin.y;
    if (!d.offsetFromOriginMode) {
        d.offset = d.planePoint - d.origin;
        d.offset.y = 0.0f;
    }
}

void Movepad::calculateMousePos(float& x, float& y) const
{
    const Data& d = *m_data;
    vector3 screen;
    const float depth = SelTarg::computeExt(d.planePoint, 0.0f, 0, screen);
    if (depth > 0.0f && screen.x >= 0.0f && screen.x < 1.0f && screen.y >= 0.0f && screen.y < 1.0f) {
        x = screen.x;
        y = screen.y;
        return;
    }
    const float px = 2.0f * screen.x - 1.0f, py = 2.0f * screen.y - 1.0f;
    vector3 origin;
    const float originDepth = SelTarg::computeExt(d.origin, 0.0f, 0, origin);
    if (originDepth > 0.0f && origin.x >= 0.0f && origin.x < 1.0f && origin.y >= 0.0f && origin.y < 1.0f &&
        (px != 0.0f || py != 0.0f)) {
        const CameraTuning defaults;
        const CameraTuning& tuning = CameraTuning::i() != nullptr ? *CameraTuning::i() : defaults;
        // The margin comes to twice the pan zone: a zone of 0.02 gives h = 0.08, a limit of 0.92
        // from the centre, and so x = 0.96 at the right edge.
        const float h = 4.0f * tuning.panHorizontalZone, v = 4.0f * tuning.panVerticalZone;
        const float big = 3.4e38f;
        const float fx = px < 0.0f ? (h - 1.0f) / px : px > 0.0f ? (1.0f - h) / px : big;
        const float fy = py < 0.0f ? (v - 1.0f) / py : py > 0.0f ? (1.0f - v) / py : big;
        // The smaller factor keeps both axes within the limits while holding the direction from
        // the centre. With px = 2, py = 0.5 and limits of 0.92, s is 0.46 and the result is (0.96,
        // 0.615). An axis at zero gets a huge factor, so the other one decides.
        const float s = std::min(fx, fy);
        x = px * s * 0.5f + 0.5f;
        y = py * s * 0.5f + 0.5f;
        return;
    }
    x = d.lastMouse[0];
    y = d.lastMouse[1];
}
