// The ring type's properties as this edition's effect files set them, in their order (no beam
// stretching: beamScale stays 0).
#include "Source/Render/FxGL/FXRing.h"

namespace FXRing {

namespace {
constexpr float kFarthestPoint = 3.4028235e38f;
}  // namespace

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
    m_props.Add(new FXPropBool("SpinRandom", "Spin random direction", &spinRandom));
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
                                &pointDistance, -1.0f, kFarthestPoint));
}

}  // namespace FXRing
