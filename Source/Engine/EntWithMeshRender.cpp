// The presentation side of mesh objects: team colour and shader values, selection targets, the
// near-plane-of-interest scale, the root transform, the choice between mesh, dot and nothing, the
// drawing through the joint hierarchy and the per-frame render workspace. The view's: its state
// lives in the object's MeshPresentation. Runs in the draw pass and the interface update on the
// game thread from interpolated transforms; nothing here feeds the simulation.
#include <cfloat>
#include <cmath>

#include "Source/Collision/Primitives/CollisionPrimitives.h"
#include "Source/Engine/ATI.h"
#include "Source/Engine/ATITemplate.h"
#include "Source/Engine/Alliance.h"
#include "Source/Engine/Ent/DustCloud/DustCloud.h"
#include "Source/Engine/Ent/Nebula/Nebula.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/EntStatic.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/EngineTrailSystem.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Graphics/TeamColour.h"
#include "Source/Engine/MeshRenderProxy.h"
#include "Source/Engine/Player.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/SensorsManager.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimView/MeshPresentation.h"
#include "Source/Engine/SimVis/EntVis.h"
#include "Source/Engine/Squadron.h"
#include "Source/Engine/Universe.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"

// While this is false, computeDscl sets m_currentDscl to 0 and getRootTxfm scales by exactly 1.
bool g_bUseNLips = true;

// Lets an object's stored handle go to the registry untranslated; the build stops if the two
// constants ever differ.
static_assert(EntWithMesh::kNoTeamColour == TeamColourRegistry::INVALID_HANDLE, "no team colour is the registry's");

