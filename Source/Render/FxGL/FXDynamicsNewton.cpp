/*
 * Steps effect objects through time and writes each result as the object's transform. Register
 * hands the manager configured prototypes; Clone copies one with whatever initial values it holds,
 * and MoveObject then advances the copy by dt. A false result lets the object go on, while true,
 * which the parent-bound local motion returns when its parent cannot be read, ends it. Position
 * and velocity belong to each instance, but the wind is one value shared by all Newton flight.
 */
#include "Source/Render/FxGL/FXDynamicsNewton.h"

#include <algorithm>

#include "Source/Mathlib/matrix3.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "src/Shared/Cross/Memory/MemoryLib.h"

namespace {

// Read afresh at each Newton step, so a change through SetWind also bends particles already in
// flight.
vector3 gWind(0.0f, 0.0f, 0.0f);

MemPoolSmall& DynamicsPool()
{
    // Built at the first allocation, so a dynamics object made during static initialisation still
    // finds its pool ready.
    static MemPoolSmall pool("FXDynamics");
    return pool;
}

const FXCollisionSurf* DefaultSurface()
{
    // One stateless surface serves all Newton instances; clones copy the pointer and none of them
    // deletes it.
    static const FXCollisionSurfPlanar surface;
    return &surface;
}

}  // namespace

// An acceleration along -Y: at modifier 1, a step of 0.1 s adds -5.886 to the vertical velocity.
const vector3 FXDynamicsNewton::s_gravity(0.0f, -58.86f, 0.0f);

void* FXDynamicsBase::operator new(size_t size) { return DynamicsPool().Alloc(static_cast<uint32_t>(size)); }

void FXDynamicsBase::operator delete(void* block, size_t size)
{
    if (block != nullptr)
        DynamicsPool().Free(block, static_cast<uint32_t>(size));
}

float FXDragFactor(float drag, float dt)
{
    // Steps longer than 0.1 s count as 0.1 s. With drag 0.5 and dt 0.05 the share is 0.5 and the
    // factor 0.75.
    const float share = std::min(1.0f, std::max(0.0f, dt / 0.1f));
    // The lower bound matters for a negative drag, which InitialDrag lets through: it stops the
    // particle instead of reversing it. A drag above 1 gives a factor above 1, so the particle
    // speeds up.
    return std::max(0.0f, 1.0f - (1.0f - drag) * share);
}

// Newton ---------------------------------------------------------------------------------------------

FXDynamicsNewton::FXDynamicsNewton() : m_surface(DefaultSurface()) {}

FXManager::Dynamics* FXDynamicsNewton::Clone() const { return new FXDynamicsNewton(*this); }

bool FXDynamicsNewton::MoveObject(FXManager::Object* object, float dt)
{
    // Velocity is updated before position, so the new speed already counts in this step: from rest
    // with full gravity, no wind and drag 1, dt 0.1 moves the particle by -0.5886 in Y. Wind acts
    // as an acceleration like gravity, not as a speed to settle at.
    m_velocity = m_velocity + s_gravity * m_gravityModifier * dt;
    m_velocity = m_velocity + gWind * m_windModifier * dt;
    m_velocity = m_velocity * FXDragFactor(m_drag, dt);
    m_position = m_position + m_velocity * dt;
    matrix4 m;
    MathHelp::MakeAlignZAxis(m, m_velocity, m_position);
    object->SetTransform(m);
    return false;
}

void FXDynamicsNewton::SetModifierGravity(float modifier)
{
    // NaN fails both comparisons too, so the previous modifier stays.
    if (modifier >= 0.0f && modifier <= 1.0f)
        m_gravityModifier = modifier;
}

void FXDynamicsNewton::SetModifierWind(float modifier)
{
    if (modifier >= 0.0f && modifier <= 1.0f)
        m_windModifier = modifier;
}

void FXDynamicsNewton::SetDrag(float drag)
{
    if (drag >= 0.0f)
        m_drag = drag;
}

void FXDynamicsNewton::SetCollision(CollisionResponse response)
{
    if (static_cast<int>(response) >= 0 && static_cast<int>(response) <= 3)
        m_collision = response;
}

