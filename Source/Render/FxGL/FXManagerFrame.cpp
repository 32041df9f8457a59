// The effects' frame: the worker thread advances the objects (Update), culls and fades them and
// builds the render list (Display_Pre) and exposes the beams' lights (ExposeBeams); the game thread
// then applies the transforms it deferred meanwhile and draws the list in every sub-view
// (Display_Post).
#include <algorithm>
#include <cmath>

#include "Source/Camera/Camera.h"
#include "Source/Render/FxGL/FXGL.h"
#include "Source/Render/FxGL/FXManager.h"
#include "Source/Render/FxGL/FXManagerData.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxNamedData.h"
#include "VRK3/Public/Emu/MSVC/Override/algorithm"

// The render list ties the stages together: Display_Pre fills it from the table, ExposeBeams reads
// it and Display_Post draws and empties it, so they must run in that order. Culling uses the
// spheres that the update step stored in the table, and the in-view flag set here decides in turn
// which effects the next step advances at once. These three statics hold the current view: the
// primary camera's after Display_Pre, then each sub-view's in turn while Display_Post draws.
matrix4 FXGL::m_view = matrix4::ident;
vector3 FXGL::m_position = vector3(0.0f, 0.0f, 0.0f);
vector3 FXGL::m_forward = vector3(0.0f, 0.0f, -1.0f);

namespace {

constexpr float kFrameStep = 0.1f;
// A remainder this close above a step is the step (float subtraction leaves crumbs).
constexpr float kStepSlack = 1e-5f;
constexpr float kPi = 3.14159265358979f;

using Cache = FXManager::FXCache;

}  // namespace

// Update -------------------------------------------------------------------------------------------------

void FXManager::Update(int, float dt)
{
    if (dt < 0.0f)
        return;
    // Time above the cap is dropped, not carried over: with the default cap of 1, a dt of 3
    // advances the effects by 1.
    dt = std::min(dt, m->largestStep);
    UpdateBudgets();
    // A dt of 0.25 runs as 0.1, 0.1 and a last 0.05.
    while (dt > kFrameStep + kStepSlack) {
        UpdateStep(kFrameStep);
        dt -= kFrameStep;
    }
    // Runs even for a dt of 0, so forced updates and the removal of finished effects still happen.
    UpdateStep(dt);
}

// Display_Pre ----------------------------------------------------------------------------------------------

namespace {

// The fade of an object by its projected size; 0 culls it.
float ScreenFade(const Cache& entry)
{
    const CameraInfo& primary = Camera::m_primaryCam;
    if ((entry.flags & Cache::kScreenFade) == 0)
        return 1.0f;
    const int nearest = Camera::calcNearView(entry.cullingCentre);
    const CameraInfo& view = nearest >= 0 ? Camera::m_subviewInfos[nearest] : primary;
    const float depth = dot(entry.cullingCentre, view.direction) - view.view.m[14];
    // A centre nearer than the near plane, or behind the camera, takes the near plane's factor, so
    // a zero or negative depth never reaches the division.
    const float w = depth >= primary.nearClip ? 1.0f / depth : primary.invNearClip;
    const float s = w * entry.cullingRadius * primary.invTanHalfFOV;
    // Radius 1 at depth 200 with invTanHalfFOV 1 gives s = 0.005, an area of about 0.0000785 and a
    // fade of about 0.71; at depth 400 the area is about 0.0000196 and the effect is culled.
    const float area = kPi * s * s;
    return FXPrivate::SizeFadeOfArea(area);
}

bool RenderBefore(const FXManager::FXRender& a, const FXManager::FXRender& b)
{
    const int orderA = a.type->GetSortOrder();
    const int orderB = b.type->GetSortOrder();
    if (orderA != orderB)
        return orderA < orderB;
    // Grouping by type lets Display_Post bracket a whole run once. std::less gives unrelated
    // pointers a consistent order, which a plain < does not promise.
    if (a.type != b.type)
        return std::less<const FXManager::Type*>()(a.type, b.type);
    return a.sortKey < b.sortKey;
}

}  // namespace

void FXManager::Display_Pre(int)
{
    const CameraInfo& primary = Camera::m_primaryCam;
    FXGL::m_view = primary.view;
    FXGL::m_position = primary.eye;
    FXGL::m_forward = primary.direction;
    const int n = std::min<int>(primary.ordinal, Camera::kMaxSubviews);
    m->renderList.clear();
    for (Cache& entry : m->table) {
        if ((entry.flags & Cache::kFinished) != 0)
            continue;
        // One bit per sub-view whose frustum holds the sphere: sub-views 0 and 2 give 5.
        uint32_t mask = 0;
        for (int i = 0; i < n; ++i)
            if (Camera::m_subviewInfos[i].frustum.isSphereInside(entry.cullingCentre, entry.cullingRadius))
                mask |= 1u << i;
        // Cleared before the skips below, so an effect that has left the view does not keep last
        // frame's bits.
        entry.flags &= ~(Cache::kSubviewBits | Cache::kInView);
        // Undrawn effects still get their view bits, because UpdateStep reads kInView, but they
        // add no render record.
        if ((entry.flags & Cache::kNeverDrawn) != 0) {
            entry.flags |= (mask << Cache::kSubviewShift) & Cache::kSubviewBits;
            if (mask != 0)
                entry.flags |= Cache::kInView;
            continue;
        }
        const bool shownInMode = !m->farMode || (entry.flags & Cache::kFarMode) != 0;
        if ((entry.flags & Cache::kVisible) == 0 || !shownInMode || n < 1 || mask == 0)
            continue;
        // Set before the fade is known: an effect too small to draw still counts as in view and
        // keeps its full update rate.
        entry.flags |= ((mask << Cache::kSubviewShift) & Cache::kSubviewBits) | Cache::kInView;
        // A zero radius is culled here even without kScreenFade, for which ScreenFade would return
        // 1.
        const float fade = entry.cullingRadius == 0.0f ? 0.0f : ScreenFade(entry);
        if (fade > 0.0f)
            m->renderList.push_back(FXRender{entry.handle, nullptr, 0.0f, fade});
    }
    if (m->renderList.empty())
        return;
    // Types with a sort order first, then the rest; each part by (order, type, key).
    std::vector<FXRender>& second = m->sortScratch;
    second.clear();
    size_t first = 0;
    // Compacts in place: first never passes the record being read, so nothing unread is
    // overwritten. Sort orders 0, 3, 0, 1 leave 3, 1 here and move both zeros to the scratch list.
    for (FXRender& record : m->renderList) {
        const Object* object = Live(record.handle);
        record.type = object->type;
        record.sortKey = FXMemory::HeaderOf(record.handle)->sortKey;
        if (record.type->GetSortOrder() != 0)
            m->renderList[first++] = record;
        else
            second.push_back(record);
    }
    m->renderList.resize(first);
    VRK::StdLib::Sort::sort(m->renderList.begin(), m->renderList.end(), RenderBefore);
    VRK::StdLib::Sort::sort(second.begin(), second.end(), RenderBefore);
    // Appended after sorting, since one sort over the whole list would put order 0 ahead of the
    // positive orders.
    m->renderList.insert(m->renderList.end(), second.begin(), second.end());
}

