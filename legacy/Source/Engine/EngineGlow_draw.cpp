// This edition's glows: the manager with its cube map, the pass over the ships drawn this frame
// under its render-state guard, one ship's glows, and where a ship type keeps its glows (its trail
// record).
#include "Source/Engine/EngineGlow.h"

#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Engine/Selection.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/Cubemap.h"
#include "Source/Render/Objects/Texture.h"

namespace {

// Set by startup() and cleared by shutdown(); i() returns null outside that span.
EngineGlowManager* g_glows = nullptr;

// Smooth shading, blending, normal rescaling, depth testing, texturing on unit 0, face culling.
constexpr BooleanCap kGlowCaps[] = {5, 6, 19, 1, 8, 3, kCapListEnd};
constexpr unsigned int kGlowSrcAlpha = 0x304;
constexpr unsigned int kGlowOne = 0x301;

// The glow pass's render state: set up additive, cube-mapped drawing without depth writes, and put
// every setting it changed back when it ends.
class EngineGlowState {
public:
    explicit EngineGlowState(Texture* cubeMap) : m_cubeMap(cubeMap)
    {
        // The old settings are read before any of them is changed below, and m_changed keeps what
        // restoreCaps() needs to undo the capability changes.
        gl.ensureCaps(kGlowCaps, &m_changed);
        m_srcBlend = gl.getSrcBlend();
        m_destBlend = gl.getDestBlend();
        m_depthWrite = gl.getDepthWrite();
        m_unitMode = gl.getTextureUnitMode();
        m_colour = gl.getVertexColour();
        gl.setTextureUnitMode(modulateMode);
        gl.setSrcBlend(kGlowSrcAlpha);
        gl.setDestBlend(kGlowOne);
        gl.setDepthWrite(false);
        if (m_cubeMap != nullptr)
            m_cubeMap->bind(0);
        // The last argument switches the eye-space mapping on; the destructor makes the matching
        // call with false on the same unit and cube map.
        Cubemap::eyespaceRenderSetup(gl, 0, m_cubeMap, true);
    }
    // Runs when the guard leaves scope, so drawEngineGlows() needs no restoring code of its own on
    // any way out.
    ~EngineGlowState()
    {
        Cubemap::eyespaceRenderSetup(gl, 0, m_cubeMap, false);
        gl.setVertexColour(m_colour);
        gl.setTextureUnitMode(m_unitMode);
        gl.setDepthWrite(m_depthWrite);
        gl.setDestBlend(m_destBlend);
        gl.setSrcBlend(m_srcBlend);
        gl.restoreCaps(&m_changed);
    }
    // A copy would put the saved settings back a second time, at the end of its own life, so
    // copying is ruled out.
    EngineGlowState(const EngineGlowState&) = delete;
    EngineGlowState& operator=(const EngineGlowState&) = delete;

private:
    Texture* m_cubeMap;
    CapChanges m_changed{};
    unsigned int m_srcBlend = 0;
    unsigned int m_destBlend = 0;
    bool m_depthWrite = true;
    unsigned int m_unitMode = 0;
    vector4 m_colour;
};

bool GlowJoint(const EntWithMesh* ship, const std::string& name, vector3& position, matrix3& orientation)
{
    // Any missing link (hierarchy, static tree, joint position or orientation) gives false, and
    // the outputs are then not to be used.
    const HierarchyDynamic* hierarchy = ship->getHierarchy();
    const HierarchyStatic* tree = hierarchy != nullptr ? hierarchy->getStatic() : nullptr;
    return tree != nullptr && tree->getJointPosition(name.c_str(), position) &&
           tree->getJointOrientation(name.c_str(), orientation);
}

// The matrix is multiplied onto the current one, and the glow matrices hold world positions, so
// the camera's view must already be loaded when the pass starts. Push and pop keep one copy's
// matrix from carrying over into the next.
void DrawGlowMesh(const matrix4& m, const BasicMesh* mesh)
{
    gl.pushMatrix();
    gl.multMatrix(m);
    const_cast<BasicMesh*>(mesh)->renderSimple();
    gl.popMatrix();
}

}  // namespace

// The pointer is cast without a check, so it must be null or point to an EngineTrailStatic.
EngineGlowStatic* engineGlowStaticOfModel(void* trailRecord)
{
    return trailRecord != nullptr ? static_cast<EngineTrailStatic*>(trailRecord)->getGlowStatic() : nullptr;
}

