// The current batch: indexed triangles of the lights of every listed object, drawn through the
// rendering core once per sub-view and layer of the light surface.
#include "Source/Engine/NavLightManager.h"

#include <cstring>

#include "Source/Camera/Camera.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/EngineTrail.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/MeshRenderWorkspace.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/gameRender.h"
#include "Source/Render/GL/gfxDisplay.h"
#include "Source/Render/GL/gfxDraw.h"
#include "Source/Render/GL/gfxMatrix.h"
#include "Source/Render/GL/gfxSurfInstance.h"
#include "Source/Render/GL/gfxSurface.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Texture.h"

// Allocates both arrays at full size once, so batchLight can write by index without growing them;
// it has to run before the first sprite is batched.
void NavLightManager::makeBatch()
{
    m_vertices.assign(static_cast<size_t>(kMaxVertices) * kVertexFloats, 0.0f);
    m_indices.assign(kMaxIndices, 0);
    m_surfInstance = GFX_surfInstanceCreate(GFX_surfLoad("fx_navlights", false));
}

void NavLightManager::freeBatch()
{
    if (m_surfInstance.isValid())
        GFX_surfInstanceDestroy(&m_surfInstance);
}

void NavLightManager::drawAll(const Selection& list, float)
{
    if (s_instance != nullptr)
        s_instance->draw(list);
}

void NavLightManager::draw(const Selection& list)
{
    if (!m_settings.enabled || list.size() == 0 || m_settings.lightTexture == nullptr)
        return;
    // batchListed compares this counter with each object's last rendered frame, so an object not
    // drawn in the current frame gives no sprites.
    const uint32_t frame = gameRenderGetCounter();
    const matrixType previousType = GFX_matrixSetType(MATRIX_Projection);
    const matrixType stacks[3] = {MATRIX_Projection, MATRIX_Camera, MATRIX_ModelView};
    for (matrixType stack : stacks) {
        GFX_matrixSetType(stack);
        GFX_matrixPush();
    }
    const int previousMask = GFX_subviewsGetMask();
    const int subviews = GFX_subviewsApplyMask(2);
    GFX_subviewsSetCurrent(0, false);
    for (int view = 0; view < subviews; ++view) {
        matrix4 camera;
        engineFxUseSubview(view, &camera);
        // batchLight writes positions already in camera space, so the model-view matrix has to be
        // identity or the sprites would be transformed a second time.
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixSetIdentity();
        if (!GFX_surfInstanceBind(m_surfInstance))
            continue;
        GFX_texHandleBind(m_settings.lightTexture->getHandle(), 0);
        // flushBatch empties the batch, so the sprites are built again for each layer of the
        // surface. The layer has to be current before batching starts, because a full batch is
        // drawn from inside batchLight.
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            batchListed(camera, list, frame);
            flushBatch();
        }
    }
    Camera::m_subviewCur = -1;
    GFX_subviewsApplyMask(previousMask);
    // A pop acts on the current matrix type, so each stack is selected first; the caller's type is
    // put back last, since this loop changes it.
    for (int k = 2; k >= 0; --k) {
        GFX_matrixSetType(stacks[k]);
        GFX_matrixPop();
    }
    GFX_matrixSetType(previousType);
}

void NavLightManager::batchListed(const matrix4& camera, const Selection& list, uint32_t frame)
{
    for (uint32_t k = 0; k < list.size(); ++k) {
        EntWithMesh* ent = list[k] != nullptr ? list[k]->getEntMeshPtr() : nullptr;
        if (ent == nullptr || ent->getLastRenderedFrame() != frame)
            continue;
        // A ship that cannot show lights (a type without the ability, or one taken away) draws no
        // sprites; its point lights are the worker's and keep lighting.
        if (const Ship* ship = dynamic_cast<const Ship*>(ent); ship != nullptr && !ship->isCurrentlyAble(AB_Lights))
            continue;
        renderNavLights(camera, ent->getNavLights(), 0.0f, ent->getRenderWorkspace().alpha);
    }
}

