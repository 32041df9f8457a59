// The ship pass (ShipPass.h); each ship's own part of drawing is Source/Engine/ShipRender.cpp.
#include "Source/Engine/Graphics/ShipPass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Source/Camera/Camera.h"
#include "Source/Engine/BattleScar/BattleScarManager.h"
#include "Source/Engine/Ent/Pebble/Pebble.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Ent/Resource/Resource.h"
#include "Source/Engine/Interpolation.h"
#include "Source/Engine/Missile.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/SimVis/RenderModelScars.h"
#include "Source/Engine/Task.h"
#include "Source/Engine/Viewer.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxFilter.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxState.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/MeshBatcher.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/SoundManager/SoundManager.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// Draws ships, missiles, asteroids, salvage and pebbles in one pass. renderShips has each object
// shown this frame add records to a shared proxy, sorts them, fills the shadow map, then draws the
// lists once per sub-view. A record covers one triangle group and points at its object's workspace
// instead of copying it, so shadow placement and lights written there after collection still reach
// the draw. That fixes the order: light matrices before startProxy, updates before the sort, tiles
// and lights before drawing. Shader values are shared globals, put back to neutral at the end.
constexpr float kShadowFactorMin = 0.0125f;
// Shadows fade in with the workspace's shadow factor: below 0.0125 they are dropped, and from
// 0.0125 + 0.04 = 0.0525 upwards they keep their full strength.
constexpr float kShadowFactorSpan = 0.04f;
// Step, in light-space units, to which the x and y shadow bounds are rounded outwards.
constexpr float kShadowGrid = 50.0f;

uint32_t LowerId(const char* name)
{
    // Works on a copy, since the name is constant. The cast to unsigned char is needed because
    // tolower is undefined for negative values, which a plain char may hold.
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return GFX_identGenStr(lower.c_str(), false);
}

int Setting(const char* name)
{
    return GFX_envGetEntry(GFX_identGenStr(name, true));
}

// The next pooled record (its fields are all written by the taker).
template<class T>
T* Next(std::deque<T>& pool, size_t& used)
{
    // Growing a deque at its end leaves pointers to its existing elements valid, and the lists
    // hold such pointers; a vector would break them here. An empty pool grows to 16 records, a
    // full one of 16 to 16 + 4 + 16 = 36. A reused record still holds its old values.
    if (used == pool.size())
        pool.resize(pool.size() + pool.size() / 4 + 16);
    return &pool[used++];
}

// Returns the index the record received, which Decal uses as the start of an object's range of
// scars.
template<class T>
int Push(std::vector<T*>& list, T* record)
{
    const int before = static_cast<int>(list.size());
    list.push_back(record);
    return before;
}

}  // namespace

// ---- The proxy ------------------------------------------------------------------------------------------

void ShipRenderProxy::startProxy()
{
    // Rewinding the counters hands the same records out again, so a record pointer is good only
    // until the next call. The lists are emptied along with them, or they would point at records
    // being overwritten.
    m_recordsUsed = 0;
    m_scarsUsed = 0;
    m_translucent.clear();
    m_opaque.clear();
    m_shadow.clear();
    m_scars.clear();
    m_currentScars = nullptr;
    currentWorkspace = nullptr;
    m_scarsEnabled = m_forceScars || Setting("CFG_Scar_Quality") > 0;
    for (int slot = 0; slot < 2; ++slot) {
        revMark revision = 0;
        // The light matrices are copied once per frame and used for all bounds in Render, so they
        // must be set before this runs. A missing matrix leaves that slot in world space.
        const matrix4* light = matrixGetPtr(slot == 0 ? MATRIX_KeyLight : MATRIX_AltLight, &revision);
        m_shadowLight[slot] = light != nullptr ? *light : matrix4::ident;
    }
    cameraPosition = Camera::m_primaryCam.eye;
}

MeshRenderInstance* ShipRenderProxy::getMRI() { return Next(m_records, m_recordsUsed); }

ScarRenderInstance* ShipRenderProxy::getSRI() { return Next(m_scarRecords, m_scarsUsed); }

int ShipRenderProxy::pushDepth(MeshRenderInstance* record) { return Push(m_translucent, record); }
int ShipRenderProxy::pushSurf(MeshRenderInstance* record) { return Push(m_opaque, record); }
int ShipRenderProxy::pushShadow(MeshRenderInstance* record) { return Push(m_shadow, record); }
int ShipRenderProxy::pushScarBase(ScarRenderInstance* record) { return Push(m_scars, record); }

