/*
 * Plays effects that spin and change radius, offset and colour along curves read at age over
 * duration. A type holds the curves and owns the renderer; an object draws its random factors when
 * made, Update then advances its clock and state, and Display hands it to the renderer with a
 * faded colour. Making an object precaches its type, so the renderer exists before a frame or mesh
 * is picked from it. Further effects can be spawned at the first update and at the end of life, so
 * the duration, precache and link queries take those names into account.
 */
#include "Source/Render/FxGL/FXRing.h"

#include <algorithm>
#include <cmath>

#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXRingRenderer.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/FxGL/FXSpray.h"
#include "Source/Render/FxGL/FXUtil.h"
#include "Source/Render/FxGL/MathHelp.h"
#include "Source/Render/Objects/MeshInstance.h"

namespace FXRing {

namespace {

constexpr float kDegrees = 0.017453292f;
constexpr float kLargestFloat = 3.4028235e38f;
constexpr float kFarthestPoint = kLargestFloat;

}  // namespace

// Type ------------------------------------------------------------------------------------------------

Type::Type(const char* name) : FXRenderedType(name) { SetProperties(); }

void Type::SetProperties()
{
    m_props.Add(new FXPropTimeFloat("Radius", "", &radius, 0.0f, 10000.0f));
    m_props.Add(new FXPropTimeVector3("Offset", "", &offset));
    m_props.Add(new FXPropTimeFloat("SpinX", "Spin around X axis in Degrees", &spinX, -360.0f, 360.0f));
    m_props.Add(new FXPropTimeFloat("SpinY", "Spin around Y axis in Degrees", &spinY, -360.0f, 360.0f));
    m_props.Add(new FXPropTimeFloat("SpinZ", "Spin around Z axis in Degrees (used for billboards)", &spinZ, -360.0f,
                                    360.0f));
    m_props.Add(new FXPropTimeColour("Colour", "", &colour));
    m_props.Add(new FXPropFloat("RadiusEpsilon", "Radius random modifier (0.0-1.0)", &radiusEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("RateEpsilon", "Rate random modifier (0.0-1.0)", &rateEpsilon, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonX", "Spin random modifier in X (0.0-1.0)", &spinEpsilonX, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonY", "Spin random modifier in Y (0.0-1.0)", &spinEpsilonY, 0.0f, 1.0f));
    m_props.Add(new FXPropFloat("SpinEpsilonZ", "Spin random modifier in Z (0.0-1.0)", &spinEpsilonZ, 0.0f, 1.0f));
    AddBeamScale();
    m_props.Add(new FXPropBool("SpinRandom", "Spin random direction", &spinRandom));
    // Update divides age by the duration and subtracts it to wrap a loop, so it has to stay above
    // zero, as the bounds of 0.1 to 500 express.
    m_props.Add(new FXPropFloat("Duration", "", &duration, 0.1f, 500.0f));
    m_props.Add(new FXPropBool("UseMesh", "Set to true to use a mesh instead of a texture", &useMesh));
    m_props.Add(new FXPropBool("UseDepthTest", "Set to true to allow depth sorting of mesh", &useDepthTest));
    m_props.Add(new FXPropBool("UseDepthSort", "Depth Sort the particles of this type", &useDepthSort));
    m_props.Add(new FXPropBool("Loop", "", &loop));
    m_props.Add(new FXPropBool("AlternateFOV", "Use the alternate FOV (for rendering FX on the background)",
                               &alternateFOV));
    m_props.Add(new FXPropBool("Billboard", "", &billboard));
    m_props.Add(new FXPropBool("SelfIlluminated", "", &selfIlluminated));
    m_props.Add(new FXPropInt("Blending", "0: None, 1: Alpha, 2: Additive, 3: Multiply, 4: AdditiveAlpha", &blending,
                              0, 4));
    m_props.Add(new FXPropString("Texture", "Name of texture", &texture));
    m_props.Add(new FXPropString("Mesh", "Name of mesh", &mesh));
    m_props.Add(new FXPropString("Spawn_Fx", "Name of fx that will be spawned when this one dies", &spawnFx));
    m_props.Add(new FXPropString("BirthSpawn_Fx",
                                 "Name of fx that will be spawned when this one is created, attached to it",
                                 &birthSpawnFx));
    m_props.Add(new FXPropBool("RandomBitmap", "Choose one frame from the animated texture to use", &randomBitmap));
    m_props.Add(new FXPropIntFree("SortOrder", "If not zero this value will be used to determine rendering order",
                                  SortOrderField()));
    m_props.Add(new FXPropFloatFree("DepthOffset",
                                    "For billboards this will adjust the depth of the ring, in the viewing direction",
                                    &depthOffset));
    m_props.Add(new FXPropFloat("PointDistance",
                                "The distance from the camera at which the ring renders as a point (set to -1 for no "
                                "points)",
                                &pointDistance, PointDistanceFloor(), kFarthestPoint));
}


// Destroying the base deletes the renderer, which needs its full class, included above.
Type::~Type() = default;

// The death spawn starts when the ring ends, so its time is added to the ring's; the birth spawn
// runs beside the ring, so it only competes. With duration 2, a death spawn of 3 and a birth spawn
// of 4, the result is max(2, 2 + 3, 4) = 5.
float Type::GetMaximumDuration() const
{
    if (loop)
        return kLargestFloat;
    float d = duration;
    // Linked effects may lead back to this type; the guard ends that recursion, and the ring's own
    // duration is then the answer.
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return d;
    FXManager* manager = FXManager::Instance();
    if (const FXManager::Type* spawn = manager->TypeGet(spawnFx.c_str(), true))
        d = std::max(d, duration + spawn->GetMaximumDuration());
    if (const FXManager::Type* birth = manager->TypeGet(birthSpawnFx.c_str(), true))
        d = std::max(d, birth->GetMaximumDuration());
    return d;
}

void Type::CreateObject(void* memory, const FXManager::Handle& self, const FXManager::Handle& parent, int n) const
{
    Construct<Obj>(memory, this, self, parent, n);
}

void Type::Precache()
{
    FXRenderedType::Precache();
    const FXNestingGuard guard(this);
    if (guard.TooDeep())
        return;
    // Loaded ahead so that the effects are ready when a ring spawns them.
    if (!spawnFx.empty())
        FXManager::TypePrecache(spawnFx.c_str());
    if (!birthSpawnFx.empty())
        FXManager::TypePrecache(birthSpawnFx.c_str());
}

void Type::LinkedFx(std::list<std::string>& names) const
{
    // The caller's list is replaced, and both names go in even when empty.
    names.clear();
    names.push_back(spawnFx);
    names.push_back(birthSpawnFx);
}

// Object ------------------------------------------------------------------------------------------------

Obj::Obj(const Type* type_, const FXManager::Handle& self_, const FXManager::Handle& parent_, int n)
    : Object(type_, self_, parent_, n)
{
    const Type& T = *type_;
    // The factors run from 1 to 1 + epsilon, so variation only enlarges: epsilon 0.5 with a draw
    // of 0.5 gives 1.25.
    radiusFactor = 1.0f + FXRandomUnit() * T.radiusEpsilon;
    rateFactor = 1.0f + FXRandomUnit() * T.rateEpsilon;
    spinFactor[0] = 1.0f + FXRandomUnit() * T.spinEpsilonX;
    spinFactor[1] = 1.0f + FXRandomUnit() * T.spinEpsilonY;
    spinFactor[2] = 1.0f + FXRandomUnit() * T.spinEpsilonZ;
    if (T.spinRandom)
        for (float& factor : spinFactor)
            if (FXRandomUnit() > 0.5f)
                factor = -factor;
    const std::vector<TimeFloat>* spins[3] = {&T.spinX, &T.spinY, &T.spinZ};
    // Only an axis whose curve starts at a non-zero spin gets a random first angle, up to a full
    // turn; a ring that starts without spin keeps its orientation.
    for (int axis = 0; axis < 3; ++axis)
        if (!spins[axis]->empty() && spins[axis]->front().second != 0.0f)
            spin[axis] = FXRandomUnit() * 360.0f * kDegrees;
    // Has to precede GetRenderer, which could otherwise return null. The count it raises also
    // keeps Flush from dropping the renderer while this object lives.
    T.ObjectMade();
    const Renderer* renderer = T.GetRenderer();
    if (T.randomBitmap && renderer != nullptr && renderer->GetShader() != nullptr) {
        const unsigned long frames = renderer->GetShader()->getNumTextures();
        // U may be exactly 1: that is the last frame, not one past it.
        unsigned long frame = static_cast<unsigned long>(static_cast<float>(frames) * FXRandomUnit());
        if (frame >= frames)
            frame = frames > 0 ? frames - 1 : 0;
        frameIndex = static_cast<uint8_t>(std::min<unsigned long>(frame, 254));
    }
    if (renderer != nullptr) {
        const Mesh* chosen = nullptr;
        if (renderer->GetMeshList() != nullptr && renderer->GetMeshList()->getNumMeshes() > 0) {
            const unsigned long count = renderer->GetMeshList()->getNumMeshes();
            chosen = renderer->GetMeshList()->getMesh(
                static_cast<unsigned long>(static_cast<float>(count - 1) * FXRandomUnit()));
        } else {
            chosen = renderer->GetMesh();
        }
        if (chosen != nullptr) {
            meshInstance = MeshInstance::create();
            meshInstance->attachMesh(chosen);
        }
    }
    // Class 2 is for rings with a mesh instance and class 1 for the rest, so the count waits until
    // the mesh is settled.
    ++FXManager::popCounts[meshInstance != nullptr ? 2 : 1];
}

Obj::~Obj()
{
    // Repeats the constructor's test, so the instance must not be gained or lost in between.
    --FXManager::popCounts[meshInstance != nullptr ? 2 : 1];
    if (meshInstance != nullptr)
        meshInstance->release();
    ring().ObjectGone();
}

float Obj::GetBeamScale() const { return ring().beamScale; }

vector4 Obj::CurrentColour() const
{
    if (!updated)
        return vector4();
    const Type& T = ring();
    return EvalTimeArrayColour(T.colour, std::min(1.0f, age / T.duration));
}

bool Obj::Update(float dt)
{
    const Type& T = ring();
    // A stop ends a looping ring at once; one that does not loop plays out its duration.
    if (IsStopRequested() && T.loop)
        return true;
    // The tiny step moves age off zero, so that an update with dt 0 does not make the next one
    // spawn the birth effect again.
    if (age == 0.0f && !T.birthSpawnFx.empty()) {
        SpawnOnBirth();
        age += 0.00001f;
    }
    // Rate scales the clock itself: dt 0.1, rate 2 and factor 1.5 add 0.3, so a faster ring also
    // ends sooner.
    const float step = rateFactor * dt * rate;
    age += step;
    // With duration 2, an age of 5 becomes 3 and then 1, so the time past the end is carried into
    // the next round. An infinite age has no remainder and restarts at 0.
    if (T.loop && age >= T.duration) {
        if (IsStopRequested())
            return true;
        // Whole durations off; a clock driven absurdly far by its rate takes the remainder at once.
        if (age < T.duration * 1024.0f)
            while (age >= T.duration)
                age -= T.duration;
        else
            age = std::isfinite(age) ? std::fmod(age, T.duration) : 0.0f;
    }
    // The wrap above leaves a looping age below the duration, so only rings that do not loop get
    // here and spawn the death effect.
    if (age >= T.duration) {
        if (!T.spawnFx.empty())
            SpawnOnDeath(dt);
        return true;
    }
    const float t = std::min(1.0f, age / T.duration);
    const std::vector<TimeFloat>* spins[3] = {&T.spinX, &T.spinY, &T.spinZ};
    // Ten times the curve value is degrees per unit of age, turned into radians: a value of 36 at
    // factor 1 makes one full turn per unit.
    for (int axis = 0; axis < 3; ++axis)
        spin[axis] += EvalTimeArray(*spins[axis], t) * 10.0f * kDegrees * step * spinFactor[axis];
    updated = true;
    currentOffset = EvalTimeArray(T.offset, t);
    currentRadius = EvalTimeArray(T.radius, t) * radiusFactor;
    // Comes after the radius is set, since the culling size is worked out from it.
    UpdateCullingRadius();
    return false;
}

void Obj::UpdateCullingRadius()
{
    const Type& T = ring();
    const Renderer* renderer = T.GetRenderer();
    float size = currentRadius * scale * (renderer != nullptr ? renderer->GetMeshRadius() : 1.0f);
    float reach = Reach(size);
    if (T.pointDistance >= 0.0f) {
        // Depth is measured along the view direction, not as straight distance, and is negative
        // behind the camera. A type with a negative point distance skips this cut-off.
        const float depth = dot(MathHelp::GetTranslation(transform) - FXGL::m_position, FXGL::m_forward);
        // Beyond the farthest point distance a ring is not even a point: radius 0 keeps it undrawn.
        if (depth >= FXManager::Instance()->GetMaxPointDistance()) {
            size = 0.0f;
            reach = 0.0f;
        }
    }
    SetRadius(std::max(size, reach));
}

FXManager::Dynamics* Obj::BirthDynamics() const
{
    // May be null, which is passed on to the caller; otherwise the motion starts at rest at the
    // ring's place.
    FXManager::Dynamics* dynamics = FXManager::Instance()->DynamicsGet(6);
    if (dynamics != nullptr) {
        dynamics->InitialVelocity(vector3(0.0f, 0.0f, 0.0f));
        dynamics->InitialPosition(MathHelp::GetTranslation(transform));
        dynamics->InitialDrag(1.0f);
    }
    return dynamics;
}

void Obj::HandOn(const FXManager::Handle& h) const
{
    FXManager* manager = FXManager::Instance();
    // A spawn that gave no object has nothing to take over the ring's placement.
    if (h == FXManager::InvalidHandle)
        return;
    manager->ObjectSetTransform(h, transform);
    manager->ObjectSetLength(h, length);
    manager->ObjectSetScale(h, scale);
    manager->ObjectSetVisible(h, IsVisible());
}

void Obj::Display(float fade)
{
    if (!IsVisible())
        return;
    const Type& T = ring();
    vector4 c = CurrentColour();
    // The fade follows the blending: modes 1 and 4 scale alpha alone, additive mode 2 scales the
    // colour, and modes 0 and 3 stay as they are. In mode 2, a fade of 0.5 turns a red of 0.8 into
    // 0.4.
    if (T.blending == 1 || T.blending == 4)
        c.w *= fade;
    else if (T.blending == 2) {
        c.x *= fade;
        c.y *= fade;
        c.z *= fade;
    }
    if (Renderer* renderer = T.GetRenderer())
        renderer->Collect(*this, c);
}

}  // namespace FXRing
