/*
 * Runs an emitter over its life: an update advances the clock, turns the emitter, samples the time
 * arrays and then emits through GenerateParticles. The other methods work out how many particles
 * are due, where and in which direction they start, and how they are launched and placed. Between
 * updates the emitter keeps elapsed, lastEmission and the fraction of a particle in remainder.
 */
#include "Source/Render/FxGL/FXSpray.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Source/Mathlib/matrix3.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/FxGL/MathHelp.h"

namespace FXSpray {

namespace {
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kSprayRadiansPerDegree = 0.017453292f;
}  // namespace

Type::Type(const char* name) : FXSilentType(name)
{
    m_props.Add(new FXPropFloat("Emitter_Duration", "Emitter duration, in seconds", &duration, 0.0f, 30.0f));
    m_props.Add(new FXPropBool("Emitter_Loop", "", &loop));
    m_props.Add(new FXPropBool("Emitter_ScaleSpeed", "Scale the speed of particles by the fx_scale parameter",
                               &scaleSpeed));
    m_props.Add(new FXPropInt("Emitter_Direction", "0: Normal, 1: World Up, 2: World Down", &direction, 0, 2));
    m_props.Add(new FXPropFloat("Emitter_InheritVelocity",
                                "Percentage of parents velocity that is inherited by particles.  0.0 to 1.0",
                                &inheritVelocity, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("Emitter_Drag", "Speed at which the velocity of a particle decays.  0.0 to 1.0",
                                &drag, 0.0f, 1.0f));
    m_props.Add(new FXPropTimeFloat("Emitter_Rate", "Number of particles emitted in a second", &rate, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Emitter_Rate_LOD%", "Percentage of the rate that we can reduce emission to.",
                                    &rateLOD, 0.0f, 100.0f));
    m_props.Add(new FXPropTimeFloat("Emitter_Deviation", "Cone of emission, in degrees", &deviation, 0.0f, 360.0f));
    m_props.Add(new FXPropTimeVolume("Emitter_Volume", "", &volume));
    m_props.Add(new FXPropTimeVector3("Emitter_Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("Particle_Speed", "", &speed, 0.0f, 1000000.0f));
    m_props.Add(new FXPropTimeFloat("Emitter_RotRate", "Emitter rotation rate, in degrees / second", &rotRate, -720.0f,
                                    720.0f));
    m_props.Add(new FXPropString("Particle_Fx", "Name of fx to be used as a particle", &particleFx));
    m_props.Add(new FXPropInt("Particle_Dynamics",
                              "0:Forw, 1:Grav(Die), 2:Grav(Bounce) 3:Grav(Stick), 4:Wind, 5:Water, 6:Local, 7:Land, "
                              "8:Grav(Ignore), 9:Surface, 10:Gravfield",
                              &particleDynamics, 0, 10));
    m_props.Add(new FXPropTimeFloat("Gravfield_Strength", "The strength at which a Gravfield dynamic is applied",
                                    &gravfield, -10000.0f, 10000.0f));
    m_props.Add(new FXPropTimeFloat("Particle_Scale",
                                    "Multiplies the scale of spawned fx depending on the age of the emitter",
                                    &particleScale, 0.0f, 10000.0f));
    m_props.Add(new FXPropBool("Force_First", "Force a spawn of one particle the first frame", &forceFirst));
}

// A looping emitter has no end of its own, so it reports the largest float.
float Type::GetMaximumDuration() const { return loop ? kLargestFloat : duration; }

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::Precache()
{
    // A particle effect may itself spawn others and lead back here; the guard bounds that nesting
    // and has to stay in scope during the nested precache.
    const FXNestingGuard guard(this);
    if (!guard.TooDeep())
        FXManager::TypePrecache(particleFx.c_str());
}

void Type::LinkedFx(std::list<std::string>& names) const
{
    names.clear();
    names.push_back(particleFx);
}

bool Obj::Update(float dt)
{
    const Type& T = spray();
    if (IsStopRequested())
        return true;
    bool forceFirst = false;
    // The first update records where the emitter stands, so that the path of emission starts there
    // and not at a stale position.
    if (elapsed == 0.0f) {
        lastEmission = MathHelp::GetTranslation(transform);
        forceFirst = T.forceFirst;
    }
    elapsed += dt;
    // A duration of 0 plays its end once and finishes at the first update (looping, it would
    // never leave its wrap).
    const bool instant = !(T.duration > 0.0f);
    // The small addition keeps a wrapped clock off exact zero, which would count as a first update
    // again. With duration 2, a step from 1.5 by 0.5 lands on 0.00001.
    if (T.loop && !instant)
        while (elapsed >= T.duration)
            elapsed = elapsed - T.duration + 0.00001f;
    const float t = instant ? 1.0f : std::min(1.0f, elapsed / T.duration);
    const float r = EvalTimeArray(T.rotRate, t);
    // Turning comes before GenerateParticles, so this step's particles leave from the turned
    // emitter.
    if (r != 0.0f) {
        matrix4 rotation;
        MathHelp::MakeRotateY(rotation, r * dt);
        SetTransform(transform * rotation);
    }
    gravfieldStrength = EvalTimeArray(T.gravfield, t);
    GenerateParticles(dt, t, forceFirst);
    // A loop with a positive duration leaves the wrap below that duration, so it ends only by a
    // stop request.
    return instant || elapsed >= T.duration;
}

// Works on a copy of the transform: the offset is scaled, turned into the emitter's axes and added
// to its position.
matrix4 Obj::EmitterFrame(const vector3& offset) const
{
    matrix4 E = transform;
    MathHelp::AddTranslation(E, RotateVector(offset * scale, E));
    return E;
}

vector3 Obj::EmissionAxis(const matrix4& emitter) const
{
    // The two world directions ignore how the emitter is turned.
    if (spray().direction == 1)
        return vector3(0.0f, 1.0f, 0.0f);
    if (spray().direction == 2)
        return vector3(0.0f, -1.0f, 0.0f);
    return MathHelp::GetZAxis(emitter);
}

vector3 Obj::StartInVolume(const vector3& volume)
{
    vector3 p(0.0f, 0.0f, 0.0f);
    // The box is centred on the emitter: an edge of 4 and a draw of 0.25 give 1 - 2 = -1. An axis
    // of zero size takes no random number.
    for (int axis = 0; axis < 3; ++axis)
        if (volume[axis] != 0.0f)
            p[axis] = FXRandomUnit() * volume[axis] - volume[axis] / 2.0f;
    return p;
}

// The cone is the full opening angle, hence the half: 90 degrees strays at most 45 from the axis.
// The angle itself is drawn evenly, so directions crowd towards the middle. The axis must have
// unit length for the result to have it too.
vector3 Obj::ConeDirection(const vector3& axis, float cone)
{
    matrix3 A;
    MathHelp::MakeAlignYAxis(A, axis);
    const float theta = FXRandomUnit() * cone * 0.5f;
    const float phi = FXRandomUnit() * 3.1415927f * 2.0f;
    return axis * std::cos(theta) + MathHelp::GetZAxis(A) * (std::sin(theta) * std::sin(phi)) +
           MathHelp::GetXAxis(A) * (std::sin(theta) * std::cos(phi));
}

void Obj::PlaceParticle(const FXManager::Handle& particle, const vector3& velocity, const vector3& position,
                        float particleScale) const
{
    // An invalid handle means there is no particle to place.
    if (particle == FXManager::InvalidHandle)
        return;
    FXManager* manager = FXManager::Instance();
    manager->ObjectSetLength(particle, length);
    manager->ObjectSetScale(particle, scale * particleScale);
    manager->ObjectSetVisible(particle, IsVisible());
    matrix4 placed;
    // The particle's Z axis is laid along its velocity, so it points the way it flies.
    MathHelp::MakeAlignZAxis(placed, velocity, position);
    manager->ObjectSetTransform(particle, placed);
}

// The fraction left over is carried to the next update, so low rates still emit. At 25 a second
// and steps of 0.1, 2.5 gives 2 and keeps 0.5, then 3.0 gives 3. A forced particle ignores the
// rate and drops the remainder.
int Obj::DueCount(float rate, float dt, bool force)
{
    if (force) {
        remainder = 0.0f;
        return 1;
    }
    const float n = rate * dt + remainder;
    const int count = static_cast<int>(n);
    remainder = n - static_cast<float>(count);
    return count;
}

// Moves the caller's emitter back to the last emission point and returns the step between
// particles: 4 particles over a move of 8 are 2 apart. The count must be at least 1, as it
// divides.
vector3 Obj::StartPath(matrix4& emitter, int count) const
{
    const vector3 step = (MathHelp::GetTranslation(emitter) - lastEmission) / static_cast<float>(count);
    MathHelp::SetTranslation(emitter, lastEmission);
    return step;
}

// The volume follows the emitter's scale in all cases, the speed only when the type asks for it.
// The cone leaves here in radians, as ConeDirection needs.
Obj::Emission Obj::EmissionAt(float t) const
{
    const Type& T = spray();
    Emission e;
    e.volume = EvalTimeArray(T.volume, t) * scale;
    e.speed = EvalTimeArray(T.speed, t);
    if (T.scaleSpeed)
        e.speed *= scale;
    e.cone = EvalTimeArray(T.deviation, t) * kSprayRadiansPerDegree;
    e.particleScale = EvalTimeArray(T.particleScale, t);
    return e;
}

// Adds a share of the emitter's own velocity: speed 10 with half of a parallel 4 gives 12. The sum
// is returned as well as stored in the dynamics, so that a caller can align the particle with it.
vector3 Obj::Launch(FXManager::Dynamics& dynamics, const vector3& direction, float speed,
                    const vector3& position) const
{
    const vector3 v = direction * speed + this->velocity * spray().inheritVelocity;
    dynamics.InitialVelocity(v);
    dynamics.InitialPosition(position);
    dynamics.InitialDrag(spray().drag);
    return v;
}

}  // namespace FXSpray