// Turns one submesh into a record per usable triangle group and grows the bounds of the object's
// active shadow slots. It draws nothing itself. The workspace must have been set beforehand, as
// UpdateObject does, and it must outlive the frame's drawing together with the mesh, since the
// records point into both.
void ShipRenderProxy::Render(SubMesh* subMesh, const matrix4& world, const MeshInstance* instance)
{
    MeshRenderWorkspace* ws = currentWorkspace;
    const BasicMesh* mesh = dynamic_cast<const BasicMesh*>(subMesh);
    // A mesh without surfaces has nothing to draw with: skipped.
    if (ws == nullptr || mesh == nullptr || instance == nullptr || instance->getSurfaces().empty())
        return;
    const std::vector<MeshInstance::SurfaceInfo>& materials = instance->getSurfaces();
    vector3 low, high;
    const bool boxed = mesh->getBoundingBox(low, high);
    const vector3 centre = boxed ? (low + high) * 0.5f : vector3(0.0f, 0.0f, 0.0f);
    const bool casting = ws->shadows[0].on() || ws->shadows[1].on();
    int made = 0;
    for (uint32_t i = 0; i < mesh->getNumTriGroups(); ++i) {
        const BasicMesh::TriGroup& group = mesh->getTriGroup(i);
        // A group whose surface index has no entry in this instance's surfaces is left out; the
        // others still go in.
        const int index = group.surfaceIndex;
        if (index < 0 || index >= static_cast<int>(materials.size()))
            continue;
        const MeshInstance::SurfaceInfo& material = materials[static_cast<size_t>(index)];
        // A material that ignores alpha still follows the fade. With alpha 0.5 and fade 0.5 a
        // normal group gets 0.25 and such a material 0.5; at fade 1 the latter is opaque. A result
        // of 0.01 or less makes no record at all.
        float alpha = ((material.surfaceFlags & kMaterialIgnoreAlpha) != 0 ? 1.0f : ws->alpha) * ws->fade;
        bool translucent = true;
        if (alpha >= 1.0f) {
            alpha = 1.0f;
            translucent = false;
        } else if (alpha <= 0.01f) {
            continue;
        }
        MeshRenderInstance* record = getMRI();
        record->workspace = ws;
        record->alpha = alpha;
        record->world = world;
        record->centre = centre;
        record->depth = ws->depth;
        record->group = &group;
        record->pass = 0;
        record->surface = material.instance;
        record->sortKey = static_cast<int32_t>(material.sortKey);
        record->klass = translucent ? MeshRenderInstance::Translucent : MeshRenderInstance::Opaque;
        // The flags override the class chosen from alpha, and NoShadow wins when both are set.
        // Either one sends the group to the translucent list even at alpha 1, because only plain
        // opaque records go to the other list.
        if ((material.surfaceFlags & kMaterialDepthOnly) != 0)
            record->klass = MeshRenderInstance::DepthOnly;
        if ((material.surfaceFlags & kMaterialNoShadow) != 0)
            record->klass = MeshRenderInstance::NoShadow;
        if (record->klass == MeshRenderInstance::Opaque)
            pushSurf(record);
        else
            pushDepth(record);
        // Translucent and depth-only groups cast shadows too. The same record sits in two lists,
        // so the shadow list can be sorted by itself without disturbing the other.
        if (record->klass != MeshRenderInstance::NoShadow && casting)
            pushShadow(record);
        ++made;
    }
    // When every group was skipped the bounds stay untouched, so an invisible submesh cannot
    // enlarge the object's shadow tile.
    if (made == 0 || !casting)
        return;
    // The slots' bounds hold the box's corners in each light's space.
    const vector3 corners[8] = {
        vector3(low.x, low.y, low.z),  vector3(high.x, low.y, low.z),  vector3(low.x, high.y, low.z),
        vector3(high.x, high.y, low.z), vector3(low.x, low.y, high.z), vector3(high.x, low.y, high.z),
        vector3(low.x, high.y, high.z), vector3(high.x, high.y, high.z)};
    for (int slot = 0; slot < 2; ++slot) {
        ShadowRenderWorkspace& shadow = ws->shadows[slot];
        if (!shadow.on())
            continue;
        // Vectors multiply from the left here, so the world matrix is applied first and the
        // light's after it.
        const matrix4 toLight = world * m_shadowLight[slot];
        for (const vector3& corner : corners) {
            // All eight corners are needed, since a turned box can have its extremes in light
            // space at any of them. Without a box, the submesh counts as a single point at its
            // origin.
            const vector3 p = (boxed ? corner : vector3(0.0f, 0.0f, 0.0f)) * toLight;
            shadow.boundsMin = vector3(std::min(shadow.boundsMin.x, p.x), std::min(shadow.boundsMin.y, p.y),
                                       std::min(shadow.boundsMin.z, p.z));
            shadow.boundsMax = vector3(std::max(shadow.boundsMax.x, p.x), std::max(shadow.boundsMax.y, p.y),
                                       std::max(shadow.boundsMax.z, p.z));
        }
    }
}

void ShipRenderProxy::SetScars(const RenderModelScars* scars)
{
    // With scars disabled for the frame the pointer stays null, and RenderDecals then returns at
    // once for every joint.
    m_currentScars = m_scarsEnabled ? scars : nullptr;
}

void ShipRenderProxy::RenderDecals(const matrix4& m, int jointIndex)
{
    if (m_currentScars == nullptr)
        return;
    // The hierarchy's drawing names joints by their static index; the scars number them in the
    // hierarchy's walk order.
    m_currentScars->gatherJoint(this, m_currentScars->walkIndexOf(jointIndex), m);
}

// Adds one scar to the current object. The decal pointer is later cast to
// BattleScarManager::Object, so callers must pass that type.
void ShipRenderProxy::Decal(void* decal, const matrix4& world)
{
    MeshRenderWorkspace* ws = currentWorkspace;
    // The negated comparison also turns away a fade that is not a number.
    if (decal == nullptr || ws == nullptr || !(ws->fade > 0.001f))
        return;
    ScarRenderInstance* record = getSRI();
    record->workspace = ws;
    record->world = world;
    record->decal = decal;
    const int before = pushScarBase(record);
    // An object's scars are kept as a start and a count. This holds only because objects are
    // updated one at a time, so their scars lie next to each other, and because UpdateObject first
    // resets the start to -1 and the count to 0.
    if (ws->firstScar < 0)
        ws->firstScar = before;
    ++ws->scarCount;
}

// ---- Sorts ----------------------------------------------------------------------------------------------

bool MRI_SurfSort(const MeshRenderInstance* a, const MeshRenderInstance* b)
{
    // Equal surfaces come together first. Within a surface the draw order, different for each
    // object in a frame, keeps one object's records adjacent, so its shader values need not be
    // sent again between them.
    if (a->sortKey != b->sortKey)
        return a->sortKey < b->sortKey;
    return a->workspace->drawOrder < b->workspace->drawOrder;
}

bool MRI_DepthSort(const MeshRenderInstance* a, const MeshRenderInstance* b)
{
    // Farthest first, so that nearer translucent objects blend over those behind them.
    if (a->depth != b->depth)
        return a->depth > b->depth;
    // RenderWithAlpha relies on this order within an object: it stops scanning at the first
    // NoShadow record, so the enum's values are part of the drawing logic.
    return a->klass < b->klass;
}

bool MRI_EnumSort(const MeshRenderInstance* a, const MeshRenderInstance* b) { return a->klass < b->klass; }

// Needs all of the frame's objects collected first. The shadow list is left out, because
// renderShipsDrawShadows sorts it by class.
void ShipRenderProxy::sortLists()
{
    VRK::StdLib::Sort::sort(m_opaque.begin(), m_opaque.end(), MRI_SurfSort);
    VRK::StdLib::Sort::sort(m_translucent.begin(), m_translucent.end(), MRI_DepthSort);
}