EngineGlowStatic* engineGlowStaticOfType(void* shipType)
{
    return shipType != nullptr ? engineTrailStaticOf(shipType)->getGlowStatic() : nullptr;
}

bool EngineGlowManager::startup()
{
    // An existing manager is kept, with its cube map and its glow time, and the call reports
    // false.
    if (g_glows != nullptr)
        return false;
    g_glows = new EngineGlowManager;
    return true;
}

bool EngineGlowManager::shutdown()
{
    delete g_glows;
    g_glows = nullptr;
    return true;
}

EngineGlowManager* EngineGlowManager::i() { return g_glows; }

EngineGlowManager::EngineGlowManager()
{
    const char* faces[6] = {"data:/Effect/Trails/engineglow_cube1.tga", "data:/Effect/Trails/engineglow_cube2.tga",
                            "data:/Effect/Trails/engineglow_cube3.tga", "data:/Effect/Trails/engineglow_cube4.tga",
                            "data:/Effect/Trails/engineglow_cube5.tga", "data:/Effect/Trails/engineglow_cube6.tga"};
    // A game without a renderer (the simulation's drivers) makes the manager but no texture.
    if (gl.getTextureTarget != nullptr)
        m_cubeMap = Cubemap::createTexture(gl, faces);
}

EngineGlowManager::~EngineGlowManager()
{
    // Null when the manager was made without a renderer, in which case there is nothing to
    // release.
    if (m_cubeMap != nullptr)
        m_cubeMap->release();
}

void EngineGlowManager::drawEngineGlows(const Camera* camera, float dt, Selection& objects, int playerIndex)
{
    // Advanced before the empty-list test, so the flicker keeps its pace through frames with no
    // ships to draw.
    m_glowTime += dt;
    if (objects.count() == 0)
        return;
    // Created after the early return, so an empty list touches no render state. It has to live
    // until the loop is done, since its destructor ends the glow state.
    EngineGlowState state(m_cubeMap);
    // These axes and the default eye stand in when there is no camera.
    vector3 right(1.0f, 0.0f, 0.0f);
    vector3 up(0.0f, 1.0f, 0.0f);
    vector3 eye;
    if (camera != nullptr) {
        camera->getRightVector(right);
        camera->getUpVector(up);
        eye = camera->getPosition();
    }
    for (uint32_t n = 0; n < objects.count(); ++n) {
        Ent* ent = objects[n];
        EntWithMesh* ship = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (ship == nullptr || (ship->getLocalFlags() & Ent::LF_Hidden) != 0)
            continue;
        // Glows only for ships the player has more than a glimpse of, none while jumping.
        if (playerIndex >= 0 && ship->getVisibility().getLevel(playerIndex) <= 1)
            continue;
        EngineTrailSystem* system = ship->getEngineTrails();
        // The null test must come before isRunning(), which is called through the same pointer.
        if (ship->isInHyperspace() || system == nullptr || !system->isRunning())
            continue;
        doDrawEngineGlows(right, up, eye, 0.0f, ship, ship->getCurrentLOD(), system->getThrust());
    }
}