namespace {

// The workspace of an object made while no view was installed (it has no state of its own).
MeshRenderWorkspace& ScratchWorkspace()
{
    // One workspace shared by every object without a presentation, so what one of them writes the
    // next one finds or overwrites. Nothing kept here belongs to a single object.
    static MeshRenderWorkspace scratch;
    return scratch;
}

// Compared with the type's SMRepresentation, so the numbers must stay as they are. checkMeshInView
// only asks for SM_Mesh, in the sensors view; renderDotIn chooses the form of the dot from the
// rest.
enum SMRepresentationKind : int32_t { SM_Invisible = 0, SM_Mesh = 1, SM_SoftDot = 2, SM_HardDot = 3, SM_FOWDot = 4 };

// Objects nearer than this are still drawn by the normal view when no camera holds them.
constexpr float kNearOutOfView = 5000.0f;

// Leaves out the square root: renderMesh compares squares, and customRender takes the root itself.
float SquaredDistance(const vector3& a, const vector3& b)
{
    const vector3 d = a - b;
    return dot(d, d);
}

// Selection distances when the type gives none.
constexpr float kDefaultMeshPickDistance = 1000.0f;
// Eight times the mesh distance, the same ratio SetPreciseSelection uses when the type gives a
// limit.
constexpr float kDefaultBoxPickDistance = 8000.0f;
// The lights asked of the light manager for one object.
constexpr uint32_t kLightsPerObject = 8;

// The shader values every mesh object shares: the team colour of the object being set up
// ("ENT_badge", "ENT_teamCol", "ENT_stripeCol", one set sorted by identifier) and the renderer's
// gamma per channel ("gammaScale", read back from the renderer). Made at program start; draw pass
// only.
struct TeamColourShaderData {
    // A texture value holds two handles: the texture and the one it falls back on.
    dynHandle badge[2];
    float teamCol[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float stripeCol[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Overwritten through gamma.data each time HELP_SetupTCWS asks the renderer; 1 means no
    // correction.
    float gammaScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Checksum of the colour last written here, which is the colour of one object at a time.
    uint32_t generation = 0;
    namedData values[3];
    namedData gamma;
    // Both sets point at members of this struct, and those point at its arrays, so an instance
    // must not be copied or moved. The static in TeamColourShaders keeps it in one place.
    std::vector<namedData*> teamColourSet;
    std::vector<namedData*> gammaSet;

    TeamColourShaderData()
    {
        Fill(values[0], "ENT_badge", DT_Texture, badge, sizeof(badge));
        Fill(values[1], "ENT_teamCol", DT_Float, teamCol, 16);
        Fill(values[2], "ENT_stripeCol", DT_Float, stripeCol, 16);
        for (namedData& value : values)
            teamColourSet.push_back(&value);
        // Runs after all three pushes, because the order in which the names are pushed says
        // nothing about the order of their generated identifiers.
        GFX_namedDataSetSort(&teamColourSet);
        Fill(gamma, "gammaScale", DT_Float, gammaScale, 16);
        gammaSet.push_back(&gamma);
    }

    // Keeps the pointer and copies no data, so the buffer must outlive the value. The size is in
    // bytes: 16 for four floats.
    static void Fill(namedData& value, const char* name, dataType type, void* data, int32_t size)
    {
        value.identifier = GFX_identGenStr(name, false);
        value.size = size;
        value.type = type;
        value.data = data;
    }
};

TeamColourShaderData& TeamColourShaders()
{
    static TeamColourShaderData data;
    return data;
}

// Registered at program start, before any object is drawn.
const bool s_teamColourShadersRegistered = (TeamColourShaders(), true);

// A channel corrected for the renderer's gamma of that channel; a gamma that is not positive
// leaves the channel as it is (its reciprocal would not be a power).
float GammaCorrect(float channel, float gamma) { return gamma > 0.0f ? std::pow(channel, 1.0f / gamma) : channel; }

}  // namespace

// With s_useOriginalTeamColour set, the object's own original handle wins over its owner's. An
// object without an owner then asks the registry for INVALID_HANDLE; without a registry the
// neutral colour is returned.
const TeamColour& EntWithMesh::getTeamColour() const
{
    const TeamColourRegistry* registry = TeamColourRegistry::Instance();
    if (registry == nullptr)
        return TeamColourRegistry::neutral();
    uint32_t handle = TeamColourRegistry::INVALID_HANDLE;
    if (s_useOriginalTeamColour)
        handle = m_origTeamColourHandle;
    else if (m_playerOwner != nullptr)
        handle = m_playerOwner->m_teamColourHandle;
    return registry->GetTeamColour(handle);
}

// Does its work only after something has set shadersDirty, so it is cheap to call repeatedly. The
// order matters: HELP_SetupTCWS fills the shared values first, then the object's own set and the
// shared team colour set are put on its surfaces.
void EntWithMesh::refreshShaders()
{
    if (!shadersDirty)
        return;
    shadersDirty = false;
    const TeamColour& colour = getTeamColour();
    HELP_SetupTCWS(colour, colour.getChecksum());
    teamColourGeneration = colour.getChecksum();
    applyShaderDataSet(getShaderDataSet());
    applyShaderDataSet(&TeamColourShaders().teamColourSet);
}

// Writes one team's colours into the shared shader values, replacing those of the object set up
// before. Red, green and blue are raised to 1/gamma: a channel of 0.25 at gamma 2 becomes 0.5.
void EntWithMesh::HELP_SetupTCWS(const TeamColour& colour, uint32_t generation)
{
    TeamColourShaderData& shared = TeamColourShaders();
    // Fetches the renderer's gamma into gammaScale; it has to come before the loop that divides by
    // it.
    GFX_globalGetData(&shared.gammaSet);
    // A team without a badge gets the texture named "default_invis", so the badge value is set
    // again for each team and does not keep the last team's badge.
    const uint32_t badgeName = colour.hasBadgeTexture() ? GFX_identGenStr(colour.getBadgeTextureName().c_str(), true)
                                                        : GFX_identGenStr("default_invis", true);
    shared.badge[0] = shared.badge[1] = GFX_textureGetNamed(badgeName);
    const vector4& base = colour.getTeamBaseColour();
    const vector4& stripe = colour.getTeamStripeColour();
    const float baseChannels[3] = {base.x, base.y, base.z};
    const float stripeChannels[3] = {stripe.x, stripe.y, stripe.z};
    for (int c = 0; c < 3; ++c) {
        shared.teamCol[c] = GammaCorrect(baseChannels[c], shared.gammaScale[c]);
        shared.stripeCol[c] = GammaCorrect(stripeChannels[c], shared.gammaScale[c]);
    }
    // The fourth channel is copied without gamma correction.
    shared.teamCol[3] = base.w;
    shared.stripeCol[3] = stripe.w;
    shared.generation = generation;
}

const std::vector<namedData*>& EntWithMesh::teamColourDataSet() { return TeamColourShaders().teamColourSet; }

// Gives the object its own copies of the type's shader values, with the data pointers moved from
// the type's 32 floats to the object's m_shaderProps, so that a change on one object does not
// reach the others. Without a presentation only the optional copy of the defaults takes place.
void EntWithMesh::buildShaderMap(bool copyDefaults)
{
    if (copyDefaults)
        copyTypeShaderValues();
    MeshPresentation* presentation = m_presentation;
    if (presentation == nullptr)
        return;
    // The old set goes before the type is looked at, so a type without a list does not leave the
    // previous values in use.
    presentation->deleteShaderDataSet();
    const auto* type = dynamic_cast<const EntWithMeshStatic*>(m_static);
    if (type == nullptr || type->namedDataList == nullptr)
        return;
    // The object keeps its 32 values from its construction or restore on: the set points into them.
    presentation->shaderDataSet = new std::vector<namedData*>();
    for (const namedData* entry : *type->namedDataList) {
        auto* copy = new namedData(*entry);
        const float* value = static_cast<const float*>(entry->data);
        const float* first = type->shaderChannels;
        // Size is in bytes, four to a float.
        const int32_t floats = entry->size / 4;
        // Only values lying wholly inside the type's 32 floats are moved over, at the same offset.
        // A 16-byte entry at channel 4 covers 4 to 7 and points at m_shaderProps[4]; one at
        // channel 30 would end at 34, beyond 32, and gets null data. Resizing m_shaderProps
        // afterwards would leave these pointers dangling.
        if (value != nullptr && value >= first && value + floats <= first + 32 && m_shaderProps.size() >= 32)
            copy->data = &m_shaderProps[static_cast<size_t>(value - first)];
        else
            copy->data = nullptr;
        presentation->shaderDataSet->push_back(copy);
    }
}

const std::vector<namedData*>* EntWithMesh::getShaderDataSet() const
{
    return m_presentation != nullptr ? m_presentation->shaderDataSet : nullptr;
}

// Accepts a null set because refreshShaders passes on getShaderDataSet unchecked, and that is null
// for an object without a presentation.
void EntWithMesh::applyShaderDataSet(const std::vector<namedData*>* set)
{
    if (set == nullptr || meshInstance == nullptr)
        return;
    for (const dynHandle surface : meshInstance->getSurfaceInstances())
        GFX_surfInstanceSetData(surface, set);
}

vector4 EntWithMesh::getHighlightColour() const
{
    const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
    // Indexed by the result of overlayRelation, so the order must follow the values of
    // OverlayRelation.
    const ATITemplateEnts* templates[3] = {ATIFriendly, ATIAllied, ATIEnemy};
    const ATITemplateEnts* overlay = templates[overlayRelation(m_playerOwner, current)];
    // Without an overlay file for this relation the highlight stays white.
    return overlay != nullptr ? overlay->ATIGetHealthColour(1.0f) : vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

// Chooses how the object is picked: by mesh and box when the hierarchy suits PreciseSelTarg, by
// box alone when it merely has stacks, otherwise by the presentation's default targets. Both slots
// get separate targets of the same kind.
void EntWithMesh::SetPreciseSelection()
{
    MeshPresentation* presentation = m_presentation;
    if (presentation == nullptr)
        return;
    // Must run while the slots still hold the old targets; the assignments below overwrite those
    // pointers.
    presentation->deleteSelTargs();
    SelTarg** selTargs = presentation->selTargs;
    SelTarg* defaultSelTargs = presentation->defaultSelTargs;
    const float limit = m_static != nullptr ? m_static->preciseSelectionLimit : 0.0f;
    // Gives the reference below something lasting to bind to when the object has no type.
    static const std::vector<float> kNone;
    const std::vector<float>& lods = m_static != nullptr ? m_static->upLOD : kNone;
    // An empty mirror (a type without a model) has no box to pick by.
    const bool hasHierarchy = m_hierarchy != nullptr && !m_hierarchy->getStacks().empty();
    if (PreciseSelTarg::suitableHierarchy(m_hierarchy)) {
        float meshDistance = kDefaultMeshPickDistance;
        float boxDistance = kDefaultBoxPickDistance;
        // The type's limit comes before its LOD distances: a limit of 500 gives 500 for the mesh
        // and 4000 for the box. With neither, the defaults stay.
        if (limit > 0.0f) {
            meshDistance = limit;
            boxDistance = 8.0f * limit;
        } else if (lods.size() == 1) {
            // A single LOD distance serves the box, and the mesh distance becomes 0.
            meshDistance = 0.0f;
            boxDistance = lods[0];
        } else if (lods.size() >= 2) {
            meshDistance = lods[0];
            boxDistance = lods[1];
        }
        selTargs[0] = new PreciseSelTarg(meshDistance, boxDistance, m_hierarchy);
        selTargs[1] = new PreciseSelTarg(meshDistance, boxDistance, m_hierarchy);
    } else if (hasHierarchy) {
        // With only a box to pick by, the limit is used as it is, without the factor of 8.
        const float boxDistance = limit > 0.0f ? limit : (lods.empty() ? kDefaultBoxPickDistance : lods[0]);
        selTargs[0] = new OBBSelTarg(boxDistance, m_hierarchy);
        selTargs[1] = new OBBSelTarg(boxDistance, m_hierarchy);
    } else {
        // These point into the presentation's own array and were not allocated here, unlike the
        // targets of the other branches. computeSelTarg recognises the default case by this
        // address.
        selTargs[0] = &defaultSelTargs[0];
        selTargs[1] = &defaultSelTargs[1];
    }
}

// Updates the target in slot 0 from this frame's interpolated transform; slot 1 is not computed
// here. SetPreciseSelection must have filled the slots, otherwise it returns at once.
void EntWithMesh::computeSelTarg()
{
    MeshPresentation* presentation = m_presentation;
    SelTarg* primary = presentation != nullptr ? presentation->selTargs[0] : nullptr;
    if (primary == nullptr)
        return;
    const matrix3& orientation = m_interpolData.getInterpolCoordSys();
    vector3 position = m_interpolData.getInterpolPosition();
    // The default target knows no hierarchy, so the type's sphere centre is turned by the
    // orientation and added to the position here.
    if (primary == &presentation->defaultSelTargs[0] && m_static != nullptr)
        position = position + m_static->boundingSphere.Center * orientation;
    // Clouds are picked by their area sphere.
    const bool cloud = m_entType == EntType::DustCloud || m_entType == EntType::Nebula;
    // The top 8 bits of viewMask go to the target as a number; the low 24 are the subview bits
    // tested in checkMeshInView.
    primary->compute(position, cloud ? GetAOESphere().Radius : boundingSphere.Radius, orientation, static_cast<int>(viewMask >> 24), m_currentDscl);
    // A meta target set at index 0 lasts only until the next compute; index 1 is left alone.
    // Cleared before the squadron is told of its ship.
    presentation->metaSelTargs[0] = nullptr;
    if (getEntType() == EntType::Ship) {
        auto* ship = static_cast<Ship*>(this);
        if (Squadron* squadron = ship->getSquadron())
            squadron->addShipToSelection(ship);
    }
}

// An index other than 0 or 1 gives null, as does an object without a presentation.
SelTarg* EntWithMesh::getSelTarg(int index) const
{
    return m_presentation != nullptr && (index == 0 || index == 1) ? m_presentation->selTargs[index] : nullptr;
}

SelTarg* EntWithMesh::getMetaSelTarg(int index) const
{
    return m_presentation != nullptr && (index == 0 || index == 1) ? m_presentation->metaSelTargs[index] : nullptr;
}

void EntWithMesh::setMetaSelTarg(int index, SelTarg* target)
{
    if (m_presentation != nullptr && (index == 0 || index == 1))
        m_presentation->metaSelTargs[index] = target;
}

NavLights* EntWithMesh::getNavLights() const { return m_presentation != nullptr ? m_presentation->navLights : nullptr; }

EngineTrailSystem* EntWithMesh::getEngineTrails() const
{
    return m_presentation != nullptr ? m_presentation->engineTrails : nullptr;
}

// Without a presentation this is the shared scratch workspace, so callers must fill it before each
// use and not rely on earlier contents.
MeshRenderWorkspace& EntWithMesh::getRenderWorkspace()
{
    return m_presentation != nullptr ? m_presentation->workspace : ScratchWorkspace();
}

const MeshRenderWorkspace& EntWithMesh::getRenderWorkspace() const
{
    return m_presentation != nullptr ? m_presentation->workspace : ScratchWorkspace();
}

// Without an owner or a current player the answer is Overlay_Enemy, even when both are null.
EntWithMesh::OverlayRelation EntWithMesh::overlayRelation(const Player* owner, const Player* current)
{
    if (owner != nullptr && owner == current)
        return Overlay_Friendly;
    if (owner != nullptr && current != nullptr && Alliance::isAllied(owner->m_playerIndex, current->m_playerIndex))
        return Overlay_Allied;
    return Overlay_Enemy;
}

// Finds the enlargement for the object's distance: dscl up to dsclRange, dsclFar beyond
// dsclFarRange, a linear blend between. With dscl 2 at 1000 and dsclFar 4 at 3000, a distance of
// 2000 gives 4 + (2 - 4) * 0.5 = 3; a depth of 0.5 makes that 1.5, and getRootTxfm then scales by
// 2.5.
void EntWithMesh::computeDscl(float depth)
{
    if (!g_bUseNLips) {
        m_currentDscl = 0.0f;
        return;
    }
    const EntStatic* type = m_static;
    if (type == nullptr)
        return;
    const float d = m_distanceToCamera;
    float n;
    if (d <= type->dsclRange) {
        n = type->dscl;
    } else if (d > type->dsclFarRange) {
        n = type->dsclFar;
    } else {
        const float range = type->dsclFarRange - type->dsclRange;
        n = range > 0.0f ? type->dsclFar + (type->dscl - type->dsclFar) * (1.0f - (d - type->dsclRange) / range) : 0.0f;
    }
    switch (getEntType()) {
    case EntType::Ship:
    case EntType::Asteroid:
    case EntType::Salvage:
    case EntType::Missile:
    case EntType::SubSystem:
    // Kinds not listed here keep the m_currentDscl they had.
    case EntType::Nebula: {
        const float scaled = n * depth;
        // Clamped at 0, so an object is never drawn smaller than its own size.
        m_currentDscl = scaled > 0.0f ? scaled : 0.0f;
        break;
    }
    default:
        break;
    }
}

// Rows 0 to 2 take the orientation and row 3 the position, which renderMesh reads back to measure
// the camera distance. Starting from the identity fills the remaining column.
void EntWithMesh::getRootTxfm(matrix4& out) const
{
    const matrix3& orientation = m_interpolData.getInterpolCoordSys();
    const vector3& position = m_interpolData.getInterpolPosition();
    out = matrix4::ident;
    for (int row = 0; row < 3; ++row)
        out.PutVector3InRow(row, orientation.GetRow(row));
    out.PutVector3InRow(3, position);
    out.Scale(1.0f + m_currentDscl);
}

// Decides what to draw without drawing it. The alpha is written only together with Draw_Mesh, so
// the caller must give it a starting value.
int32_t EntWithMesh::checkMeshInView(float* alpha) const
{
    if ((getLocalFlags() & LF_Hidden) != 0 || isNewborn() || m_static == nullptr)
        return Draw_Nothing;
    const bool sensorsView = SensorsManager::isEnabled();
    // The low 24 bits are the subviews; none set means no camera holds the object.
    if ((viewMask & 0x00FFFFFFu) == 0)
        return !sensorsView && m_distanceToCamera < kNearOutOfView ? Draw_NearOutOfView : Draw_Nothing;
    if (sensorsView) {
        if (m_static->SMRepresentation == SM_Mesh) {
            if (alpha != nullptr)
                *alpha = 1.0f;
            return Draw_Mesh;
        }
        // A selected dot flashes: it is left out while the blink is off.
        return isSelected() && !SensorsManager::isBlinkOn() ? Draw_Nothing : Draw_Dot;
    }
    const float limit = m_static->meshRenderLimit;
    if (m_distanceToCamera <= limit) {
        if (alpha != nullptr) {
            // Full up to 80 % of the limit, fading linearly to 0 at the limit.
            const float fadeStart = 0.8f * limit;
            // With a limit of 1000 the fade starts at 800, and at 900 the alpha is 100 / 200 =
            // 0.5. Testing limit against fadeStart keeps the divisor above zero.
            float a = 1.0f;
            if (m_distanceToCamera > fadeStart && limit > fadeStart)
                a = (limit - m_distanceToCamera) / (limit - fadeStart);
            *alpha = a < 0.0f ? 0.0f : a;
        }
        return Draw_Mesh;
    }
    // Reached only beyond the mesh limit, so dots fill the distances from there up to
    // dotRenderLimit.
    return m_distanceToCamera < m_static->dotRenderLimit ? Draw_Dot : Draw_BeyondDots;
}

// Sends each kind of object to its own way of drawing and returns the Draw_ decision. Only objects
// that are neither clouds nor resources go through checkMeshInView.
int32_t EntWithMesh::render(MeshRenderProxy& proxy)
{
    // Dust clouds and nebulae are billboards.
    if (m_entType == EntType::DustCloud)
        return static_cast<DustCloud*>(this)->render(proxy);
    if (m_entType == EntType::Nebula)
        return static_cast<Nebula*>(this)->render(proxy);
    // Asteroids and salvage show how full they are, in their dot and their shader.
    if (m_entType == EntType::Asteroid || m_entType == EntType::Salvage) {
        auto* resource = static_cast<Resource*>(this);
        if (!resource->renderThisFrame())
            return Draw_Nothing;
        // The shader values must be adjusted before customRender draws with them.
        resource->adjustShader();
        customRender(proxy);
        return Draw_Mesh;
    }
    float alpha = 1.0f;
    const int32_t decision = checkMeshInView(&alpha);
    if (decision == Draw_Mesh)
        customRender(proxy);
    else if (decision == Draw_Dot)
        renderDot(SensorsManager::DotInfo::miscPixelColour, m_static->pixelSize);
    // Draw_NearOutOfView and Draw_BeyondDots draw nothing here, but the caller can tell them from
    // Draw_Nothing.
    return decision;
}

bool EntWithMesh::renderDot(const vector4& colour, float size)
{
    const vector4& own = m_uniquePixelColour;
    // All four channels at zero mean the object has no colour of its own; a single non-zero
    // channel is enough to replace the caller's colour.
    const bool hasOwn = own.x != 0.0f || own.y != 0.0f || own.z != 0.0f || own.w != 0.0f;
    return renderDotIn(hasOwn ? own : colour, size);
}

// False means only that the type is shown as a mesh and takes no dot. True does not prove that
// something was drawn: an invisible or missing type also returns it.
bool EntWithMesh::renderDotIn(const vector4& dotColour, float size)
{
    const vector3& at = m_interpolData.getInterpolPosition();
    switch (m_static != nullptr ? m_static->SMRepresentation : SM_Invisible) {
    case SM_Mesh:
        return false;
    case SM_SoftDot:
        renderSoftDot(at, dotColour, size);
        break;
    case SM_HardDot:
        renderHardDot(at, dotColour, size);
        break;
    case SM_FOWDot: {
        const Player* current = universe != nullptr ? universe->getCurrentPlayer() : nullptr;
        // A hard dot while the current player sees the object at any level above VisNone, a soft
        // one otherwise or when there is no current player.
        if (current != nullptr && m_visibility.getVisibility(static_cast<uint32_t>(current->m_playerIndex)) > VisNone)
            renderHardDot(at, dotColour, size);
        else
            renderSoftDot(at, dotColour, size);
        break;
    }
    default:
        break;
    }
    return true;
}

void EntWithMesh::customRender(MeshRenderProxy& proxy)
{
    lastRenderedFrame = proxy.frameCounter;
    matrix4 root;
    getRootTxfm(root);
    // Measured from the proxy's camera and not from m_distanceToCamera, so the LOD fits the view
    // being drawn.
    const float distance = std::sqrt(SquaredDistance(proxy.cameraPosition, m_interpolData.getInterpolPosition()));
    const uint32_t lod = m_static != nullptr ? m_static->computeLOD(distance, currentLOD) : 0;
    renderMesh(root, proxy, lod, 1);
}

// Draws the hierarchy and keeps the smallest squared camera distance since resetRenderedFlags. The
// distance is recorded even when there is no hierarchy to draw.
void EntWithMesh::renderMesh(const matrix4& root, MeshRenderProxy& proxy, uint32_t lod, int flags)
{
    if (m_hierarchy != nullptr)
        proxy.renderHierarchy(m_hierarchy, root, lod, flags, meshInstance);
    const float squared = SquaredDistance(proxy.cameraPosition, root.GetRow(3));
    if (squared < m_renderedDistance)
        m_renderedDistance = squared;
}

// The largest float lets the next draw replace it whatever its distance; until then
// hasBeenRenderedAt is false for ordinary distances.
void EntWithMesh::resetRenderedFlags() { m_renderedDistance = FLT_MAX; }

// The stored value is a square, hence the root. After draws at 300 and 500 it holds 90000, so a
// query of 400 is true and one of 300 is false.
bool EntWithMesh::hasBeenRenderedAt(float distance) const { return distance > std::sqrt(m_renderedDistance); }

// Fills the workspace for this frame and then draws, unless kUpdateOnly is among the flags. Ships
// take their own path and nothing below runs for them.
void EntWithMesh::renderUpdateWS(float dt, MeshRenderProxy& proxy, int flags)
{
    if (Ship* ship = getShipPtr()) {
        ship->renderUpdateWS(dt, proxy, flags);
        return;
    }
    // Other objects: drawn whole at their visual's alpha when their mesh is in view.
    MeshRenderWorkspace& ws = getRenderWorkspace();
    ws.alpha = getMeshAlpha();
    ws.fade = 1.0f;
    ws.subviewMask = viewMask & 0x00FFFFFFu;
    ws.depth = m_distanceToCamera;
    // The workspace outlives the frame and may be the shared one, so both shadows are switched off
    // each time.
    ws.shadows[0].turnOff();
    ws.shadows[1].turnOff();
    if ((flags & kUpdateOnly) == 0)
        render(proxy);
}

// Stores the lights that touch the object's bounding sphere, at most eight, and then the beams.
// Without a light manager the count stays 0 and StoreLights is still called with it; only the
// first found handles hold values.
void EntWithMesh::renderUpdateWS_Lights(vector4* beams, int count)
{
    LightHandle handles[kLightsPerObject];
    uint32_t found = 0;
    if (LightManager* lights = LightManager::i())
        found = lights->getLights(LightManager::Slot_All, handles, kLightsPerObject, boundingSphere.Center,
                                  boundingSphere.Radius, this);
    MeshRenderWorkspace& workspace = getRenderWorkspace();
    workspace.StoreLights(handles, static_cast<int>(found));
    if (count > 0 && beams != nullptr) {
        Collision::AABB box;
        // The axis-aligned box is worked out only when there are beams to test against it.
        orientedBox.ComputeAABB(box);
        workspace.GatherBeams(beams, count, boundingSphere, box);
    }
}

float EntWithMesh::getMeshAlpha() const
{
    // The cast gives null for a missing visual as well as for one of another kind, and both count
    // as fully opaque.
    const auto* visual = dynamic_cast<const RenderModelVis*>(m_entVis);
    return visual != nullptr ? visual->getAlpha() : 1.0f;
}

// Returns one alpha and writes the other through the parameter; both are 1 when the visual is not
// a RenderModelVis.
float EntWithMesh::getSepAlphas(float& separationAlpha) const
{
    if (const auto* visual = dynamic_cast<const RenderModelVis*>(m_entVis))
        return visual->getSepAlphas(separationAlpha);
    separationAlpha = 1.0f;
    return 1.0f;
}