// ---- Shadow maths ---------------------------------------------------------------------------------------

bool HELP_ShadowMaths(MeshRenderWorkspace& ws, ShipRenderProxy& proxy, size_t firstShadow)
{
    const bool anyOn = ws.shadows[0].on() || ws.shadows[1].on();
    if (!anyOn || ws.shadowFactor < kShadowFactorMin) {
        ws.shadows[0].turnOff();
        ws.shadows[1].turnOff();
        if (proxy.shadows().size() > firstShadow)
            proxy.truncateShadows(firstShadow);
        return false;
    }
    // Example: a factor of 0.0325 gives (0.0325 - 0.0125) / 0.04 = 0.5, so each active slot keeps
    // half its strength.
    const float fade = std::min(1.0f, (ws.shadowFactor - kShadowFactorMin) / kShadowFactorSpan);
    for (ShadowRenderWorkspace& slot : ws.shadows) {
        if (!slot.on())
            continue;
        slot.strength *= fade;
        // The minimum goes down and the maximum up, so the box never shrinks: -12 to 60 becomes
        // -50 to 100. Small movements then often leave the box, and with it the scale of the
        // shadow, unchanged. The z bounds keep their exact values.
        slot.boundsMin.x = std::floor(slot.boundsMin.x / kShadowGrid) * kShadowGrid;
        slot.boundsMin.y = std::floor(slot.boundsMin.y / kShadowGrid) * kShadowGrid;
        slot.boundsMax.x = std::ceil(slot.boundsMax.x / kShadowGrid) * kShadowGrid;
        slot.boundsMax.y = std::ceil(slot.boundsMax.y / kShadowGrid) * kShadowGrid;
        slot.area = (slot.boundsMax.y - slot.boundsMin.y) * (slot.boundsMax.x - slot.boundsMin.x);
    }
    return true;
}

namespace {

float MinOn(const ShadowRenderWorkspace& slot, int axis) { return axis == 0 ? slot.boundsMin.x : slot.boundsMin.y; }
float MaxOn(const ShadowRenderWorkspace& slot, int axis) { return axis == 0 ? slot.boundsMax.x : slot.boundsMax.y; }

}  // namespace

// Gives shadow tiles to slots[first, last), with n the length of that range. It sorts along one
// axis, cuts the range wherever a gap appears and recurses into each piece on the other axis. A
// piece that cannot be cut shares one tile. The array is reordered, and count runs on across
// calls.
void HELP_RDC_Shadows(ShadowRenderWorkspace** slots, int first, int last, int n, int axis, int& count)
{
    if (n == 1) {
        ShadowRenderWorkspace& slot = *slots[first];
        // A slot may be marked to be dropped if it ends up alone; in a shared group the mark is
        // simply overwritten by the tile number.
        if (slot.tile == ShadowRenderWorkspace::kAloneDropped) {
            slot.turnOff();
        } else {
            slot.tile = count++;
        }
        return;
    }
    if (n < 1)
        return;
    VRK::StdLib::Sort::sort(slots + first, slots + last, [axis](const ShadowRenderWorkspace* a, const ShadowRenderWorkspace* b) {
        return MinOn(*a, axis) < MinOn(*b, axis);
    });
    int start = first;
    while (start < last) {
        float reach = MaxOn(*slots[start], axis);
        int end = start + 1;
        // Reach is the furthest end so far, so a chain of overlaps stays together, and boxes that
        // only touch count as overlapping. Spans 0-100, 50-150 and 200-250 give a group of two
        // with reach 150, then a group of one.
        while (end < last && !(MinOn(*slots[end], axis) > reach)) {
            reach = std::max(reach, MaxOn(*slots[end], axis));
            ++end;
        }
        const int size = end - start;
        // A smaller group means a cut was made, which guarantees that the recursion ends: the size
        // falls at each level.
        if (size < n) {
            HELP_RDC_Shadows(slots, start, end, size, (axis + 1) % 2, count);
        } else {
            // The whole range overlaps: one tile holding all of them.
            vector3 low = slots[start]->boundsMin;
            vector3 high = slots[start]->boundsMax;
            for (int i = start + 1; i < end; ++i) {
                const ShadowRenderWorkspace& s = *slots[i];
                low = vector3(std::min(low.x, s.boundsMin.x), std::min(low.y, s.boundsMin.y), std::min(low.z, s.boundsMin.z));
                high = vector3(std::max(high.x, s.boundsMax.x), std::max(high.y, s.boundsMax.y), std::max(high.z, s.boundsMax.z));
            }
            // Every member takes the joint bounds, so HELP_ShadowPlace works out the same scale
            // and offset for each and they line up inside the shared tile.
            for (int i = start; i < end; ++i) {
                slots[i]->boundsMin = low;
                slots[i]->boundsMax = high;
                slots[i]->tile = count;
            }
            ++count;
        }
        start = end;
    }
}

// Builds a rotation whose axes are two directions square to the light and the reverse of the
// light's direction, without translation. A direction of (0, 0, 1) gives x = (1, 0, 0), y = (0, 1,
// 0) and z = (0, 0, -1).
matrix4 ShadowLightMatrix(const vector3& direction)
{
    const float length = std::sqrt(dot(direction, direction));
    // A zero direction, as from a scene without that light, falls back to +z instead of dividing
    // by zero.
    const vector3 d = length > 0.0f ? direction * (1.0f / length) : vector3(0.0f, 0.0f, 1.0f);
    const float b = d.x, c = d.y, e = d.z;
    const float across = std::sqrt(b * b + e * e);
    vector3 x, y;
    // Across is the horizontal length of the unit direction. Near zero the division below would
    // blow up, so an almost vertical light takes the other branch.
    if (across > 0.001f) {
        // x level, square to the light; y square to both, upwards where the light allows.
        x = vector3(e, 0.0f, -b) * (1.0f / across);
        y = vector3(-b * c, across * across, -c * e) * (1.0f / across);
    } else {
        // Straight up or down: x is the world's x made square to the light.
        x = vector3(1.0f, 0.0f, 0.0f) - d * b;
        x = x * (1.0f / std::sqrt(dot(x, x)));
        y = cross(d, x);
    }
    const vector3 columns[3] = {x, y, d * -1.0f};
    matrix4 m = matrix4::ident;
    for (int k = 0; k < 3; ++k) {
        // Each axis fills a column, so a row vector times this matrix yields its dot product with
        // each axis.
        m.m[k] = columns[k].x;
        m.m[4 + k] = columns[k].y;
        m.m[8 + k] = columns[k].z;
    }
    return m;
}

