/*
 * Translates engine shapes into the debug renderer's lines, cubes, spheres and texts, and queues
 * nothing of its own. The level pass walks the awake volumes and sends each kind to the matching
 * shape, with the volume's name drawn beside it. Lines, cubes and spheres go out without a channel
 * name, while the names go to the debug drawing's own channel. The one tunable is a global whose
 * address is handed to the script system.
 */
#include "Source/Engine/gameRenderDebug.h"

#include <algorithm>

#include "Source/Engine/ScriptCore.h"
#include "Source/Engine/ScriptGlobals.h"
#include "Source/Engine/Universe.h"
#include "Source/Engine/Volume.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/DebugRender.h"

uint32_t g_iViewLevel = 0;

namespace {

constexpr float kPointAxisLength = 1500.0f;

void Line(const vector3& from, const vector3& to, const vector4& colour)
{
    DebugRender::Line line;
    line.start = from;
    line.end = to;
    line.colour = colour;
    DebugRender::Draw(line);
}

void Name(const vector3& at, const std::string& name, const vector4& colour)
{
    DebugRender::Text3D text;
    text.position = at;
    text.setText(name.c_str());
    text.colour = colour;
    DebugRender::Draw(text, GAMERENDERDEBUG_CHANNEL);
}

}  // namespace

vector4 gameRenderDebugVolumeColour() { return vector4(0.0f, 0.1f, 0.9f, 0.23f); }

void renderAxis(vector3 origin, float length)
{
    Line(origin, origin + vector3(length, 0.0f, 0.0f), vector4(1.0f, 0.0f, 0.0f, 1.0f));
    Line(origin, origin + vector3(0.0f, length, 0.0f), vector4(0.0f, 1.0f, 0.0f, 1.0f));
    Line(origin, origin + vector3(0.0f, 0.0f, length), vector4(0.0f, 0.0f, 1.0f, 1.0f));
}

void renderNiceAABB(const vector3& min, const vector3& max, const vector4& colour)
{
    DebugRender::Cube cube;
    // One face at min.z in order around it, then the face at max.z, corner k + 4 facing corner k.
    cube.corners[0] = vector3(min.x, min.y, min.z);
    cube.corners[1] = vector3(max.x, min.y, min.z);
    cube.corners[2] = vector3(max.x, max.y, min.z);
    cube.corners[3] = vector3(min.x, max.y, min.z);
    // With these corners, corner 1 (max.x, min.y, min.z) faces corner 5 (max.x, min.y, max.z): the
    // two differ in z alone.
    cube.corners[4] = vector3(min.x, min.y, max.z);
    cube.corners[5] = vector3(max.x, min.y, max.z);
    cube.corners[6] = vector3(max.x, max.y, max.z);
    cube.corners[7] = vector3(min.x, max.y, max.z);
    cube.colour = colour;
    DebugRender::Draw(cube);
}

void renderLevelVolumes()
{
    // The drawing can be asked for while no level is loaded, so a null universe simply draws
    // nothing.
    if (universe == nullptr)
        return;
    const vector4 colour = gameRenderDebugVolumeColour();
    const Selection& volumes = universe->getAwakeEntsOfType(EntType::Volume);
    for (uint32_t i = 0; i < volumes.count(); ++i) {
        // The selection yields general entities; one that is not a Volume is passed over before
        // its kind is read.
        const Volume* volume = dynamic_cast<const Volume*>(volumes[i]);
        if (volume == nullptr)
            continue;
        switch (volume->getVolumeType()) {
        case QV2_VT_AxisAlignBox: {
            // The kind just tested is what makes this static cast valid, so a new kind needs its
            // own case and cast.
            const auto* box = static_cast<const AxisAlignBox*>(volume);
            // The two stored corners may come in either order on each axis. With m_x0 = 10 and
            // m_x1 = -5, low.x becomes -5 and high.x 10.
            const vector3 low(std::min(box->m_x0, box->m_x1), std::min(box->m_y0, box->m_y1),
                              std::min(box->m_z0, box->m_z1));
            const vector3 high(std::max(box->m_x0, box->m_x1), std::max(box->m_y0, box->m_y1),
                               std::max(box->m_z0, box->m_z1));
            renderNiceAABB(low, high, colour);
            Name(low, volume->getVolName(), colour);
            break;
        }
        case QV2_VT_Sphere: {
            DebugRender::Sphere sphere;
            sphere.centre = volume->getPosition();
            sphere.radius = static_cast<const Sphere*>(volume)->m_radius;
            sphere.colour = colour;
            DebugRender::Draw(sphere);
            Name(sphere.centre, volume->getVolName(), colour);
            break;
        }
        case QV2_VT_Point:
            renderAxis(volume->getPosition(), kPointAxisLength);
            Name(volume->getPosition(), volume->getVolName(), colour);
            break;
        // Other kinds draw neither shape nor name.
        default:
            break;
        }
    }
}

void gameRenderDebugRegisterTweaks()
{
    sctRegisterGlobal("obbViewLevel", &g_iViewLevel, sctGetTypeTag(SCT_Udword), 0, "udword", "Currently not used");
}