void FXDynamicsNewton::SetWind(const vector3& wind) { gWind = wind; }

const vector3& FXDynamicsNewton::GetWind() { return gWind; }

// Local ------------------------------------------------------------------------------------------------

namespace {

// The parent's rotation rows and its own translation; transform may carry the offset point
// instead, while t never does.
struct ParentFrame {
    vector3 r0, r1, r2, t;
    matrix4 transform;
};

// The parent's transform, its translation replaced by the offset point when it reports an offset
// and `useOffset` is asked; false when the parent has gone.
bool ReadParent(const FXManager::Handle& parent, ParentFrame& frame, bool useOffset, vector3* reference)
{
    FXManager* manager = FXManager::Instance();
    // The transform is asked for only while the parent lives; on false the rest of the frame is
    // left unset and must not be read.
    if (manager->ObjectIsDead(parent) || !manager->ObjectGetTransform(parent, frame.transform))
        return false;
    frame.r0 = frame.transform.GetRow(0);
    frame.r1 = frame.transform.GetRow(1);
    frame.r2 = frame.transform.GetRow(2);
    frame.t = MathHelp::GetTranslation(frame.transform);
    vector3 point = frame.t;
    vector3 o;
    // The offset is given in the parent's axes and turned into world space: an unrotated parent at
    // (10, 0, 0) with offset (0, 2, 0) gives the point (10, 2, 0). The reference receives that
    // point even when useOffset is false.
    if (manager->ObjectGetOffset(parent, o)) {
        point = frame.r0 * o.x + frame.r1 * o.y + frame.r2 * o.z + frame.t;
        if (useOffset)
            MathHelp::SetTranslation(frame.transform, point);
    }
    if (reference != nullptr)
        *reference = point;
    return true;
}

}  // namespace

FXManager::Dynamics* FXDynamicsLocal::Clone() const { return new FXDynamicsLocal(*this); }

bool FXDynamicsLocal::MoveObject(FXManager::Object* object, float dt)
{
    ParentFrame frame;
    // Until this first move, position and velocity are in world space; binding converts both once,
    // and from then on they stay in the parent's frame.
    if (m_parent == FXManager::InvalidHandle) {
        m_parent = object->GetParent();
        vector3 p;
        if (!ReadParent(m_parent, frame, false, &p))
            return true;
        const vector3 d = m_position - p;
        // Dot products with the rows undo the parent's rotation, which holds for rows of unit
        // length at right angles.
        m_position = vector3(dot(frame.r0, d), dot(frame.r1, d), dot(frame.r2, d));
        m_velocity = vector3(dot(frame.r0, m_velocity), dot(frame.r1, m_velocity), dot(frame.r2, m_velocity));
    } else if (!ReadParent(m_parent, frame, true, nullptr)) {
        return true;
    }
    m_velocity = m_velocity * FXDragFactor(m_drag, dt);
    m_position = m_position + m_velocity * dt;
    const vector3 w = frame.r0 * m_position.x + frame.r1 * m_position.y + frame.r2 * m_position.z;
    // The parent's rotation is taken over whole, so the particle turns with it, and its path turns
    // too because the velocity is kept in the parent's axes.
    matrix4 m = frame.transform;
    MathHelp::AddTranslation(m, w);
    object->SetTransform(m);
    return false;
}

// Gravfield --------------------------------------------------------------------------------------------

FXManager::Dynamics* FXDynamicsGravfield::Clone() const { return new FXDynamicsGravfield(*this); }