void SetShadowLight(int slot, const vector3& direction)
{
    // The matrix type is a global selection, so the one in force is restored after the set.
    const matrixType previous = GFX_matrixSetType(slot == 0 ? MATRIX_KeyLight : MATRIX_AltLight);
    GFX_matrixSet(ShadowLightMatrix(direction));
    GFX_matrixSetType(previous);
}

// Lays the tiles out in a grid. One tile gives 3 columns, 1 row and a tile of 1/3 by 1/3; ten give
// 3 columns, (10 + 2) / 3 = 4 rows and a height of 1/4.
ShadowAtlas HELP_ShadowAtlas(int tiles)
{
    ShadowAtlas atlas;
    atlas.columns = std::max(3, static_cast<int>(std::floor(std::sqrt(static_cast<float>(tiles)))));
    atlas.rows = (tiles + atlas.columns - 1) / atlas.columns;
    atlas.tileWidth = 1.0f / static_cast<float>(atlas.columns);
    // With fewer than three rows the height stays at a third, so a few tiles do not get stretched
    // over the whole map.
    atlas.tileHeight = atlas.rows < 3 ? 1.0f / 3.0f : 1.0f / static_cast<float>(atlas.rows);
    return atlas;
}

// Works out the scale and offset that carry the slot's light-space box into its tile, with z going
// to 0-1. The slot must already have a tile of zero or more and its final bounds.
void HELP_ShadowPlace(ShadowRenderWorkspace& slot, const ShadowAtlas& atlas)
{
    const int t = slot.tile;
    const float width = slot.boundsMax.x - slot.boundsMin.x;
    const float height = slot.boundsMax.y - slot.boundsMin.y;
    const float deep = slot.boundsMax.z - slot.boundsMin.z;
    // A box with no extent on an axis gets scale 0 in place of a division by zero, so all its
    // points land on the tile's edge.
    slot.scale.x = width != 0.0f ? atlas.tileWidth / width : 0.0f;
    slot.scale.y = height != 0.0f ? atlas.tileHeight / height : 0.0f;
    slot.scale.z = deep != 0.0f ? 1.0f / deep : 0.0f;
    // Tile 4 of 3 columns is column 1, row 1. For x bounds of -50 to 50 the scale is (1/3) / 100 =
    // 1/300 and the offset 1/3 + 50/300 = 1/2, so -50 lands on 1/3 and 50 on 2/3.
    slot.offset.x = static_cast<float>(t % atlas.columns) / static_cast<float>(atlas.columns) - slot.boundsMin.x * slot.scale.x;
    slot.offset.y = static_cast<float>(t / atlas.columns) * atlas.tileHeight - slot.boundsMin.y * slot.scale.y;
    slot.offset.z = -slot.boundsMin.z * slot.scale.z;
}

// ---- Shader values --------------------------------------------------------------------------------------