// ExposeBeams --------------------------------------------------------------------------------------------

namespace {

// Two beam records light the same place when these elements are equal (NaN never is).
bool SameBeam(const float* a, const float* b)
{
    // Element 15 is left out because ExposeBeams uses it to choose between duplicates.
    static const int kElements[] = {0, 1, 2, 3, 12, 14, 13};
    for (const int i : kElements)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

}  // namespace

// The caller provides room for 4 * max vectors; the result counts beams, each four vectors long.
int FXManager::ExposeBeams(vector4* out, int max)
{
    int count = 0;
    if (out == nullptr || max <= 0)
        return 0;
    for (const FXRender& record : m->renderList) {
        if (record.type == nullptr || record.type->GetStyle() != STYLE_Beam)
            continue;
        const Object* object = Live(record.handle);
        // Written straight into the next free slot; a refused or duplicate beam leaves count
        // alone, so the next one overwrites it.
        vector4* slot = out + 4 * count;
        if (object == nullptr || !object->ExposeBeam(slot))
            continue;
        const float* fresh = &slot->x;
        bool duplicate = false;
        for (int i = 0; i < count; ++i) {
            float* earlier = &out[4 * i].x;
            if (!SameBeam(earlier, fresh))
                continue;
            duplicate = true;
            // The larger element 15 wins in the earlier slot: 0.4 followed by 0.9 keeps the 0.9
            // record, and a tie keeps the first.
            if (earlier[15] < fresh[15])
                std::copy(fresh, fresh + 16, earlier);
            // Stored beams all differ from one another, so no second match can follow.
            break;
        }
        if (duplicate)
            continue;
        if (++count >= max)
            break;
    }
    return count;
}

// Display_Post ----------------------------------------------------------------------------------------------

void FXManager::Display_Post()
{
    DeferUpdate();
    static const unsigned cameraInfoId = GFX_identGenStr("cameraInfo", false);
    static const unsigned subviewInfoId = GFX_identGenStr("subviewInfo", false);
    GFX_sceneMatricesPush();
    const int n = std::min(GFX_subviewsApplyMask(SUBVIEW_Scene), static_cast<int>(Camera::kMaxSubviews));
    if (n > 0)
        GFX_subviewsSetCurrent(0, false);
    for (int i = 0; i < n; ++i) {
        GFX_subviewsSetCurrent(i, false);
        Camera::m_subviewCur = i;
        const CameraInfo& view = Camera::m_subviewInfos[i];
        FXGL::m_position = view.eye;
        FXGL::m_forward = view.direction;
        FXGL::m_view = view.view;
        GFX_sceneMatricesLoad(view.projection, view.view);
        const float camera[4] = {view.eye.x, view.eye.y, view.eye.z, static_cast<float>(Camera::m_primaryCam.facet)};
        GFX_globalSetDataSingle(cameraInfoId, DT_Float, camera, 16);
        const float viewport[4] = {static_cast<float>(view.pixelRect.x), static_cast<float>(view.pixelRect.y),
                                   static_cast<float>(view.pixelRect.width), static_cast<float>(view.pixelRect.height)};
        GFX_globalSetDataSingle(subviewInfoId, DT_Float, viewport, 16);
        // The same index and shift as in Display_Pre, so each sub-view draws just the effects
        // culled into it.
        const uint32_t bit = 1u << (i + Cache::kSubviewShift);
        // Reset per sub-view, so every type begins again after the matrices and globals change.
        const Type* running = nullptr;
        for (const FXRender& record : m->renderList) {
            if (record.type == nullptr)
                continue;
            const Cache* entry = Entry(record.handle);
            if (entry == nullptr || (entry->flags & bit) == 0)
                continue;
            if (record.type != running) {
                if (running != nullptr)
                    running->RenderEnd();
                running = record.type;
                running->RenderBegin();
            }
            Live(record.handle)->Display(record.fade);
        }
        // Closes the last run; a sub-view that drew nothing has none open.
        if (running != nullptr)
            running->RenderEnd();
    }
    Camera::m_subviewCur = -1;
    GFX_sceneMatricesPop();
    // Another call before the next Display_Pre finds nothing to draw.
    m->renderList.clear();
}
