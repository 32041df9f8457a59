// The ship's side of drawing: whether and how the world renderer draws it this frame, the frame
// record of its mesh, its clipping against the hyperspace window and the carrier's door, its
// navigation lights and its engine glow, and its carrier's rally point. The view's: draw pass on
// the game thread, from interpolated transforms; nothing here feeds the simulation (what it writes
// is display state: the frame record, the level of detail and rendered distance, the lights'
// power and the glow cache). The frame's pass that sorts and draws every ship's records is the ship
// pass, Source/Engine/Graphics/ShipPass.h.
#include <cmath>

#include "Source/Engine/DockCommand.h"
#include "Source/Engine/DockPath.h"
#include "Source/Engine/DockPathStatic.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/Graphics/AutoLOD.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/HyperspaceManager.h"
#include "Source/Engine/LaunchCommand.h"
#include "Source/Engine/MainUI.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/ShipHold.h"
#include "Source/Engine/ShipStatic.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Subsystems/SubSystem.h"
#include "Source/Engine/Subsystems/SubSystemStatic.h"
#include "Source/Engine/Universe.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "src/Shared/Cross/Debug/Debug.h"

// One buffer serves every ship: adjustShader puts the engine glow in x just before applying the
// set, so between calls it holds the glow of whichever ship wrote last.
vector4 shipAdjustWS(0.0f, 0.0f, 0.0f, 0.0f);
std::vector<namedData*> shipAdj_DataSet;