namespace {

// Staging copy of the values that the ship shaders read as globals. One instance serves the whole
// pass, so whatever a function leaves here goes out with the next send unless it is overwritten.
struct ShipShaderValues {
    int32_t lightCounts[2] = {0, 0};
    float lightShip[MeshRenderWorkspace::kMaxLights + MeshRenderWorkspace::kMaxBeams][12] = {};
    float clipPlane[4] = {0.0f, 0.0f, 0.0f, 1000.0f};
    float lifeParams[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    float shadowTrans[16] = {};
    uint32_t idLightCounts = GFX_identGenStr("lightCounts", false);
    uint32_t idLightShip = GFX_identGenStr("lightShip", false);
    uint32_t idClipPlane = GFX_identGenStr("clipPlane", false);
    uint32_t idLifeParams = GFX_identGenStr("lifeParams", false);
    uint32_t idShadowTrans = GFX_identGenStr("shadowTrans", false);
    uint32_t idEntParams = GFX_identGenStr("entParams", false);

    // Writes eight floats: offset, slot number, scale, strength. A slot without a tile gets zeros
    // and a strength of -1, but still its number.
    void slotValues(const ShadowRenderWorkspace& slot, int number, float* out) const
    {
        const bool on = slot.tile >= 0;
        out[0] = on ? slot.offset.x : 0.0f;
        out[1] = on ? slot.offset.y : 0.0f;
        out[2] = on ? slot.offset.z : 0.0f;
        out[3] = static_cast<float>(number);
        out[4] = on ? slot.scale.x : 0.0f;
        out[5] = on ? slot.scale.y : 0.0f;
        out[6] = on ? slot.scale.z : 0.0f;
        out[7] = on ? slot.strength : -1.0f;
    }

    void send(int lightRecords)
    {
        GFX_globalSetDataSingle(idLightCounts, DT_Int, lightCounts, 8);
        // The global has room for every record; the counts say how many are this object's.
        if (lightRecords > 0)
            GFX_globalSetDataSingle(idLightShip, DT_Float, lightShip, sizeof lightShip);
        GFX_globalSetDataSingle(idClipPlane, DT_Float, clipPlane, 16);
        GFX_globalSetDataSingle(idLifeParams, DT_Float, lifeParams, 16);
        GFX_globalSetDataSingle(idShadowTrans, DT_Float, shadowTrans, 64);
    }
};

// Built on first use, so the identifiers are not generated during static initialisation.
ShipShaderValues& Values()
{
    static ShipShaderValues values;
    return values;
}

}  // namespace

// Sends everything the shaders need from one object. It has to run again whenever the drawing
// moves to another object, as its values stay in force until replaced.
void HELP_ProgramWS(const MeshRenderWorkspace& ws)
{
    ShipShaderValues& v = Values();
    v.lightCounts[0] = ws.lightCount;
    v.lightCounts[1] = ws.beamCount;
    const int records = std::min(ws.lightCount + ws.beamCount, MeshRenderWorkspace::kMaxLights + MeshRenderWorkspace::kMaxBeams);
    for (int i = 0; i < records; ++i)
        std::copy(ws.entries[i], ws.entries[i] + 12, v.lightShip[i]);
    v.clipPlane[0] = ws.clipPlane.x;
    v.clipPlane[1] = ws.clipPlane.y;
    v.clipPlane[2] = ws.clipPlane.z;
    v.clipPlane[3] = ws.clipPlane.w;
    v.lifeParams[0] = ws.life[0];
    v.lifeParams[1] = ws.life[1];
    // The sixteen floats hold two slots of eight, so the second slot starts at index 8 and has its
    // strength at 15.
    v.slotValues(ws.shadows[0], 0, v.shadowTrans);
    v.slotValues(ws.shadows[1], 1, v.shadowTrans + 8);
    v.send(records);
}

// Used while filling the shadow map, where one slot is drawn at a time. The chosen slot always
// goes into the first eight floats, with its own number in the fourth, and the second half is
// marked as off. Only this global is sent; lights and clip plane stay as they were.
void HELP_ProgramWS_Shadows(const MeshRenderWorkspace& ws, int slot)
{
    ShipShaderValues& v = Values();
    std::fill(v.shadowTrans, v.shadowTrans + 16, 0.0f);
    v.shadowTrans[7] = -1.0f;
    v.shadowTrans[15] = -1.0f;
    v.slotValues(ws.shadows[slot], slot, v.shadowTrans);
    GFX_globalSetDataSingle(v.idShadowTrans, DT_Float, v.shadowTrans, 64);
}

namespace {

// Brings back the defaults of ShipShaderValues, so the last object's lights, clipping and shadows
// do not carry over into later drawing. The light array itself is not cleared, since counts of
// zero make it irrelevant.
void ResetShaderValues()
{
    ShipShaderValues& v = Values();
    v.lightCounts[0] = 0;
    v.lightCounts[1] = 0;
    v.lifeParams[0] = 1.0f;
    v.lifeParams[1] = 1.0f;
    const float plane[4] = {0.0f, 0.0f, 0.0f, 1000.0f};
    std::copy(plane, plane + 4, v.clipPlane);
    std::fill(v.shadowTrans, v.shadowTrans + 16, 0.0f);
    v.shadowTrans[7] = -1.0f;
    v.shadowTrans[15] = -1.0f;
    v.send(0);
}

}  // namespace

// Sends the values only when they differ from the last ones sent, and returns whether it did. This
// holds as long as nobody else changes the global between calls.
bool EntParamsCache::update(const float value[4])
{
    if (m_valid && std::equal(value, value + 4, m_last))
        return false;
    std::copy(value, value + 4, m_last);
    m_valid = true;
    ++m_sends;
    GFX_globalSetDataSingle(Values().idEntParams, DT_Float, value, 16);
    return true;
}

// ---- Drawing --------------------------------------------------------------------------------------------

namespace {

struct PassSurfaces {
    dynHandle opaque;
    dynHandle shadow;
    dynHandle scar;
    uint32_t opaquePass = LowerId("opaque");
    uint32_t shadowPass = LowerId("shadow");
};

PassSurfaces& Surfaces()
{
    static PassSurfaces surfaces;
    return surfaces;
}

// The pass's own surfaces, each made once per device (a detach takes the instances with it).
void Ensure(dynHandle& instance, const char* name)
{
    if (GFX_surfInstanceGet(instance) == nullptr)
        instance = GFX_surfInstanceCreate(GFX_surfLoad(name, false));
}

// The scar surface is not made here; DrawScars makes it when it is first needed.
void LoadSurfaces()
{
    PassSurfaces& s = Surfaces();
    Ensure(s.opaque, "ent_opaque");
    Ensure(s.shadow, "ent_shadow");
}

float RenderTime() { return Interpolator::m_oldTime + Interpolator::m_renderTime; }

// Each layer of the pass: its states applied, then the pass's own (culling off, the depth test
// equal) over them, then the group.
int DrawLayers(const MeshRenderInstance& record, uint32_t pass, bool cullOff = false, bool depthEqual = false)
{
    int drawn = 0;
    // The surface instance must already be bound, as the layers stepped through are those of the
    // current one. Layer numbers start above zero, and a result of zero or less ends the loop.
    for (int layer = GFX_surfInstanceNextLayer(0, pass); layer > 0; layer = GFX_surfInstanceNextLayer(layer, pass)) {
        // These overrides sit inside the loop because stepping to a layer applies that layer's
        // states, which would undo anything set before it.
        if (cullOff)
            GFX_globalQuickStateCull(CULL_None);
        if (depthEqual)
            GFX_globalQuickStateDepthFunc(DEPTH_Equal);
        record.group->render(RenderTime());
        ++drawn;
    }
    return drawn;
}

void EntParams(const MeshRenderInstance& record, EntParamsCache& cache)
{
    const float value[4] = {record.alpha, record.workspace->material[0], record.workspace->material[1], 0.0f};
    cache.update(value);
}

// Draws one record and returns the number of layers drawn, or 0 when its surface cannot be bound.
// The model matrix type must be selected by the caller.
int DrawRecord(const MeshRenderInstance& record, EntParamsCache& cache, bool depthEqual)
{
    EntParams(record, cache);
    if (!GFX_surfInstanceBind(record.surface))
        return 0;
    GFX_matrixSet(record.world);
    // A positive second material value turns culling off, so both sides of the group are drawn.
    return DrawLayers(record, record.pass, record.workspace->material[1] > 0.0f, depthEqual);
}

// Running total over all sub-views. renderShips zeroes it before its sub-view loop and copies it
// into the statistics afterwards.
int ScarsDrawn = 0;

int DrawScars(ShipRenderProxy& proxy, const MeshRenderWorkspace& ws)
{
    PassSurfaces& s = Surfaces();
    Ensure(s.scar, "entfx_scar");
    if (ws.scarCount <= 0 || ws.firstScar < 0 || !GFX_surfInstanceBind(s.scar))
        return 0;
    int drawn = 0;
    std::vector<ScarRenderInstance*>& scars = proxy.scars();
    // Layers are the outer loop, so each layer's states are applied once for all of the object's
    // scars. The count returned is therefore scars times layers.
    for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
        // Walks the range recorded by Decal; the check against the list's size keeps the index
        // inside the list.
        for (int i = ws.firstScar; i < ws.firstScar + ws.scarCount && i < static_cast<int>(scars.size()); ++i) {
            GFX_matrixSet(scars[static_cast<size_t>(i)]->world);
            static_cast<const BattleScarManager::Object*>(scars[static_cast<size_t>(i)]->decal)->display();
            ++drawn;
        }
    }
    return drawn;
}

// Draws one object's run, list[first, last), which must not be empty because the shader values are
// taken from its first record. Depth goes down first, then colour. Only the colour draws are
// counted.
int RenderWithAlpha(std::vector<MeshRenderInstance*>& list, size_t first, size_t last, EntParamsCache& cache)
{
    PassSurfaces& s = Surfaces();
    int drawn = 0;
    HELP_ProgramWS(*list[first]->workspace);
    size_t stop = first;
    bool translucentDepth = false;
    // Finds the end of the part that may lay depth. For the classes Translucent, DepthOnly,
    // NoShadow, stop ends at the third record and translucentDepth is true.
    while (stop < last && list[stop]->klass != MeshRenderInstance::NoShadow) {
        if (list[stop]->klass == MeshRenderInstance::Translucent)
            translucentDepth = true;
        ++stop;
    }
    // The translucent parts lay their depth first, so that only their front faces blend.
    const bool laid = translucentDepth && GFX_surfInstanceBind(s.opaque);
    if (laid) {
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            for (size_t i = first; i < stop; ++i) {
                if (list[i]->klass != MeshRenderInstance::Translucent && list[i]->klass != MeshRenderInstance::Opaque)
                    continue;
                GFX_matrixSet(list[i]->world);
                list[i]->group->render(RenderTime());
            }
        }
    }
    // Depth-only groups go through the opaque pass of their own surface, not the shared one,
    // before any colour is drawn.
    for (size_t i = first; i < stop; ++i) {
        if (list[i]->klass != MeshRenderInstance::DepthOnly || !GFX_surfInstanceBind(list[i]->surface))
            continue;
        GFX_matrixSet(list[i]->world);
        DrawLayers(*list[i], s.opaquePass);
    }
    // Once depth is laid, colour passes only where it equals that depth, so overlapping parts of
    // one hull do not blend twice. NoShadow records laid no depth and keep their surface's own
    // test; an equal test would make them vanish.
    for (size_t i = first; i < last; ++i)
        drawn += DrawRecord(*list[i], cache, laid && list[i]->klass <= MeshRenderInstance::DepthOnly);
    return drawn;
}

}  // namespace

