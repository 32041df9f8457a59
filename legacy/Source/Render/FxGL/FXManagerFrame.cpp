// The effects' frame on the game thread: Update advances the objects in steps of at most 0.1 s,
// those out of sight lazily (a second at a time, a few per call); Display culls them against the
// camera's frustum, fades the small ones out, orders the rest by sort order and type and draws
// them in one pass, with each type's state set once per run of its objects.
#include <algorithm>
#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Mathlib/Frustum.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"
#include "Source/Render/FxGL/FXShader.h"
#include "Source/Render/GL/rglTable.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

rndTable* FXGL::m_gl = nullptr;
matrix4 FXGL::m_view = matrix4::ident;
vector3 FXGL::m_position = vector3(0.0f, 0.0f, 0.0f);
vector3 FXGL::m_forward = vector3(0.0f, 0.0f, -1.0f);
matrix4 FXGL::m_projectionMatrix = matrix4::ident;
matrix4 FXGL::m_alternateProjectionMatrix = matrix4::ident;

namespace {

constexpr float kFrameStep = 0.1f;
// A remainder this close above a step is the step (float subtraction leaves crumbs).
constexpr float kStepSlack = 1e-5f;

constexpr BooleanCap kCapLighting = 4;
constexpr BooleanCap kCapSmooth = 5;
constexpr BooleanCap kCapBlend = 6;
constexpr BooleanCap kCapTexture0 = 8;
constexpr BooleanCap kCapFog = 23;

using Cache = FXManager::FXCache;

void Raise(uint32_t& value, uint32_t& highest, size_t now)
{
    value = static_cast<uint32_t>(now);
    highest = std::max(highest, value);
}

}  // namespace

// Update ----------------------------------------------------------------------------------------------

void FXManager::Update(int, float dt)
{
    if (dt < 0.0f)
        return;
    dt = std::min(dt, m->largestStep);
    while (dt > kFrameStep + kStepSlack) {
        UpdateStep(kFrameStep);
        dt -= kFrameStep;
    }
    UpdateStep(dt);
    Raise(m_stats.updated, m_stats.updatedMax, m->stepUpdated);
    Raise(m_stats.destroyed, m_stats.destroyedMax, m->stepDestroyed);
}

// Display ---------------------------------------------------------------------------------------------

namespace {

// The fade of a size-faded effect by the share of the view its sphere covers.
float SizeFade(const Camera* camera, const Cache& entry)
{
    if (entry.cullingRadius == 0.0f)
        return 0.0f;
    if ((entry.flags & Cache::kScreenFade) == 0)
        return 1.0f;
    const float area = cameraCalculateArea(camera, entry.cullingCentre, entry.cullingRadius);
    return FXPrivate::SizeFadeOfArea(area);
}

// Types with a sort order by that order; otherwise one type's records together (by name, which
// the type map keeps unique, so the order never depends on where a type lies in memory); within a
// type the smaller sort key first.
bool RenderBefore(const FXManager::FXRender& a, const FXManager::FXRender& b)
{
    const int orderA = a.type->GetSortOrder();
    const int orderB = b.type->GetSortOrder();
    if (orderA != 0 && orderB != 0 && orderA != orderB)
        return orderA < orderB;
    if (a.type != b.type)
        return a.type->GetName() < b.type->GetName();
    return a.sortKey < b.sortKey;
}

void RenderSortTypes(std::vector<FXManager::FXRender>& list)
{
    static std::vector<FXManager::FXRender> sortOrderRenderList;
    static std::vector<FXManager::FXRender> nonSortOrderRenderList;
    sortOrderRenderList.clear();
    nonSortOrderRenderList.clear();
    for (const FXManager::FXRender& record : list)
        (record.type->GetSortOrder() != 0 ? sortOrderRenderList : nonSortOrderRenderList).push_back(record);
    VRK::StdLib::Sort::sort(sortOrderRenderList.begin(), sortOrderRenderList.end(), RenderBefore);
    VRK::StdLib::Sort::sort(nonSortOrderRenderList.begin(), nonSortOrderRenderList.end(), RenderBefore);
    list.assign(sortOrderRenderList.begin(), sortOrderRenderList.end());
    list.insert(list.end(), nonSortOrderRenderList.begin(), nonSortOrderRenderList.end());
}

}  // namespace

