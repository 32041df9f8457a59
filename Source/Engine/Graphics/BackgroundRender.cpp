// Drawing the current sky: its lights and shader values handed to the rendering core, then the
// pre pass of the hierarchy, the sphere meshes, the stars and the post pass.
#include "Source/Engine/Graphics/BackgroundRender.h"

#include <cmath>
#include <strings.h>

#include "Source/Camera/Camera.h"
#include "Source/Engine/Graphics/Background.h"
#include "Source/Engine/Graphics/StarField.h"
#include "Source/Engine/RenderAnim/HierarchyDynamic.h"
#include "Source/Engine/RenderAnim/HierarchyStatic.h"
#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/BasicMesh.h"
#include "Source/Render/Objects/LensFlare.h"
#include "Source/Render/Objects/LightManager.h"
#include "Source/Render/Objects/MeshInstance.h"
#include "Source/Render/Objects/Texture.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

namespace {

// "lightCore": ambient, then per main light its direction (w 0), diffuse and specular.
vector4 lightCoreWS[7];
// LightCoreSet passes sizeof this array as the block's size, so seven vectors of four floats must
// stay unpadded: 7 * 16 = 112.
static_assert(sizeof(lightCoreWS) == 112, "the light block is 112 bytes");

// Built on the first call and kept for the rest of the run. The entry points at lightCoreWS
// itself, so setupLights only has to rewrite the array and submit the same set again.
std::vector<namedData*>* LightCoreSet()
{
    static std::vector<namedData*>* set = [] {
        auto* values = new std::vector<namedData*>;
        auto* value = new namedData;
        value->identifier = GFX_identGenStr("lightCore", false);
        value->size = sizeof(lightCoreWS);
        value->type = DT_Float;
        value->data = lightCoreWS;
        values->push_back(value);
        return values;
    }();
    return set;
}

// Shared by the pre and post passes of every subview, so each pass must finish Display before the
// next startProxy drops its records.
BKRenderProxy BK_Proxy;

bool BK_SurfSort(const BKRenderInstance* a, const BKRenderInstance* b) { return a->sortKey < b->sortKey; }

// Distance belongs to the whole object, so all groups from one Render call tie on it; blend then
// decides, with kind 2 drawn before kind 3.
bool BK_DepthSort(const BKRenderInstance* a, const BKRenderInstance* b)
{
    if (a->distance != b->distance)
        return a->distance > b->distance;
    return a->blend < b->blend;
}

}  // namespace

const vector4* BackgroundLightCore() { return lightCoreWS; }

BKRenderProxy& BackgroundProxy() { return BK_Proxy; }

// ---- The proxy ----------------------------------------------------------------------------------

void BKRenderProxy::startProxy(const std::vector<std::unique_ptr<PMX_Filter>>* filters)
{
    // Only the pointer is kept, so the filter list must outlive the hierarchy walk that follows.
    m_filters = filters;
    m_used = 0;
    m_opaque.clear();
    m_translucent.clear();
    matrix4 view, projection;
    // GFX_matrixGet reads whichever matrix type is selected, hence the switching and the restore
    // at the end. The caller must have loaded Camera and Projection before this point, because
    // m_clip is a snapshot of them.
    const matrixType previous = GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixGet(view);
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixGet(projection);
    GFX_matrixSetType(previous);
    m_clip = view * projection;
}

// One passing filter is enough and null entries are skipped. A null list lets every name through,
// while an empty list lets none through.
bool BKRenderProxy::FilterName(const char* name)
{
    if (m_filters == nullptr)
        return true;
    for (const std::unique_ptr<PMX_Filter>& filter : *m_filters)
        if (filter != nullptr && filter->passes(name))
            return true;
    return false;
}

// The test is conservative: a box with four corners past the left plane and four past the right is
// kept, since no single plane rejects all eight. With every corner at x = 5, w = 4 the box is
// dropped, because 5 > 4 holds throughout.
bool BKRenderProxy::Outside(const vector4* corners)
{
    // Culled only when all eight corners break the same plane (there is no far plane).
    auto all = [&](auto breaks) {
        for (int i = 0; i < 8; ++i)
            if (!breaks(corners[i]))
                return false;
        return true;
    };
    return all([](const vector4& c) { return c.x < -c.w; }) || all([](const vector4& c) { return c.x > c.w; }) ||
           all([](const vector4& c) { return c.y < -c.w; }) || all([](const vector4& c) { return c.y > c.w; }) ||
           all([](const vector4& c) { return c.w < 3.0f; });
}

// Bit 0 wins over bit 1: flags 3 give 3, flags 2 give 2 and flags 4 give 0.
int BKRenderProxy::BlendKind(uint32_t surfaceFlags)
{
    if ((surfaceFlags & 1u) != 0)
        return 3;
    return (surfaceFlags & 2u) != 0 ? 2 : 0;
}