// Draws the collected lists for one sub-view, whose bit selects the objects by their mask. Opaque
// hulls come first, as scars lie on them and translucent parts blend over both. The lists must
// already be sorted and are not changed, so the call can be repeated for each sub-view.
int renderShipsDrawCollected(ShipRenderProxy& proxy, uint32_t bit, EntParamsCache& cache, int* scarsDrawn)
{
    int drawn = 0;
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    // Opaque, by surface.
    const MeshRenderWorkspace* programmed = nullptr;
    for (MeshRenderInstance* record : proxy.opaque()) {
        if ((record->workspace->subviewMask & bit) == 0)
            continue;
        // Shader values are sent only when the object changes; MRI_SurfSort makes that rarer by
        // keeping an object's records together.
        if (record->workspace != programmed) {
            HELP_ProgramWS(*record->workspace);
            programmed = record->workspace;
        }
        drawn += DrawRecord(*record, cache, false);
    }
    // Scars over the hulls drawn in full.
    const MeshRenderWorkspace* scarred = nullptr;
    for (ScarRenderInstance* scar : proxy.scars()) {
        const MeshRenderWorkspace* ws = scar->workspace;
        // DrawScars handles an object's whole range at once, so the rest of that object's entries
        // are skipped. Objects that are fading get no scars.
        if (ws == scarred || (ws->subviewMask & bit) == 0 || ws->fade < 1.0f)
            continue;
        scarred = ws;
        HELP_ProgramWS(*ws);
        const int drawnScars = DrawScars(proxy, *ws);
        ScarsDrawn += drawnScars;
        if (scarsDrawn != nullptr)
            *scarsDrawn += drawnScars;
    }
    // Translucent runs, one object's records at a time.
    std::vector<MeshRenderInstance*>& list = proxy.translucent();
    for (size_t first = 0; first < list.size();) {
        size_t last = first + 1;
        // A run ends where the workspace changes. The depth sort keeps an object's records
        // together as long as they share one depth that no other object has.
        while (last < list.size() && list[last]->workspace == list[first]->workspace)
            ++last;
        if ((list[first]->workspace->subviewMask & bit) != 0)
            drawn += RenderWithAlpha(list, first, last, cache);
        first = last;
    }
    GFX_matrixSetType(previous);
    return drawn;
}

// ---- The pass -------------------------------------------------------------------------------------------

