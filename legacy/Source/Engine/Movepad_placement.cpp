// Placing the legacy move disc's destination from the mouse through a given camera, the height and
// depth modifiers, and the cursor position that puts the mouse back on the destination.
#include "Source/Engine/Movepad.h"

#include <algorithm>

#include "Source/Camera/Camera.h"
#include "Source/Engine/CameraTuning.h"
#include "Source/Engine/ITweak.h"
#include "Source/Engine/Universe.h"
#include "Source/Platform/PlatInterfaces.h"

namespace {

constexpr int32_t kPadOrderSetRallyPoint = 34;
// Used when the parade tuning is not loaded.
constexpr float kPadRallyPointMinDistance = 1500.0f;

}  // namespace

bool Movepad::InputCursorDelta(float& dx, float& dy)
{
    dx = dy = 0.0f;
    InputInterface* input = InputInterface::i();
    if (input == nullptr)
        return false;
    input->getCursorDelta(dx, dy);
    return true;
}

bool (*Movepad::s_cursorDelta)(float& dx, float& dy) = Movepad::InputCursorDelta;

void Movepad::setHeightMode(bool on) { m_data->heightMode = on; }

void Movepad::setDepthMode(bool on) { m_data->depthMode = on; }

void Movepad::calculateMoveTo(float x, float y, Camera* camera)
{
    Data& d = *m_data;
    const MovepadSettings& settings = MovepadSettings::shared();
    const vector3 eye = camera != nullptr ? camera->getPosition() : vector3(0.0f, 0.0f, 0.0f);
    if (d.offsetFromOriginMode)
        d.planePoint = d.origin + d.offset;
    if (d.depthMode && d.shape == Shape_Box) {
        float dx = 0.0f, dy = 0.0f;
        s_cursorDelta(dx, dy);
        d.boxAngle = std::max(-90.0f, settings.boxAngleFactor * dy + d.boxAngle);
        if (d.boxAngle > 0.0f)
            d.boxAngle = 0.0f;
    } else if (d.heightMode) {
        float dx = 0.0f, dy = 0.0f;
        s_cursorDelta(dx, dy);
        d.height = (eye - d.planePoint).length() * settings.heightFactor * dy + d.height;
        if (d.shape == Shape_Box && d.height < 0.0f)
            d.height = 0.0f;
    } else if (!d.offsetFromOriginMode && camera != nullptr) {
        d.lastMouse[0] = x;
        d.lastMouse[1] = y;
        vector3 ray;
        camera->getMouseRay(x, y, ray);
        const float plane = d.origin.y;
        const float reach = 8.0f * d.maxMovementDistance;
        const float farY = eye.y + reach * ray.y;
        // A ray that has not reached the plane within the reach stops there, laid on the plane.
        const bool missed = eye.y > plane ? farY > plane : farY < plane;
        if (missed || ray.y == 0.0f) {
            d.planePoint = vector3(eye.x + reach * ray.x, plane, eye.z + reach * ray.z);
        } else {
            const float t = (plane - eye.y) / ray.y;
            d.planePoint = eye + ray * t;
        }
    }
    if (d.lock) {
        d.planePoint.x = d.lockX;
        d.planePoint.z = d.lockZ;
    }
    d.destination = d.planePoint;
    d.destination.y = d.planePoint.y + d.height;
    // Outside the world the destination is refused, not moved: the player sees where it would be.
    vector3 clipped = d.destination;
    d.invalidDestination = universe != nullptr && universe->clipToWorldBoundsOuter(clipped);
    if (d.command == kPadOrderSetRallyPoint) {
        const float minimum =
            ITweak::i() != nullptr ? ITweak::i()->Parade.rallyPointMinDistance : kPadRallyPointMinDistance;
        if ((d.destination - d.origin).length() < minimum)
            d.invalidDestination = true;
    }
    d.planePoint = vector3(d.destination.x, d.origin.y, d.destination.z);
    if (!d.offsetFromOriginMode)
        d.offset = vector3(d.planePoint.x - d.origin.x, 0.0f, d.planePoint.z - d.origin.z);
}

void Movepad::calculateMousePos(float& x, float& y, const matrix4& view, const matrix4& projection) const
{
    const Data& d = *m_data;
    float nx = 0.0f, ny = 0.0f;
    if (convert3dCoordsTo2d(d.planePoint, view, projection, &nx, &ny)) {
        x = 0.5f * nx + 0.5f;
        y = 0.5f * ny + 0.5f;
        return;
    }
    if (convert3dCoordsTo2d(d.origin, view, projection, nullptr, nullptr)) {
        // Keep the direction of the plane point and pull it in just inside the pan zones, so that
        // putting the mouse there does not start the view panning.
        const CameraTuning defaults;
        const CameraTuning& tuning = CameraTuning::i() != nullptr ? *CameraTuning::i() : defaults;
        const float h = 4.0f * tuning.panHorizontalZone, v = 4.0f * tuning.panVerticalZone;
        const float big = 3.4e38f;
        const float kx = nx < 0.0f ? (h - 1.0f) / nx : nx > 0.0f ? (1.0f - h) / nx : big;
        const float ky = ny < 0.0f ? (v - 1.0f) / ny : ny > 0.0f ? (1.0f - v) / ny : big;
        const float k = std::min(kx, ky);
        if (k < big) {
            x = 0.5f * k * nx + 0.5f;
            y = 0.5f * k * ny + 0.5f;
            return;
        }
    }
    x = d.lastMouse[0];
    y = d.lastMouse[1];
}