void EngineGlowManager::doDrawEngineGlows(const vector3& right, const vector3& up, const vector3& eye, float,
                                          const EntWithMesh* ship, unsigned long lod, float thrust)
{
    const EngineTrailSystem* system = ship->getEngineTrails();
    const EngineTrailStatic* type = system != nullptr ? system->getTrailStatic() : nullptr;
    // Detail levels 0 to 3 have binding lists; the test on lod keeps the index below within them.
    if (thrust < 0.005f || type == nullptr || lod > 3)
        return;
    const EngineGlowStatic& glow = *type->getGlowStatic();
    const std::vector<EngineGlowBinding*>& bindings = glow.m_bindings[lod];
    if (bindings.empty())
        return;
    const float scale = ship->getCurrentDscl() + 1.0f;
    const matrix3 coordSys = ship->getCoordSys();
    const vector3 at = ship->getPosition();
    // The weaker the thrust, the further the glow sits back: with a limit of 10 and thrust 0.75 it
    // is 2.5 units, and at full thrust 0.
    const float back = glow.m_maxTranslation * (1.0f - thrust);
    float k = m_glowTime;
    for (const EngineGlowBinding* binding : bindings) {
        if (binding->mesh == nullptr)
            continue;
        // Each binding with a mesh moves the flicker's clock on by 1, so the nozzles of one ship
        // do not flicker in step. This comes before the joint test, so a binding whose joint is
        // missing still uses up its step.
        k += 1.0f;
        vector3 joint;
        matrix3 o = matrix3::ident;
        if (!GlowJoint(ship, binding->jointName, joint, o))
            continue;
        const vector3 p = (joint * scale) * coordSys + at;
        const vector3 axis(o.m[6], o.m[7], o.m[8]);
        // Moves the glow backwards along the third row of the joint's orientation.
        const vector3 pulled(p.x - axis.x * back, p.y - axis.y * back, p.z - axis.z * back);
        matrix4 m(o.m[0], o.m[1], o.m[2], 0.0f, o.m[3], o.m[4], o.m[5], 0.0f, o.m[6], o.m[7], o.m[8], 0.0f, pulled.x,
                  pulled.y, pulled.z, 1.0f);
        m.Scale(scale);
        // Two sines whose frequencies differ by a factor of 1.6742 make the pattern look
        // irregular, while the same time still gives the same value. The sum lies between -2 and
        // 2.
        const float flicker = std::sin(k * glow.m_flickerFrequency) + std::sin(k * glow.m_flickerFrequency * 1.6742f);
        const vector3 toEye(pulled.x - eye.x, pulled.y - eye.y, pulled.z - eye.z);
        // Kept squared, so a root is taken only for glows inside the blending band.
        const float d2 = toEye.x * toEye.x + toEye.y * toEye.y + toEye.z * toEye.z;
        const float fullOn = glow.m_blurFullOnDistance;
        const float start = glow.m_blurStartDistance;
        float blur = 0.0f;
        int copies = 1;
        if (d2 < fullOn * fullOn) {
            blur = glow.m_maxBlur;
            copies = 2;
        } else if (d2 < start * start) {
            // Falls evenly from full blur to none across the band. With full blur at 100 and the
            // start at 300, a glow at 200 gets 1 - 100 / 200 = 0.5 of the maximum. This branch is
            // reached only when start lies beyond fullOn, so the divisor isn't 0.
            blur = (1.0f - (std::sqrt(d2) - fullOn) / (start - fullOn)) * glow.m_maxBlur;
            copies = 2;
        }
        const float n = static_cast<float>(copies);
        const vector4& c = glow.m_glowColour;
        // Two copies each way make four meshes, with colour and alpha both halved. Under additive
        // blending weighted by alpha they add up to 4 x 1/2 x 1/2 = 1, the brightness of the
        // single glow, so the switch between the two forms causes no jump.
        gl.setVertexColour(vector4(c.x / n, c.y / n, c.z / n, thrust * c.w / n));
        if (copies == 2) {
            // Below a thrust of 0.8 the length follows the thrust alone; from there up the flicker
            // scales it too. A flicker of 0 gives the factor midway between m_flickerMin and
            // m_flickerMax.
            const float z = thrust < 0.8f ? thrust
                                          : thrust * ((flicker * 0.5f + 0.5f) * (glow.m_flickerMax - glow.m_flickerMin) +
                                                      glow.m_flickerMin);
            matrix4 stretched = m;
            // Elements 8 to 10 are the matrix's third row, so only the mesh's length along its own
            // third axis changes.
            for (int e = 8; e < 11; ++e)
                stretched.m[e] *= z;
            // Four copies offset sideways and up around the glow, each at half colour.
            for (int i = 0; i < 2; ++i) {
                for (int j = 0; j < 2; ++j) {
                    // The offsets are half the blur to either side: a blur of 4 gives -2 and +2.
                    // They follow the camera's right and up axes, so the copies spread across the
                    // view whichever way the ship points.
                    const float a = (static_cast<float>(i) - 0.5f) * blur;
                    const float b = (static_cast<float>(j) - 0.5f) * blur;
                    matrix4 copy = stretched;
                    copy.m[12] += right.x * a + up.x * b;
                    copy.m[13] += right.y * a + up.y * b;
                    copy.m[14] += right.z * a + up.z * b;
                    DrawGlowMesh(copy, binding->mesh);
                }
            }
        } else {
            // The distant glow is stretched by thrust without flicker. The matrix can be changed
            // in place, as it is rebuilt for the next binding.
            for (int e = 8; e < 11; ++e)
                m.m[e] *= thrust;
            DrawGlowMesh(m, binding->mesh);
        }
    }
}