namespace {

// One proxy serves every frame, so its pools keep the size they have grown to.
ShipRenderProxy shipProxy;
ShipPassStats gStats;
EntParamsCache gEntParams;

// Working lists kept between frames to reuse their memory. renderShips clears them before use, and
// their pointers mean nothing outside the frame that filled them.
struct FrameLists {
    std::vector<EntWithMesh*> drawnShips;
    std::vector<EntWithMesh*> drawnOthers;
    std::vector<Pebble*> drawnPebbles;
    std::vector<MeshRenderWorkspace*> scarred;
    std::vector<MeshRenderWorkspace*> casters;
};
FrameLists gLists;

// One object's update into the proxy (meshed objects and pebbles alike).
template <class Object>
void UpdateObject(Object* object, float step, int slots, uint32_t& order)
{
    // The workspace is prepared before the object's own update, which fills the rest through the
    // proxy. Leaving out the scar reset would keep last frame's range, now pointing at other
    // objects' scars.
    MeshRenderWorkspace& ws = object->getRenderWorkspace();
    ws.drawOrder = order++;
    ws.firstScar = -1;
    ws.scarCount = 0;
    shipProxy.setWorkspace(&ws);
    // Must be read before the update, so that HELP_ShadowMaths can tell this object's shadow
    // records from earlier ones.
    const size_t shadowMark = shipProxy.shadows().size();
    object->renderUpdateWS(step, shipProxy, slots);
    if (HELP_ShadowMaths(ws, shipProxy, shadowMark))
        gLists.casters.push_back(&ws);
    if (ws.scarCount > 0 || ws.otherDecals > 0)
        gLists.scarred.push_back(&ws);
    // Cleared so that a stray Render or Decal call between objects returns early and does not add
    // to this one.
    shipProxy.setWorkspace(nullptr);
}

// The objects of `list` of the type whose own renderThisFrame holds (culled ones and those left as
// a dot are passed over), each updated into the proxy and added to `drawn`.
template <class Object, class Drawn>
void UpdateDrawn(const Selection& list, EntType type, std::vector<Drawn*>& drawn, float step, int slots, uint32_t& order)
{
    for (Ent* ent : list) {
        // The type check is what makes the static cast below valid, so Object must be the class
        // used for that entity type.
        if (ent == nullptr || ent->getEntType() != type)
            continue;
        auto* object = static_cast<Object*>(ent);
        if (!object->renderThisFrame())
            continue;
        UpdateObject(object, step, slots, order);
        drawn.push_back(object);
    }
}

// The scene's light travelling along a shader value's direction (zero when it has none).
vector3 SceneLightDirection(const char* name)
{
    float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    namedData query;
    query.identifier = GFX_identGenStr(name, false);
    query.size = 16;
    query.type = DT_Float;
    query.data = value;
    std::vector<namedData*> set{&query};
    GFX_globalGetData(&set);
    return vector3(value[0], value[1], value[2]);
}

// Covers frames without a background. Both matrices are set each time, and a light that the scene
// does not define ends up with the +z fallback.
void ShadowLightsFromScene()
{
    SetShadowLight(0, SceneLightDirection("keyLightDir"));
    SetShadowLight(1, SceneLightDirection("altLightDir"));
}

}  // namespace

// Assigns tiles to all casting slots, places them and draws the shadow records into the map.
// Returns the number of tiles, also when the target cannot be set. Only workspaces that passed
// HELP_ShadowMaths belong in casters, as the tiles depend on its rounded bounds.
int renderShipsDrawShadows(ShipRenderProxy& proxy, const std::vector<MeshRenderWorkspace*>& casters, int slotsInUse,
                           ShadowAtlas* atlasOut)
{
    static const uint32_t target = GFX_identGenStr("TARGET_ShadowMap", false);
    static std::vector<ShadowRenderWorkspace*> slots;
    // One tile counter for both slot numbers.
    int tiles = 0;
    // The two slot numbers are grouped separately because their bounds lie in different light
    // spaces and cannot be compared. The shared counter gives them different tiles in the same
    // map.
    for (int number = 0; number < slotsInUse; ++number) {
        slots.clear();
        for (MeshRenderWorkspace* ws : casters)
            if (ws->shadows[number].on())
                slots.push_back(&ws->shadows[number]);
        if (!slots.empty())
            HELP_RDC_Shadows(slots.data(), 0, static_cast<int>(slots.size()), static_cast<int>(slots.size()), 0, tiles);
    }
    // Slots marked to be dropped when alone can leave no tile at all, even with casters present.
    if (tiles == 0)
        return 0;
    const ShadowAtlas atlas = HELP_ShadowAtlas(tiles);
    if (atlasOut != nullptr)
        *atlasOut = atlas;
    // Placement happens before the target is set because the main pass reads the same scale and
    // offset when it looks shadows up.
    for (MeshRenderWorkspace* ws : casters)
        for (ShadowRenderWorkspace& slot : ws->shadows)
            if (slot.tile >= 0)
                HELP_ShadowPlace(slot, atlas);
    int width = 0, height = 0;
    if (!GFX_filterSetTarget(target, &width, &height))
        return tiles;
    GFX_displaySetClearDepth(1.0f);
    GFX_displayClearTargets(2);
    std::vector<MeshRenderInstance*>& list = proxy.shadows();
    // Puts the plain classes ahead of the depth-only ones, matching the two loops below.
    VRK::StdLib::Sort::sort(list.begin(), list.end(), MRI_EnumSort);
    PassSurfaces& s = Surfaces();
    Ensure(s.shadow, "ent_shadow");
    const matrixType previous = GFX_matrixSetType(MATRIX_ModelView);
    if (GFX_surfInstanceBind(s.shadow)) {
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            for (MeshRenderInstance* record : list) {
                // Opaque and translucent groups share one plain shadow surface, so it is bound
                // once for all of them. The other class needs its own surface and is left for the
                // second loop.
                if (record->klass > MeshRenderInstance::Translucent)
                    continue;
                // A record is drawn once for each of its slots that has a tile, so an object lit
                // by both lights goes into the map twice.
                for (int slot = 0; slot < 2; ++slot) {
                    if (record->workspace->shadows[slot].tile < 0)
                        continue;
                    HELP_ProgramWS_Shadows(*record->workspace, slot);
                    GFX_matrixSet(record->world);
                    record->group->render(RenderTime());
                }
            }
        }
    }
    for (MeshRenderInstance* record : list) {
        if (record->klass <= MeshRenderInstance::Translucent)
            continue;
        for (int slot = 0; slot < 2; ++slot) {
            if (record->workspace->shadows[slot].tile < 0 || !GFX_surfInstanceBind(record->surface))
                continue;
            HELP_ProgramWS_Shadows(*record->workspace, slot);
            GFX_matrixSet(record->world);
            DrawLayers(*record, s.shadowPass);
        }
    }
    GFX_matrixSetType(previous);
    GFX_filterSetTarget(0, &width, &height);
    return tiles;
}

namespace {

}  // namespace

const ShipPassStats& renderShipsStats() { return gStats; }

ShipRenderProxy& renderShipsProxy() { return shipProxy; }