void FXManager::Display(int, const Frustum& frustum, const Camera* camera)
{
    rndTable* table = FXGL::m_gl;
    if (camera != nullptr) {
        FXGL::m_view = camera->getViewMatrix();
        FXGL::m_position = camera->getPosition();
        camera->getNormalVector(FXGL::m_forward);
        Camera alternate(*camera);
        alternate.setVerticalFOV(m->alternateFOV);
        alternate.update();
        FXGL::m_alternateProjectionMatrix = alternate.getProjectionMatrix();
    }
    if (table != nullptr) {
        table->setMatrixMode(projectionMatrix);
        table->getMatrix(FXGL::m_projectionMatrix);
        table->setMatrixMode(modelviewMatrix);
    }

    m->renderList.clear();
    m_stats.distCull = 0;
    for (Cache& entry : m->table) {
        if ((entry.flags & Cache::kFinished) != 0)
            continue;
        const bool inside = frustum.isSphereInside(entry.cullingCentre, entry.cullingRadius);
        if ((entry.flags & Cache::kNeverDrawn) != 0) {
            if (inside)
                entry.flags |= Cache::kInView;
            else
                entry.flags &= ~Cache::kInView;
            continue;
        }
        entry.flags &= ~Cache::kInView;
        if ((entry.flags & Cache::kVisible) == 0)
            continue;
        if (m->farMode && (entry.flags & Cache::kFarMode) == 0)
            continue;
        if (!inside)
            continue;
        entry.flags |= Cache::kInView;
        const float fade = SizeFade(camera, entry);
        if (fade > 0.0f)
            m->renderList.push_back(FXRender{entry.handle, nullptr, 0.0f, fade});
        else
            ++m_stats.distCull;
    }

    FXShader::resetStats();
    m_stats.shaderApply = 0;
    Raise(m_stats.rendered, m_stats.renderedMax, m->renderList.size());
    if (m->renderList.empty())
        return;

    for (FXRender& record : m->renderList) {
        record.type = Live(record.handle)->type;
        record.sortKey = FXMemory::HeaderOf(record.handle)->sortKey;
    }
    RenderSortTypes(m->renderList);

    bool fog = false;
    vector4 colour(1.0f, 1.0f, 1.0f, 1.0f);
    bool blend = false, texture = false, lighting = false, smooth = false;
    if (table != nullptr) {
        fog = table->getCap(kCapFog);
        if (fog)
            table->setCap(kCapFog, false);
        colour = table->getVertexColour();
        blend = table->getCap(kCapBlend);
        texture = table->getCap(kCapTexture0);
        lighting = table->getCap(kCapLighting);
        smooth = table->getCap(kCapSmooth);
        table->setCap(kCapLighting, false);
        table->setCap(kCapSmooth, true);
    }

    const Type* running = nullptr;
    for (const FXRender& record : m->renderList) {
        Object* object = Live(record.handle);
        if (record.type == nullptr || object == nullptr)
            continue;
        if (record.type != running) {
            if (running != nullptr)
                running->RenderEnd();
            running = record.type;
            running->RenderBegin();
        }
        object->Display(record.fade);
    }
    if (running != nullptr)
        running->RenderEnd();

    m->renderList.clear();
    m_stats.shaderApply = FXShader::getNumApplies();
    if (table != nullptr) {
        if (fog)
            table->setCap(kCapFog, true);
        table->setVertexColour(colour);
        table->setCap(kCapBlend, blend);
        table->setCap(kCapTexture0, texture);
        table->setCap(kCapLighting, lighting);
        table->setCap(kCapSmooth, smooth);
    }
}

// Statistics ------------------------------------------------------------------------------------------

void FXManager::StatsGet(Stats& out) const
{
    Raise(m_stats.types, m_stats.typesMax, m->types.size());
    m_stats.live = m->live;
    m_stats.liveMax = m->highestLive;
    out = m_stats;
}

float FXManager::GetFadePointDistance() const { return m->fadePointDistance; }