namespace {

// Builds the ship's shader data set once, at program start.
struct ShipAdjustDataSet {
    // The data set keeps a pointer to this member, so the object holding it must live as long as
    // the set does.
    namedData engine;
    ShipAdjustDataSet()
    {
        engine.identifier = GFX_identGenStr("ENT_engine", true);
        // Sixteen bytes are the four floats of shipAdjustWS.
        engine.size = 16;
        engine.type = DT_Float;
        engine.data = &shipAdjustWS;
        engine.index = 0;
        shipAdj_DataSet.push_back(&engine);
        GFX_namedDataSetSort(&shipAdj_DataSet);
    }
};
// Globals of one source file are constructed in the order of their definitions, so this must stay
// below shipAdj_DataSet, which its constructor fills.
ShipAdjustDataSet gShipAdjustDataSet;

vector3 Min(const vector3& a, const vector3& b)
{
    return vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}

vector3 Max(const vector3& a, const vector3& b)
{
    return vector3(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

RenderModelVis* ModelVis(const Ent* ent) { return ent != nullptr && ent->getEntVis() != nullptr ? ent->getEntVis()->asRenderModelVis() : nullptr; }

// The fade the mesh is drawn with (its surfaces' "ENT_alpha", in x).
void SetMeshFade(MeshInstance* instance, float alpha)
{
    if (instance == nullptr)
        return;
    const float fade[4] = {alpha, alpha, alpha, 1.0f};
    instance->setSurfParam(nullptr, "ENT_alpha", DT_Float, fade, sizeof(fade));
}

// The model box of a type about a drawn pose: world centre, the pose's axes, half extents scaled
// by `scale`.
Collision::OBB RenderBox(const EntStatic* type, const InterpolEntData& pose, float scale)
{
    const Collision::OBB local = type != nullptr && type->model != nullptr ? type->model->GetLocalOBB() : Collision::OBB();
    const matrix3& axes = pose.getInterpolCoordSys();
    Collision::OBB box;
    // The local centre is turned by the pose's axes and then moved. Only the half extents are
    // scaled; the centre's offset keeps its length.
    box.Center = pose.getInterpolPosition() + local.Center * axes;
    box.Axes = axes;
    box.Extents = local.Extents * scale;
    return box;
}

}  // namespace

// Ships are drawn through renderUpdateWS with a proxy, so a call that lands here is reported as
// fatal.
void Ship::render(const Camera*) { dbFatalfAux("should never call ship::render"); }

ShipVis* Ship::getShipVis() const { return getEntVis() != nullptr ? getEntVis()->asShipVis() : nullptr; }

bool Ship::isVisHyperspacing() const
{
    const ShipVis* vis = getShipVis();
    // The flag counts as well as the effect, so a ship whose effect has ended still counts as
    // hyperspacing until the flag is cleared.
    return vis != nullptr && (vis->isHyperspaceEffectAlive() || isLocalFlagSet(LF_HyperspaceFX));
}

// True means that the mesh still has to be drawn. A ship shown as a dot is drawn right here and
// returns false, like one that is not shown at all. For a mesh, the base alpha and the highlight
// tint are left on the visuals for the later draw.
bool Ship::renderThisFrame()
{
    float alpha = 1.0f;
    const int32_t decision = checkMeshInView(&alpha);
    if (decision == Draw_Dot) {
        const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        switch (overlayRelation(m_playerOwner, current)) {
        case Overlay_Friendly:
            renderDot(SensorsManager::DotInfo::friendlyPixelColour, SensorsManager::DotInfo::friendlyPixelSize);
            break;
        case Overlay_Allied:
            renderDot(SensorsManager::DotInfo::alliedPixelColour, SensorsManager::DotInfo::alliedPixelSize);
            break;
        // Every relation other than friendly or allied takes the enemy's dot.
        default:
            renderDot(SensorsManager::DotInfo::enemyPixelColour, SensorsManager::DotInfo::enemyPixelSize);
            break;
        }
        return false;
    }
    if (decision != Draw_Mesh)
        return false;

    RenderModelVis* vis = ModelVis(this);
    if (vis != nullptr)
        vis->setBaseAlpha(alpha);
    float highlight = 0.0f;
    const EntStatic* type = m_static;
    // The highlight starts at the type's minimum distance and reaches full strength at its
    // maximum. With 1000 and 3000, a ship at 1500 gets (1500 - 1000) / 2000, a quarter of the
    // maximum alpha. The ramp is used only between the two distances, so the divisor is positive.
    if (type != nullptr && MainUI::i()->isHighlighting() && m_distanceToCamera > type->SMHighlightDistMin) {
        highlight = smGetHighlightMaxAlpha();
        if (m_distanceToCamera < type->SMHighlightDistMax)
            highlight *= (m_distanceToCamera - type->SMHighlightDistMin) / (type->SMHighlightDistMax - type->SMHighlightDistMin);
    }
    vector4 colour;
    if (highlight > 0.0f) {
        colour = getHighlightColour();
        colour.w = highlight;
        if (vis != nullptr)
            vis->setAdditiveColour(colour, RenderModelVis::Steady, 1);
    }
    // Subsystems have visuals of their own and need the same alpha and tint, or they would stand
    // out from the hull.
    for (SubSystem* subSystem : getSubSystems()) {
        RenderModelVis* subVis = ModelVis(subSystem);
        if (subVis == nullptr)
            continue;
        subVis->setBaseAlpha(alpha);
        if (highlight > 0.0f)
            subVis->setAdditiveColour(colour, RenderModelVis::Steady, 1);
    }
    return true;
}

// Fills the ship's frame record first, then hands the hull and its visible subsystems to the
// proxy. Clipping, shadow setup and shader values must be settled before the hull is submitted,
// since the proxy is pointed at this record.
void Ship::renderUpdateWS(float dt, MeshRenderProxy& proxy, int shadowPass)
{
    MeshRenderWorkspace& ws = getRenderWorkspace();
    // The record outlives the frame, so last frame's values are cleared first. The cloak fade is
    // left alone because it builds up from call to call.
    ws.alpha = 0.0f;
    ws.sepAlpha = 1.0f;
    ws.dieRatio = 1.0f;
    for (MeshRenderWorkspace::Marker& marker : ws.markers)
        marker = MeshRenderWorkspace::Marker();
    // The low 24 bits are the camera mask and the top byte the nearest camera: 0x02000005 gives
    // mask 5 and camera 2.
    ws.cameraMask = viewMask & 0x00FFFFFFu;
    ws.nearestCamera = static_cast<uint8_t>(viewMask >> 24);
    lastRenderedFrame = proxy.frameCounter;
    getRootTxfm(ws.rootTxfm);

    const vector3 toCamera = proxy.cameraPosition - m_interpolData.getInterpolPosition();
    const float squared = dot(toCamera, toCamera);
    // The member holds a squared distance and only shrinks here, so a ship drawn for several
    // cameras keeps the nearest one. Compare it with squared values only.
    if (squared < m_renderedDistance)
        m_renderedDistance = squared;
    const float distance = std::sqrt(squared);
    ws.distance = distance;
    ws.depth = distance;
    ws.subviewMask = ws.cameraMask;

    currentLOD = AutoLOD::GetLOD(*this, distance, currentLOD);
    ws.lod = currentLOD;

    // The fade moves by dt towards 1 while cloaked and towards 0 otherwise, clamped at both ends:
    // 0.95 with a dt of 0.1 ends at 1, not 1.05.
    float fade = ws.cloakFade + (getVisibility().isCloaked() ? dt : -dt);
    ws.cloakFade = fade < 0.0f ? 0.0f : (fade > 1.0f ? 1.0f : fade);

    float separation = 1.0f;
    const float alpha = getSepAlphas(separation);
    ws.sepAlpha = separation;
    // A full cloak fade takes off three tenths, so an alpha of 1 becomes 0.7 and the ship does not
    // vanish through this alone.
    ws.alpha = (1.0f - 0.3f * ws.cloakFade) * alpha;
    ws.dieRatio = getMyEntDieRatio();
    // A ship with no alpha left stops here: its clipping, lights and shaders are not updated and
    // neither hull nor subsystems are submitted.
    if (ws.alpha <= 0.0f)
        return;
    // Fog of war, distance and cloak fade the fog alpha; death fades the separate one.
    const float drawn = ws.alpha * ws.sepAlpha;
    ws.fade = ws.sepAlpha;
    SetMeshFade(meshInstance, drawn);

    renderUpdateWS_Clipping();
    const EntWithMeshStatic* meshType = dynamic_cast<const EntWithMeshStatic*>(m_static);
    // A type that is not a mesh type has no shadow setting and passes 0.
    ws.ShadowSetup(shadowPass, distance, getBoundingSphere().Radius, meshType != nullptr ? meshType->shadowType : 0);
    if (NavLights* lights = getNavLights())
        lights->update(dt, 1);
    adjustShader();

    RenderModelVis* vis = ModelVis(this);
    proxy.currentWorkspace = &ws;
    // The scars are set again for each model, null included, so the proxy is not left with those
    // of the model before.
    proxy.setScars(vis != nullptr ? vis->getRenderModelScars() : nullptr);
    if (m_hierarchy != nullptr)
        proxy.renderHierarchy(m_hierarchy, ws.rootTxfm, ws.lod, 1, meshInstance);

    for (SubSystem* subSystem : getSubSystems()) {
        const SubSystemStatic* subType = subSystem->getSubSystemStatic();
        // Skipped subsystems also miss their shader refresh and their navigation lights' update
        // this frame.
        if ((subSystem->getLocalFlags() & LF_Hidden) != 0 || subType == nullptr || !subType->visible)
            continue;
        subSystem->refreshShaders();
        RenderModelVis* subVis = ModelVis(subSystem);
        proxy.setScars(subVis != nullptr ? subVis->getRenderModelScars() : nullptr);
        // A subsystem follows the hull: it takes the ship's alpha and fade, and is drawn from the
        // ship's root transform at the ship's level of detail.
        subSystem->getRenderWorkspace().alpha = ws.alpha;
        SetMeshFade(subSystem->getMeshInstance(), drawn);
        subSystem->render(ws.rootTxfm, proxy, ws.lod, 1);
        if (NavLights* lights = subSystem->getNavLights())
            lights->update(dt, 1);
    }
}

Ship* Ship::getHoldingSalCapShip() const
{
    Ship* holder = dynamic_cast<Ship*>(getWhatWeAreLatchedTo());
    // The link must hold both ways. Being latched to a ship is not enough; that ship must also
    // name this one as the ship it holds.
    if (holder == nullptr || holder->m_heldSalCapShip.getEntPtr() != this)
        return nullptr;
    return holder;
}

// Picks one clip plane, the first case that applies winning: the holder's plane for a held ship,
// the hyperspace window, then the carrier's door. Otherwise the plane set at the top stays, which
// cuts nothing.
void Ship::renderUpdateWS_Clipping()
{
    MeshRenderWorkspace& ws = getRenderWorkspace();
    // With a zero normal the plane's value is 10000 at every point, so the whole ship lies on one
    // side of it.
    ws.clipPlane = vector4(0.0f, 0.0f, 0.0f, 10000.0f);
    ws.clipFade = -1.0f;

    if (const Ship* holder = getHoldingSalCapShip()) {
        // This is the plane the holder's record has now; if the holder is updated later in the
        // frame, it is the one from its previous update.
        ws.clipPlane = holder->getRenderWorkspace().clipPlane;
        ws.clipFade = holder->getRenderWorkspace().clipFade;
        return;
    }
    if (m_pSquadron == nullptr)
        return;

    ShipVis* vis = getShipVis();
    if (vis != nullptr && vis->hasHyperspaceFXEnded()) {
        // An entering ship whose effect is over but whose flag still stands gets a zero alpha in
        // its record.
        if (isLocalFlagSet(LF_HyperspaceFX) && m_pSquadron->m_hyperspaceEntering)
            ws.alpha = 0.0f;
        renderUpdateWS_Navlights(false);
        return;
    }
    if (vis != nullptr && vis->isHyperspaceEffectAlive()) {
        // The sign turns the plane around, so an entering ship and a leaving one keep opposite
        // sides of the window.
        const float side = m_pSquadron->m_hyperspaceEntering ? -1.0f : 1.0f;
        vector3 min;
        vector3 max;
        calculateHyperspaceBounds(min, max);
        const HyperspaceEffectSettings& settings = HyperspaceEffectSettings::Current();
        const float across = settings.effectSize;
        const float along = settings.effectLead;
        vis->setHyperspaceFXSize((max.x - min.x) * across, (max.y - min.y) * across, (max.z - min.z) * along);
        // Starts at zero so that the plane stays at the centre if the effect gives no offset.
        vector3 offset = vector3::zero;
        vis->getHyperspaceFXOffset(offset);

        const matrix3& orientation = m_interpolData.getInterpolCoordSys();
        const vector3 centre = (min + max) * 0.5f;
        // The window takes the ship's drawn axes in rows 0 to 2 and the middle of the bounds in
        // row 3.
        matrix4 transform = matrix4::ident;
        for (int row = 0; row < 3; ++row)
            transform.PutVector3InRow(row, orientation.GetRow(row));
        transform.PutVector3InRow(3, centre);
        vis->setHyperspaceFXTransform(transform);

        // The window's local plane (0, 0, s, 0) carried into the world by the window's transform.
        const vector3 normal = side * orientation.GetRow(2);
        // This puts the plane through the centre; the offset term below then slides it along the
        // ship's third axis. For an offset of 50 the cut lies 50 units along that axis whichever
        // sign side has, because side multiplies both terms.
        const float d = -dot(normal, centre);
        ws.clipPlane = vector4(normal.x, normal.y, normal.z, d - side * offset.z);
        ws.clipFade = across + 0.0001f;
        // The held ship gets the plane at once too, so it is cut by the same window even if its
        // own update ran earlier.
        if (Ship* held = dynamic_cast<Ship*>(m_heldSalCapShip.getEntPtr())) {
            held->getRenderWorkspace().clipPlane = ws.clipPlane;
            held->getRenderWorkspace().clipFade = ws.clipFade;
        }
        renderUpdateWS_Navlights(true);
        return;
    }

    // Flying through a carrier's door: cut at the path's marked point, facing along the path.
    const Command* command = getActiveCommand();
    const DockPath* path = nullptr;
    bool docking = false;
    if (const LaunchCommand* launch = dynamic_cast<const LaunchCommand*>(command)) {
        path = launch->getDockPath();
    } else if (const DockCommand* dock = dynamic_cast<const DockCommand*>(command)) {
        // A docking ship is cut only in this state; in any other the path stays null and the ship
        // is drawn whole.
        if (dock->m_dockState == DOCKSTATE_DockFormations) {
            path = dock->getDockPath();
            docking = true;
        }
    }
    const DockPathStatic* info = path != nullptr ? path->getStaticInfo() : nullptr;
    const Ship* carrier = path != nullptr ? path->m_owner : nullptr;
    // A direction needs two points, so shorter paths are left out along with those marked to skip
    // clipping.
    if (info == nullptr || carrier == nullptr || info->getPointCount() < 2 || info->m_skipClipping)
        return;
    const int32_t count = static_cast<int32_t>(info->getPointCount());
    const int32_t at = info->m_markerIndex;
    // Launching looks ahead to the point after the marker, docking back to the one before it. With
    // the marker at 3 of 6 points that is 4 or 2. A marker at the end of the path without such a
    // neighbour leaves the ship uncut.
    const int32_t next = docking ? at - 1 : at + 1;
    if (at < 0 || at >= count || next < 0 || next >= count)
        return;
    const InterpolEntData& pose = carrier->m_interpolData;
    const matrix3& axes = pose.getInterpolCoordSys();
    const vector3 from = info->getPoint(static_cast<size_t>(at))->m_position;
    const vector3 to = info->getPoint(static_cast<size_t>(next))->m_position;
    // Path points are in the carrier's space. A difference of two points is only turned by its
    // axes, while the point on the plane further down is also moved by its position.
    vector3 normal = (to - from) * axes;
    const float length = std::sqrt(dot(normal, normal));
    // Two points in the same place give no direction and would divide by zero; written this way
    // the test also turns away a length that is not a number.
    if (!(length > 0.0f))
        return;
    normal = normal * (1.0f / length);
    // The carrier's interpolated pose is used, so the cut stays with the door as it is drawn.
    const vector3 point = pose.getInterpolPosition() + from * axes;
    ws.clipPlane = vector4(normal.x, normal.y, normal.z, -dot(normal, point));
    ws.clipFade = 0.0f;
}

// The bounds are sizes along the ship's own axes laid around its box centre in the world, not a
// box along the world's axes. A held ship can only widen them.
void Ship::calculateHyperspaceBounds(vector3& min, vector3& max) const
{
    const Collision::OBB own = RenderBox(m_static, m_interpolData, (m_currentDscl + 1.0f) * 0.5f);
    min = own.Center - own.Extents;
    max = own.Center + own.Extents;
    const Ship* held = dynamic_cast<const Ship*>(m_heldSalCapShip.getEntPtr());
    if (held == nullptr)
        return;
    const Collision::OBB other = RenderBox(held->m_static, held->m_interpolData, held->m_currentDscl + 1.0f);
    vector3 corners[8];
    other.ComputeVertices(corners);
    for (const vector3& corner : corners) {
        // The corner's offset is turned back into this ship's axes before it is compared. All
        // eight corners are tested because the held ship may be turned differently.
        const vector3 inFrame = own.Center + mulTranspose(corner - own.Center, own.Axes);
        min = Min(min, inFrame);
        max = Max(max, inFrame);
    }
}

void Ship::renderUpdateWS_Navlights(bool hyperspacing)
{
    float power = 1.0f;
    // Outside hyperspace the lights have full power. A leaving squadron's stay dark up to a
    // progress of 0.8 and then rise: 0.9 gives 5 * 0.1 = 0.5, and 1 gives full power, which
    // matches the value used once the effect has ended.
    if (hyperspacing) {
        const float p = m_pSquadron != nullptr ? m_pSquadron->m_hyperspaceProgress : 0.0f;
        const bool entering = m_pSquadron != nullptr && m_pSquadron->m_hyperspaceEntering;
        if (entering)
            power = p < 0.2f ? 5.0f * p : 0.0f;
        else
            power = p > 0.8f ? 5.0f * (p - 0.8f) : 0.0f;
    }
    if (NavLights* lights = getNavLights())
        lights->setPower(power);
    for (SubSystem* subSystem : getSubSystems()) {
        if (NavLights* lights = subSystem->getNavLights())
            lights->setPower(power);
    }
}

void Ship::adjustShader()
{
    if (const EngineTrailSystem* engineTrails = getEngineTrails()) {
        const float glow = engineTrails->getGlow();
        // The set is applied only when the glow differs from the last one this ship applied.
        if (glow != m_engineGlowCache || std::isnan(glow)) {
            m_engineGlowCache = glow;
            // The set points at this shared vector, so it must be written before the set is
            // applied.
            shipAdjustWS = vector4(glow, 0.0f, 0.0f, 0.0f);
            applyShaderDataSet(&shipAdj_DataSet);
        }
    }
    // Runs on every call, also when the glow is unchanged or the ship has no engine trails.
    refreshShaders();
}
