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
#include "Source/Render/Objects/TextureRegistry.h"
#include "src/Shared/Cross/LuaConfig/LuaConfig.h"

NavLightManager* NavLightManager::s_instance = nullptr;
uint32_t NavLightManager::s_updateCalls = 0;
float NavLightManager::s_lastUpdateStep = 0.0f;

NavLightManager::NavLightManager()
    : m_config(std::make_unique<LuaConfig>("")), m_styles(std::make_unique<NavLightStyleManager>(m_config.get()))
{
    scriptLoad();
    if (!m_settings.lightTextureName.empty())
        m_settings.lightTexture = TextureRegistry::find(m_settings.lightTextureName, true, true, false, "def");
    m_vertices.assign(static_cast<size_t>(kMaxVertices) * kVertexFloats, 0.0f);
    m_indices.assign(kMaxIndices, 0);
    m_surfInstance = GFX_surfInstanceCreate(GFX_surfLoad("fx_navlights", false));
}

NavLightManager::~NavLightManager()
{
    m_pointLightList.clear();
    if (m_settings.lightTexture != nullptr)
        m_settings.lightTexture->release();
    if (m_surfInstance.isValid())
        GFX_surfInstanceDestroy(&m_surfInstance);
}

void NavLightManager::scriptLoad()
{
    if (!m_config->LoadFile("data:scripts/navlights.lua"))
        return;
    std::string texture;
    if (m_config->GetString("lightTextureName", texture))
        m_settings.lightTextureName = "data:" + texture.substr(0, 255);
    m_config->GetFloat("lightPointSize", m_settings.lightPointSize);
    m_config->GetFloat("lightNormalSnapSize", m_settings.lightNormalSnapSize);
    m_config->GetFloat("lightUFOSnapSize", m_settings.lightUFOSnapSize);
}

bool NavLightManager::navLightStartup()
{
    i();
    return s_instance != nullptr;
}

bool NavLightManager::navLightShutdown()
{
    release();
    return true;
}

NavLightManager* NavLightManager::i()
{
    if (s_instance == nullptr)
        s_instance = new NavLightManager;
    return s_instance;
}

void NavLightManager::release()
{
    delete s_instance;
    s_instance = nullptr;
}

bool NavLightManager::enable(bool on)
{
    const bool previous = m_settings.enabled;
    m_settings.enabled = on;
    return previous;
}

void NavLightManager::addEntWithMesh(EntWithMesh* ent) { m_pointLightList.push_back(ent); }

void NavLightManager::updateNavLights(float dt)
{
    ++s_updateCalls;
    s_lastUpdateStep = dt;
    if (s_instance == nullptr)
        return;
    const Selection& list = s_instance->m_pointLightList;
    for (uint32_t k = 0; k < list.size(); ++k)
        if (EntWithMesh* ent = list[k] != nullptr ? list[k]->getEntMeshPtr() : nullptr)
            if (NavLights* lights = ent->getNavLights())
                lights->update(dt, false);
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
        GFX_matrixSetType(MATRIX_ModelView);
        GFX_matrixSetIdentity();
        if (!GFX_surfInstanceBind(m_surfInstance))
            continue;
        GFX_texHandleBind(m_settings.lightTexture->getHandle(), 0);
        for (int layer = GFX_surfInstanceNextLayer(0, 0); layer != -1; layer = GFX_surfInstanceNextLayer(layer, 0)) {
            batchListed(camera, list, frame);
            flushBatch();
        }
    }
    Camera::m_subviewCur = -1;
    GFX_subviewsApplyMask(previousMask);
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
    const matrix4 mv = m * view;
    const float boost = lights->getOwner()->getCurrentDscl() + 1.0f;
    const auto& stacks = lights->getStacks();
    for (size_t i = 0; i < type->m_lights.size() && i < stacks.size(); ++i) {
        const NavLightStatic::NavLight& light = type->m_lights[i];
        vector3 p;
        if (!light.visible || stacks[i] == nullptr || light.style == nullptr ||
            !lights->getOwner()->getInterpolatedJointPosition(stacks[i], p, false))
            continue;
        const float a = lights->getLightStatus(light.style, light.phase, light.frequency) * alpha;
        if (a == 0.0f)
            continue;
        const vector4 centre = vector4(p.x, p.y, p.z, 1.0f) * mv;
        const float size = boost * light.size;
        batchLight(centre, vector4(light.colour.x, light.colour.y, light.colour.z, a), size);
        batchLight(centre, vector4(1.0f, 1.0f, 1.0f, a), size * 0.5f);
    }
}

void NavLightManager::batchLight(const vector4& centre, const vector4& colour, float size)
{
    if (m_vertexCount > kMaxVertices - 6)
        flushBatch();
    const float h = size * 0.5f;
    const float corners[4][4] = {{h, h, 0.0f, 0.0f}, {-h, h, 1.0f, 0.0f}, {-h, -h, 1.0f, 1.0f}, {h, -h, 0.0f, 1.0f}};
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
        if (w > 0 && h > 0)
            GFX_drawDynamicRaw(PRIM_Triangles, m_vertices.data(), m_vertexCount, m_indices.data(), m_indexCount,
                               kVertexLayout);
        ++m_batchDraws;
    }
    clearBatch();
}