void NavLightManager::renderNavLights(const matrix4& view, const NavLights* lights, float, float alpha)
{
    if (lights == nullptr || alpha <= 0.001f)
        return;
    const NavLightStatic* type = lights->getStatic();
    if (type == nullptr || type->m_lights.empty())
        return;
    matrix4 m;
    lights->getTransform(m);
    // Row vectors: a joint position goes through the object's transform first and then the
    // camera's, which puts the sprite's centre in camera space.
    const matrix4 mv = m * view;
    // Corner offsets are added after mv, so no scale in that matrix reaches them and the size is
    // enlarged here: a value of 0.5 draws a size of 2 as 3.
    const float boost = lights->getOwner()->getCurrentDscl() + 1.0f;
    const auto& stacks = lights->getStacks();
    for (size_t i = 0; i < type->m_lights.size() && i < stacks.size(); ++i) {
        const NavLightStatic::NavLight& light = type->m_lights[i];
        vector3 p;
        if (!light.visible || stacks[i] == nullptr || light.style == nullptr ||
            !lights->getOwner()->getInterpolatedJointPosition(stacks[i], p, false))
            continue;
        // Blink, light power and the object's own alpha multiply into the sprite's alpha; the dark
        // part of the cycle gives 0 and batches nothing.
        const float a = lights->getLightStatus(light.style, light.phase, light.frequency) * alpha;
        if (a == 0.0f)
            continue;
        const vector4 centre = vector4(p.x, p.y, p.z, 1.0f) * mv;
        const float size = boost * light.size;
        batchLight(centre, vector4(light.colour.x, light.colour.y, light.colour.z, a), size);
        // A white sprite of half the size follows the coloured one at the same centre: size 2
        // gives coloured corners at 1 and white ones at 0.5 from the centre on each axis.
        batchLight(centre, vector4(1.0f, 1.0f, 1.0f, a), size * 0.5f);
    }
}

void NavLightManager::batchLight(const vector4& centre, const vector4& colour, float size)
{
    // Vertices come in fours, so at 4088 one more quad still goes in and at 4092 the batch is
    // flushed. That makes at most 1023 quads and 6138 indices, inside kMaxIndices.
    if (m_vertexCount > kMaxVertices - 6)
        flushBatch();
    const float h = size * 0.5f;
    const float corners[4][4] = {{h, h, 0.0f, 0.0f}, {-h, h, 1.0f, 0.0f}, {-h, -h, 1.0f, 1.0f}, {h, -h, 0.0f, 1.0f}};
    // Indices count from the start of the batch: the second quad has base 4 and gives the
    // triangles 4, 5, 6 and 4, 6, 7.
    const uint16_t base = static_cast<uint16_t>(m_vertexCount);
    for (const auto& corner : corners) {
        float* v = &m_vertices[static_cast<size_t>(m_vertexCount) * kVertexFloats];
        const float values[kVertexFloats] = {centre.x + corner[0], centre.y + corner[1], centre.z, 1.0f,
                                             colour.x,              colour.y,              colour.z, colour.w,
                                             corner[2],             corner[3],             centre.x, centre.y,
                                             centre.z,              centre.w};
        std::memcpy(v, values, sizeof(values));
        ++m_vertexCount;
    }
    const uint16_t quad[6] = {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3)};
    std::memcpy(&m_indices[static_cast<size_t>(m_indexCount)], quad, sizeof(quad));
    m_indexCount += 6;
}

void NavLightManager::flushBatch()
{
    if (m_vertexCount > 0) {
        int w = 0, h = 0;
        GFX_displayGetDeviceDims(w, h);
        // A display with no area skips the draw, but the batch is still counted and then cleared,
        // so its sprites do not carry over into the next layer.
        if (w > 0 && h > 0)
            GFX_drawDynamicRaw(PRIM_Triangles, m_vertices.data(), m_vertexCount, m_indices.data(), m_indexCount,
                               kVertexLayout);
        ++m_batchDraws;
    }
    clearBatch();
}