void BKRenderProxy::Render(SubMesh* subMesh, const matrix4& matrix, const MeshInstance* instance)
{
    // The cast also yields null for a null pointer or another kind of SubMesh; such parts are
    // skipped.
    const BasicMesh* mesh = dynamic_cast<const BasicMesh*>(subMesh);
    if (mesh == nullptr || instance == nullptr)
        return;
    vector3 low, high;
    vector3 centre(0, 0, 0);
    // A mesh without a bounding box is never culled, and its records keep a centre of zero.
    if (mesh->getBoundingBox(low, high)) {
        const matrix4 toClip = matrix * m_clip;
        vector4 corners[8];
        for (int i = 0; i < 8; ++i) {
            // The low three bits of i pick high or low per axis: i = 5 gives high.x, low.y,
            // high.z.
            const vector4 corner((i & 1) ? high.x : low.x, (i & 2) ? high.y : low.y, (i & 4) ? high.z : low.z, 1.0f);
            corners[i] = corner * toClip;
        }
        if (Outside(corners))
            return;
        centre = (low + high) * 0.5f;
    }
    // Row 3 holds the translation. Its squared length orders objects just as the true distance
    // would, without a square root: (3, 4, 0) gives 25.
    const vector3 origin = matrix.GetRow(3);
    const std::vector<MeshInstance::SurfaceInfo>& surfaces = instance->getSurfaces();
    for (uint32_t i = 0; i < mesh->getNumTriGroups(); ++i) {
        const BasicMesh::TriGroup& group = mesh->getTriGroup(i);
        // A group whose surface index does not fit this instance is left out rather than read
        // beyond the list.
        if (group.surfaceIndex < 0 || group.surfaceIndex >= static_cast<int>(surfaces.size()))
            continue;
        const MeshInstance::SurfaceInfo& surface = surfaces[static_cast<size_t>(group.surfaceIndex)];
        // Records come back from earlier passes with their old contents, so every field has to be
        // assigned here; a field added to the struct needs a line here too.
        BKRenderInstance* record = getMRI();
        record->matrix = matrix;
        record->centre = centre;
        record->distance = dot(origin, origin);
        record->surface = surface.instance;
        record->sortKey = surface.sortKey;
        record->blend = BlendKind(surface.surfaceFlags);
        record->pass = 0;
        // This points into the mesh, which must therefore stay loaded and unchanged until Display
        // has run.
        record->group = &group;
        if (record->blend == 0)
            pushSurf(record);
        else
            pushDepth(record);
    }
}

BKRenderInstance* BKRenderProxy::getMRI()
{
    // The pool grows from 0 to 16, then to 36 (16 + 4 + 16), then to 61. Each record is its own
    // allocation, so pointers already in the lists stay valid when the vector moves.
    if (m_used >= m_pool.size()) {
        const size_t grow = m_pool.size() / 4 + 16;
        for (size_t i = 0; i < grow; ++i)
            m_pool.push_back(std::make_unique<BKRenderInstance>());
    }
    return m_pool[m_used++].get();
}

void BKRenderProxy::pushSurf(BKRenderInstance* record)
{
    // Clearing a list keeps its capacity, so reallocation stops once the list has reached its
    // largest size.
    if (m_opaque.size() == m_opaque.capacity())
        m_opaque.reserve(m_opaque.capacity() + m_opaque.capacity() / 4 + 16);
    m_opaque.push_back(record);
}

void BKRenderProxy::pushDepth(BKRenderInstance* record)
{
    if (m_translucent.size() == m_translucent.capacity())
        m_translucent.reserve(m_translucent.capacity() + m_translucent.capacity() / 4 + 16);
    m_translucent.push_back(record);
}

void BKRenderProxy::sortLists()
{
    VRK::StdLib::Sort::sort(m_opaque.begin(), m_opaque.end(), BK_SurfSort);
    VRK::StdLib::Sort::sort(m_translucent.begin(), m_translucent.end(), BK_DepthSort);
}

void BKRenderProxy::Display()
{
    sortLists();
    // Opaque records go first so that translucent ones blend over them.
    for (const std::vector<BKRenderInstance*>* list : {&m_opaque, &m_translucent}) {
        for (BKRenderInstance* record : *list) {
            if (!GFX_surfInstanceBind(record->surface))
                continue;
            GFX_matrixSetType(MATRIX_ModelView);
            GFX_matrixSet(record->matrix);
            // The walk starts from 0 and ends at the first result that is not positive. A group is
            // drawn once per layer, so m_draws counts layer draws rather than records, and
            // startProxy does not reset it.
            for (int layer = GFX_surfInstanceNextLayer(0, record->pass); layer > 0;
                 layer = GFX_surfInstanceNextLayer(layer, record->pass)) {
                record->group->render(0.0f);
                ++m_draws;
            }
        }
    }
}