void renderShips()
{
    // Line order matters from here to startProxy, which copies the light matrices that the scene
    // lights may just have set.
    MeshBatcher::ClearStats();
    // The sky loads its lights' spaces as it draws; without one the scene's lights cast.
    if (gameRenderGetBackground() == nullptr)
        ShadowLightsFromScene();
    shipProxy.startProxy();
    shipProxy.frameCounter = gameRenderGetCounter();
    shipProxy.renderTime = RenderTime();
    // Reset before the early returns, so a frame with nothing to draw reports zeros and not the
    // previous frame's figures.
    gStats = ShipPassStats();
    if (g_pViewer == nullptr)
        return;
    Selection& ships = g_pViewer->getRenderListType(EntType::Ship);
    Selection& missiles = g_pViewer->getRenderListType(EntType::Missile);
    Selection& asteroids = g_pViewer->getRenderListType(EntType::Asteroid);
    Selection& salvage = g_pViewer->getRenderListType(EntType::Salvage);
    Selection& pebbles = g_pViewer->getRenderListType(EntType::Pebble);
    if (ships.size() == 0 && missiles.size() == 0 && asteroids.size() == 0 && salvage.size() == 0 && pebbles.size() == 0)
        return;
    LoadSurfaces();
    static const uint32_t shadowMapId = GFX_identGenStr("shadow_map", false);
    const dynHandle shadowMap = GFX_textureGetNamed(shadowMapId);
    gLists.drawnShips.clear();
    gLists.drawnOthers.clear();
    gLists.drawnPebbles.clear();
    gLists.scarred.clear();
    gLists.casters.clear();

    const int shadowQuality = Setting("CFG_Shadow_Quality");
    // Quality 0 gives no shadow slots, 1 and 2 give the key light's, and 3 or more adds the
    // alternate light's.
    const int slots = shadowQuality >= 3 ? 2 : (shadowQuality >= 1 ? 1 : 0);
    const int lightQuality = Setting("CFG_Light_Quality");
    const float step = gameRenderDistortedStep(taskDeltaTimeElapsed());

    uint32_t order = 0;
    // A negative distance means no ship has been seen yet. Only ships count here; missiles, rocks
    // and pebbles do not affect what the sound manager hears.
    float nearest = -1.0f;
    bool fighting = false;
    for (Ent* ent : ships) {
        Ship* ship = ent != nullptr ? ent->getShipPtr() : nullptr;
        if (ship == nullptr || !ship->renderThisFrame())
            continue;
        UpdateObject(ship, step, slots, order);
        const float distance = ship->getDistanceToCamera();
        if (nearest < 0.0f || distance < nearest) {
            nearest = distance;
            // Belongs to the nearest ship alone, so it is replaced each time a nearer one turns
            // up.
            fighting = ship->isAttacking() || ship->isBeingAttacked();
        }
        gLists.drawnShips.push_back(ship);
    }
    // Missiles, asteroids and salvage decide for themselves, as ships and pebbles do.
    UpdateDrawn<Missile>(missiles, EntType::Missile, gLists.drawnOthers, step, slots, order);
    UpdateDrawn<Resource>(asteroids, EntType::Asteroid, gLists.drawnOthers, step, slots, order);
    UpdateDrawn<Resource>(salvage, EntType::Salvage, gLists.drawnOthers, step, slots, order);
    gStats.others = static_cast<int>(gLists.drawnOthers.size());
    UpdateDrawn<Pebble>(pebbles, EntType::Pebble, gLists.drawnPebbles, step, slots, order);
    gStats.pebbles = static_cast<int>(gLists.drawnPebbles.size());
    shipProxy.sortLists();
    gStats.opaque = static_cast<int>(shipProxy.opaque().size());
    gStats.translucent = static_cast<int>(shipProxy.translucent().size());
    gStats.shadowRecords = static_cast<int>(shipProxy.shadows().size());
    gStats.casters = static_cast<int>(gLists.casters.size());
    const bool anything = !shipProxy.opaque().empty() || !shipProxy.translucent().empty();
    if (anything) {
        GFX_sceneMatricesPush();
        gEntParams.forget();
    }
    // The map must be filled before the sub-views are drawn, as this step also gives the slots the
    // tiles and offsets that the hulls are shaded with.
    if (slots > 0 && !shipProxy.shadows().empty())
        gStats.shadowTiles = renderShipsDrawShadows(shipProxy, gLists.casters, slots, &gStats.atlas);
    GFX_texHandleBind(shadowMap, 8);
    // The beams are the worker's: read only once it has finished.
    RenderSync_Wait(RenderSync_Complete);
    int beamCount = 0;
    const vector4* beams = gameRenderGetBeamInfo(beamCount);
    // Low light quality empties the beam list, but the light updates below still run for every
    // drawn object.
    if (lightQuality < 1)
        beamCount = 0;
    gStats.beams = beamCount;
    for (std::vector<EntWithMesh*>* drawn : {&gLists.drawnShips, &gLists.drawnOthers})
        for (EntWithMesh* object : *drawn)
            object->renderUpdateWS_Lights(const_cast<vector4*>(beams), beamCount);
    for (Pebble* pebble : gLists.drawnPebbles)
        pebble->renderUpdateWS_Lights(const_cast<vector4*>(beams), beamCount);
    if (anything) {
        ScarsDrawn = 0;
        // The upper limit keeps the index inside the array of sub-view cameras.
        const int n = std::min(GFX_subviewsApplyMask(SUBVIEW_Scene), static_cast<int>(Camera::kMaxSubviews));
        for (int i = 0; i < n; ++i) {
            GFX_subviewsSetCurrent(i, false);
            const CameraInfo& view = Camera::m_subviewInfos[i];
            GFX_sceneMatricesLoad(view.projection, view.view);
            // The shift matches the layout of subviewMask: sub-view 0 tests bit 1, sub-view 2
            // tests bit 4.
            gStats.drawnGroups += renderShipsDrawCollected(shipProxy, 1u << i, gEntParams);
        }
        gStats.scarsDrawn = ScarsDrawn;
        GFX_sceneMatricesPop();
    }
    GFX_texHandleUnbind(shadowMap);
    ResetShaderValues();
    // Full alpha and zero material values, so the last record's fade does not affect whatever
    // reads the global next.
    const float reset[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    gEntParams.update(reset);
    gStats.entParamsSends = gEntParams.sends();
    // Without a drawn ship the sound manager is told nothing and keeps what it last had.
    if (nearest >= 0.0f && SoundManager::i() != nullptr)
        SoundManager::i()->SetNearestEntity(nearest, fighting);
}
