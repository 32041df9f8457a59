// A target point's answers, computed at most once a simulation frame, and its plain handling:
// copying and the fixed position.
#include "Source/Engine/DynamicPoint.h"

#include "Source/Engine/Universe.h"

namespace {

// The frame the caches are stamped with; outside a game every query recomputes.
int64_t CurrentFrame() { return universe != nullptr ? static_cast<int64_t>(universe->m_frameCount) : -2; }

bool Stale(int64_t& stamp)
{
    const int64_t frame = CurrentFrame();
    if (frame >= 0 && stamp == frame)
        return false;
    stamp = frame;
    return true;
}

}  // namespace

void DynamicPoint::copyFrom(const DynamicPoint& other)
{
    m_Position = other.m_Position;
    m_Offset = other.m_Offset;
    m_OffsetInBodySpace = other.m_OffsetInBodySpace;
    m_orientation = other.m_orientation;
    m_velocity = other.m_velocity;
    m_EntID = other.m_EntID;
    m_EntIDForTracking = other.m_EntIDForTracking;
    m_forceZeroVelocity = other.m_forceZeroVelocity;
    m_Type = other.m_Type;
    m_squadronID = other.m_squadronID;
    // The last answers stay (a point whose object is gone serves them) but are recomputed.
    m_cachedPosition = other.m_cachedPosition;
    m_cachedOrientation = other.m_cachedOrientation;
    m_cachedVelocity = other.m_cachedVelocity;
    invalidate();
}

void DynamicPoint::UseVector(const vector3& p)
{
    m_Type = Fixed;
    m_Position = p;
    m_EntID = EntID();
    m_EntIDForTracking = EntID();
    invalidate();
}

const vector3& DynamicPoint::getPosition() const
{
    if (Stale(m_positionFrame))
        computePosition(m_cachedPosition);
    return m_cachedPosition;
}

const matrix3& DynamicPoint::getMatrix() const
{
    if (Stale(m_orientationFrame))
        computeMatrix(m_cachedOrientation);
    return m_cachedOrientation;
}

const vector3& DynamicPoint::getVelocity() const
{
    if (Stale(m_velocityFrame))
        computeVelocity(m_cachedVelocity);
    return m_cachedVelocity;
}

vector3 DynamicPoint::freshPosition() const
{
    vector3 out = m_cachedPosition;
    computePosition(out);
    return out;
}

matrix3 DynamicPoint::freshMatrix() const
{
    matrix3 out = m_cachedOrientation;
    computeMatrix(out);
    return out;
}

vector3 DynamicPoint::freshVelocity() const
{
    vector3 out = m_cachedVelocity;
    computeVelocity(out);
    return out;
}