// ---- The sky ------------------------------------------------------------------------------------

void Background::setupLights(const matrix4& world)
{
    Data& d = data();
    LensFlareManager* flares = LensFlareManager::Instance();
    // Returns false and leaves out untouched when the hierarchy, name, joint or animated stack is
    // absent. The joint transforms must already be up to date, which render sees to before calling
    // setupLights.
    auto jointPosition = [&](const char* name, vector3& out) {
        if (d.hierarchy == nullptr || d.animHierarchy == nullptr || name == nullptr || name[0] == '\0')
            return false;
        const HierarchyJoint* joint = d.hierarchy->getJoint(name);
        const JointAnimStack* stack = joint != nullptr ? d.animHierarchy->findStackByStatic(joint) : nullptr;
        if (stack == nullptr)
            return false;
        out = stack->getPosition() * world;
        return true;
    };
    if (flares != nullptr) {
        for (int i = 0; i < d.flareCount; ++i) {
            vector3 position;
            // A flare with no matching joint keeps the position it had.
            if (jointPosition(flares->ObjectGetFollow(d.flareIds[i]), position))
                flares->ObjectSetPosition(d.flareIds[i], position);
        }
    }
    vector3 sun;
    if (!d.sunFollow.empty() && jointPosition(d.sunFollow.c_str(), sun)) {
        // The sun keeps its direction but is placed at distance 10: (0, 3, 4) has length 5 and
        // becomes (0, 6, 8). A zero vector has no direction, so the former position stays.
        const float length = std::sqrt(dot(sun, sun));
        if (length > 0.0f)
            d.sunPosition = sun * (10.0f / length);
    }
    LightHandle handles[3];
    const Light* lights[3] = {nullptr, nullptr, nullptr};
    if (LightManager* manager = LightManager::i()) {
        const uint32_t n = manager->getLights(LightManager::Slot_Second | LightManager::Slot_Third |
                                                  LightManager::Slot_First,
                                              handles, 3, vector3(0, 0, 0), 0.0f, nullptr);
        // Entries not filled here stay null and fall back below to black and the direction (0, 0,
        // 1).
        for (uint32_t i = 0; i < n && i < 3; ++i)
            lights[i] = handles[i].getLightPtr();
    }
    // The light's position is read as a direction from the origin; a light exactly at the origin
    // gets the default, which avoids dividing by zero.
    auto direction = [](const Light* light) {
        if (light == nullptr)
            return vector3(0, 0, 1);
        const vector3 p = light->position;
        const float length = std::sqrt(dot(p, p));
        return length > 0.0f ? p * (1.0f / length) : vector3(0, 0, 1);
    };
    const vector4 black(0, 0, 0, 1);
    lightCoreWS[0] = lights[2] != nullptr ? lights[2]->ambient : black;
    // The first light fills entries 1 to 3 and the second 4 to 6. The third light contributes only
    // the ambient in entry 0.
    for (int l = 0; l < 2; ++l) {
        const vector3 dir = direction(lights[l]);
        lightCoreWS[1 + 3 * l] = vector4(dir.x, dir.y, dir.z, 0.0f);
        lightCoreWS[2 + 3 * l] = lights[l] != nullptr ? lights[l]->diffuse : black;
        lightCoreWS[3 + 3 * l] = lights[l] != nullptr ? lights[l]->specular : black;
        const matrixType previous = GFX_matrixSetType(l == 0 ? MATRIX_KeyLight : MATRIX_AltLight);
        GFX_matrixSet(LightMatrix(dir));
        GFX_matrixSetType(previous);
    }
    GFX_globalSetData(LightCoreSet(), false);
}