bool FXDynamicsGravfield::MoveObject(FXManager::Object* object, float dt)
{
    // Only the handle is bound here; unlike local motion, position and velocity remain in world
    // space.
    if (m_parent == FXManager::InvalidHandle)
        m_parent = object->GetParent();
    FXManager* manager = FXManager::Instance();
    matrix4 parent;
    if (!manager->ObjectIsDead(m_parent) && manager->ObjectGetTransform(m_parent, parent)) {
        const vector3 d = MathHelp::GetTranslation(parent) - m_position;
        const float squared = dot(d, d);
        // A particle exactly at the parent has no direction to be pulled in, and the test avoids
        // dividing by zero.
        if (squared > 0.0f) {
            const float s = manager->ObjectGetGravfieldStrength(m_parent);
            // The pull does not depend on distance: d = (0, 3, 4) with strength 10 and dt 0.1 adds
            // (0, 0.6, 0.8).
            m_velocity = m_velocity + d / std::sqrt(squared) * s * dt;
        }
    }
    m_velocity = m_velocity * FXDragFactor(m_drag, dt);
    m_position = m_position + m_velocity * dt;
    // Starts from the object's current transform, so its rotation survives and only the
    // translation changes.
    matrix4 m = object->transform;
    MathHelp::SetTranslation(m, m_position);
    object->SetTransform(m);
    return false;
}

// Planar -----------------------------------------------------------------------------------------------

FXManager::Dynamics* FXDynamicsPlanar::Clone() const { return new FXDynamicsPlanar(*this); }

// The plane is where dot(p, normal) + offset is 0, and the normal must have unit length. With the
// default plane (3, 5, 2) lands on (3, 0, 2); an offset of -1 would put it at (3, 1, 2).
void FXDynamicsPlanar::InitialPosition(const vector3& p) { m_position = p - m_normal * (dot(p, m_normal) + m_offset); }

void FXDynamicsPlanar::InitialVelocity(const vector3& v)
{
    // Removes the part along the normal: on the default plane (1, 2, 3) becomes (1, 0, 3).
    m_velocity = m_moveable ? v - m_normal * dot(v, m_normal) : vector3(0.0f, 0.0f, 0.0f);
}

bool FXDynamicsPlanar::MoveObject(FXManager::Object* object, float)
{
    matrix3 r;
    MathHelp::MakeAlignYAxis(r, m_normal);
    matrix4 m = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        m.PutVector3InRow(row, r.GetRow(row));
    MathHelp::SetTranslation(m, m_position);
    object->SetTransform(m);
    return false;
}

// The registry ------------------------------------------------------------------------------------------

namespace FXDynamicsRegistry {

namespace {

FXDynamicsNewton* Newton(float gravity, float wind, FXDynamicsNewton::CollisionResponse response)
{
    FXDynamicsNewton* d = new FXDynamicsNewton();
    d->SetModifierGravity(gravity);
    d->SetModifierWind(wind);
    // The class default of 0 would stop a particle in any step of 0.1 s or more, so prototypes
    // start undamped.
    d->SetDrag(1.0f);
    d->SetCollision(response);
    return d;
}

// Register and Indices both read this table, so they cannot disagree. An index added here also
// needs a case in Make, or Register would hand over a null prototype.
const int kOrder[] = {0, 1, 2, 3, 4, 5, 7, 6, 8, 10};

FXManager::Dynamics* Make(int index)
{
    switch (index) {
    case 0: return Newton(0.0f, 0.0f, FXDynamicsNewton::Ignore);
    case 1: return Newton(1.0f, 0.5f, FXDynamicsNewton::Die);
    case 2: return Newton(1.0f, 0.5f, FXDynamicsNewton::Bounce);
    case 3: return Newton(1.0f, 0.5f, FXDynamicsNewton::Stick);
    case 4: return Newton(0.0f, 1.0f, FXDynamicsNewton::Ignore);
    case 5:
    case 7: return new FXDynamicsPlanar();
    case 6: return new FXDynamicsLocal();
    case 8: return Newton(1.0f, 1.0f, FXDynamicsNewton::Ignore);
    case 10: return new FXDynamicsGravfield();
    default: return nullptr;
    }
}

}  // namespace

void Register(FXManager& manager)
{
    for (const int index : kOrder)
        manager.DynamicsSet(Make(index), index);
}

const int* Indices(int& count)
{
    count = static_cast<int>(sizeof kOrder / sizeof kOrder[0]);
    return kOrder;
}

}  // namespace FXDynamicsRegistry