void Background::render()
{
    BackgroundDebug& debug = backgroundDebug();
    // Steps to the next sky in the debug list, wrapping at its end: with three entries the index
    // runs 0, 1, 2, 0.
    if (debug.timer > 0.0f && debug.delay < 0.0f && !debug.list.empty()) {
        debug.delay = debug.timer;
        debug.index = debug.index + 1 >= static_cast<int>(debug.list.size()) ? 0 : debug.index + 1;
        // The outgoing sky's lights and flares go before load brings in the next one, and the
        // count is zeroed so that the deleted ids are not used again.
        if (LightManager* lights = LightManager::i())
            lights->removeLITEs();
        if (LensFlareManager* flares = LensFlareManager::Instance())
            for (int i = 0; i < data().flareCount; ++i)
                flares->ObjectDelete(data().flareIds[i]);
        data().flareCount = 0;
        load(debug.list[static_cast<size_t>(debug.index)].c_str());
    }
    Data& d = data();
    if (d.clearDepth)
        GFX_displayClearTargets(2);
    if (d.cubeMap != nullptr)
        GFX_texHandleBind(d.cubeMap->getHandle(), 6);
    if (d.sharpCubeMap != nullptr)
        GFX_texHandleBind(d.sharpCubeMap->getHandle(), 7);
    GFX_globalSetData(&d.shaderValueSet, false);
    const bool hierarchy = d.mesh != nullptr && d.animHierarchy != nullptr;
    // This has to precede setupLights and both hierarchy passes, which use the joint transforms.
    if (hierarchy)
        d.animHierarchy->updateJointTxfm(false);
    // Only the three rotation rows are replaced, so the sky turns about the origin without being
    // moved.
    matrix4 world = matrix4::ident;
    const matrix3 rotation = SkyRotation();
    for (int r = 0; r < 3; ++r)
        world.PutVector3InRow(r, rotation.GetRow(r));
    setupLights(world);

    // The loop overwrites Projection and Camera for each subview, so both are pushed here and
    // popped after it. ModelView is not saved and keeps the last value set.
    const matrixType previous = GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPush();
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPush();
    const int views = GFX_subviewsApplyMask(SUBVIEW_Scene);
    for (int i = 0; i < views && i < Camera::kMaxSubviews; ++i) {
        GFX_subviewsSetCurrent(i, false);
        const CameraInfo& view = Camera::m_subviewInfos[i];
        auto load = [](matrixType type, const matrix4& m) {
            GFX_matrixSetType(type);
            GFX_matrixSet(m);
        };
        load(MATRIX_Projection, view.backProjection);
        load(MATRIX_Camera, view.backView);
        load(MATRIX_ModelView, matrix4::ident);
        if (d.drawPre && hierarchy) {
            // startProxy must follow the matrix loads above, since it takes its clip matrix from
            // them. The hierarchy walk then fills the lists and Display draws them.
            BK_Proxy.startProxy(&d.preFilters);
            d.animHierarchy->render(world, BK_Proxy, d.meshInstance, 0, 5);
            BK_Proxy.Display();
        }
        // Display leaves ModelView at its last record's matrix, so it is loaded afresh for the
        // spheres and stars.
        load(MATRIX_ModelView, view.backView);
        if (d.drawSphere && !d.backgroundMeshes.empty() && GFX_surfInstanceBind(d.skySurface)) {
            for (int layer = GFX_surfInstanceNextLayer(0, 0); layer > 0; layer = GFX_surfInstanceNextLayer(layer, 0))
                for (const std::shared_ptr<BasicMesh>& mesh : d.backgroundMeshes)
                    if (mesh->visible)
                        mesh->renderSimple();
        }
        if (d.drawStars)
            for (const std::shared_ptr<StarList>& stars : d.starLists)
                stars->draw(std::sqrt(d.fovScale));
        if (d.drawPost && hierarchy) {
            load(MATRIX_ModelView, matrix4::ident);
            matrix4 offset = matrix4::ident;
            offset.PutVector3InRow(3, d.postOffset);
            // Vectors are rows, so the offset applies before the view. startProxy reads this
            // shifted camera, which keeps culling in step with what is drawn.
            load(MATRIX_Camera, offset * view.backView);
            BK_Proxy.startProxy(&d.postFilters);
            d.animHierarchy->render(world, BK_Proxy, d.meshInstance, 0, 5);
            BK_Proxy.Display();
        }
    }
    GFX_matrixSetType(MATRIX_Projection);
    GFX_matrixPop();
    GFX_matrixSetType(MATRIX_Camera);
    GFX_matrixPop();
    GFX_matrixSetType(previous);
    // Depth left by the sky would otherwise hide what is drawn after it.
    GFX_displayClearTargets(2);

    // The second condition also keeps the division in EyeTestColour away from zero. The clear
    // replaces the sky just drawn, and the clear colour then goes back to black.
    if (debug.colors >= 0.0f && debug.colorPref > 0.0f) {
        static const vector4 colours[3] = {vector4(1, 1, 0, 1), vector4(0, 1, 1, 1), vector4(1, 0, 1, 1)};
        GFX_displaySetClearColor(colours[EyeTestColour(debug.colors, debug.colorPref)]);
        GFX_displayClearTargets(1);
        GFX_displaySetClearColor(vector4(0, 0, 0, 1));
    }
}

int EyeTestColour(float colors, float pref)
{
    // With colors 2.5 and pref 1 the sum is 5.5, cut to 5, and 5 % 3 gives 2. The added 3 keeps
    // the index from going negative for quotients above -3.
    return static_cast<int>(colors / pref + 3.0f) % 3;
}
