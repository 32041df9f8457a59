// The legacy lights' pass: quads of FatVertex in camera space drawn through the renderer's table in
// batches of up to 766 vertices, far lights handed to the dot batch, and the list of ships whose
// lights own point lights.
#include "Source/Engine/NavLightManager.h"

#include "Source/Camera/Camera.h"
#include "Source/Camera/CameraUtil.h"
#include "Source/Engine/AbilityType.h"
#include "Source/Engine/DotManager.h"
#include "Source/Engine/EntWithMesh.h"
#include "Source/Engine/Graphics/FogManager.h"
#include "Source/Engine/NavLightStyleManager.h"
#include "Source/Engine/NavLights.h"
#include "Source/Engine/Ship.h"
#include "Source/Engine/gameRender.h"
#include "Source/Engine/renderer.h"
#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/FatVertex.h"
#include "Source/Render/Objects/Mesh.h"
#include "Source/Render/Objects/Texture.h"

namespace {

// Position, colour and the first texture coordinates.
constexpr uint32_t kQuadMask = kVertexPosition | kVertexColour | kVertexUV0;
// Depth test, face culling, texture unit 0 and blending while the quads draw.
constexpr BooleanCap kQuadCaps[] = {1, 3, 8, 6, kCapListEnd};
// The pass: depth test, face culling, Gouraud shading, blending, point smoothing, texture unit 0.
constexpr BooleanCap kPassCaps[] = {1, 3, 5, 6, 40, 8, kCapListEnd};

}  // namespace

void NavLightManager::makeBatch()
{
    m_batch = new FatVertex[kBatchVertices];
    m_batchCount = 0;
}

void NavLightManager::freeBatch()
{
    delete[] m_batch;
    m_batch = nullptr;
    m_batchCount = 0;
}

void NavLightManager::removeEntWithMesh(EntWithMesh* ent) { m_pointLightList.remove(ent); }

void NavLightManager::drawAll(const Camera* camera, float dt, const Selection& list)
{
    rndTable* gl = Core::m_gl;
    if (!m_settings.enabled || list.empty() || m_settings.lightTexture == nullptr || gl == nullptr ||
        camera == nullptr)
        return;
    // Each mesh's last rendered frame is compared with this counter, so the ships must be drawn
    // before the pass; one left undrawn this frame shows no lights.
    const uint32_t frame = gameRenderGetCounter();
    CapChanges changed{};
    gl->ensureCaps(kPassCaps, &changed);
    gl->setDepthWrite(false);
    const float pointSize = gl->getPointSize();
    gl->setPointSize(m_settings.lightPointSize);
    const unsigned int srcBlend = gl->getSrcBlend();
    const unsigned int destBlend = gl->getDestBlend();
    // The colour times its alpha is added to what is already on screen. Alpha carries the
    // brightness, so a channel of 0.8 at brightness 0.5 adds 0.4.
    gl->setSrcBlend(srcalphaBlend);
    gl->setDestBlend(oneBlend);
    FogManager* fog = FogManager::i();
    const bool fogWasActive = fog != nullptr && fog->isActive();
    if (fog != nullptr) {
        fog->setFogActive(false);
        fog->applyFog(gl);
    }
    // The lights are batched in camera space.
    gl->setMatrixMode(modelviewMatrix);
    // renderNavLights applies the view matrix itself; left in the modelview as well, it would be
    // applied twice.
    gl->setIdentity();
    m_settings.lightTexture->bind();

    for (Ent* ent : list) {
        EntWithMesh* mesh = ent != nullptr ? ent->getEntMeshPtr() : nullptr;
        if (mesh == nullptr || mesh->getLastRenderedFrame() != frame)
            continue;
        // Objects that are not ships show their lights whenever they were drawn.
        if (const Ship* ship = dynamic_cast<const Ship*>(mesh); ship != nullptr && !ship->isCurrentlyAble(AB_Lights))
            continue;
        renderNavLights(camera, mesh->getNavLights(), dt);
    }
    // The last quads and points must go out here, while the blend, the texture and the identity
    // matrix still hold; the lines below take those settings away.
    flushBatch();
    if (DotManager* dots = DotManager::i())
        dots->flushPointBatch();

    gl->setMatrixMode(modelviewMatrix);
    gl->setIdentity();
    gl->multMatrix(camera->getViewMatrix());
    if (fog != nullptr) {
        fog->setFogActive(fogWasActive);
        fog->applyFog(gl);
    }
    gl->setPointSize(pointSize);
    gl->setSrcBlend(srcBlend);
    gl->setDestBlend(destBlend);
    gl->setDepthWrite(true);
    gl->restoreCaps(&changed);
}

void NavLightManager::renderNavLights(const Camera* camera, const NavLights* lights, float)
{
    if (camera == nullptr || lights == nullptr)
        return;
    const NavLightStatic* type = lights->getStatic();
    if (type == nullptr || type->m_lights.empty())
        return;
    matrix4 m;
    lights->getTransform(m);
    // Vectors are rows, so the left matrix acts first: a joint goes from model space through the
    // owner's transform and then into camera space.
    const matrix4 toCamera = m * camera->getViewMatrix();
    // getTransform scales the joint positions by this factor already, but the sizes do not pass
    // through the matrix and need it separately.
    const float scale = 1.0f + lights->getOwner()->getCurrentDscl();
    const float width = static_cast<float>(gameRendererGetWidth());
    // With a width of 1000 and the default setting of 2.0 the threshold is 0.002. A width of 0
    // leaves the setting undivided, which avoids a division by zero.
    const float threshold = width > 0.0f ? m_settings.lightNormalSnapSize / width : m_settings.lightNormalSnapSize;
    for (size_t i = 0; i < type->m_lights.size(); ++i) {
        const NavLightStatic::NavLight& light = type->m_lights[i];
        vector3 joint;
        if (!light.visible || !lights->jointPosition(i, joint))
            continue;
        const float brightness = lights->getLightStatus(light.style, light.phase, light.frequency);
        if (brightness == 0.0f)
            continue;
        const vector4 position = vector4(joint.x, joint.y, joint.z, 1.0f) * toCamera;
        const vector4 colour(light.colour.x, light.colour.y, light.colour.z, brightness);
        const float size = scale * light.size;
        // Above the threshold a light takes two quads, eight vertices: a halo of size 4, say, and
        // a white core of size 2. A light at or below it becomes a single point of the fixed size.
        if (cameraScreenSpaceSizeFromCameraSpace(camera, position, size) > threshold) {
            batchLight(position, colour, size);
            batchLight(position, vector4(1.0f, 1.0f, 1.0f, brightness), size * 0.5f);
        } else if (DotManager* dots = DotManager::i()) {
            dots->batchPoint(position, colour, m_settings.lightPointSize, srcalphaBlend, oneBlend);
        }
    }
}

void NavLightManager::batchLight(const vector4& p, const vector4& colour, float size)
{
    if (m_batch == nullptr)
        return;
    // The count moves in fours. At 760 a quad still goes in and makes 764; at 764 the batch is
    // drawn first and the new quad starts at vertex 0.
    if (m_batchCount >= kFlushAt)
        flushBatch();
    const float h = size * 0.5f;
    // All four corners keep the point's z, so the quad faces the camera without any rotation. Size
    // 2 around (5, 3) gives (6, 4), (4, 4), (4, 2) and (6, 2). Each row holds the x and y offsets,
    // then the texture coordinates.
    const float corners[4][4] = {{h, h, 0.0f, 0.0f}, {-h, h, 1.0f, 0.0f}, {-h, -h, 1.0f, 1.0f}, {h, -h, 0.0f, 1.0f}};
    for (const auto& corner : corners) {
        FatVertex& vertex = m_batch[m_batchCount++];
        float* v = vertex.values;
        v[kFatPosition + 0] = p.x + corner[0];
        v[kFatPosition + 1] = p.y + corner[1];
        v[kFatPosition + 2] = p.z;
        v[kFatPosition + 3] = 1.0f;
        v[kFatColour + 0] = colour.x;
        v[kFatColour + 1] = colour.y;
        v[kFatColour + 2] = colour.z;
        v[kFatColour + 3] = colour.w;
        v[kFatUV + 0] = corner[2];
        v[kFatUV + 1] = corner[3];
    }
}

void NavLightManager::flushBatch()
{
    if (m_batchCount == 0)
        return;
    // Without a renderer table the vertices are dropped undrawn, since the count returns to 0
    // either way; m_batchDraws counts only batches handed to the renderer.
    if (rndTable* gl = Core::m_gl) {
        CapChanges changed{};
        gl->ensureCaps(kQuadCaps, &changed);
        gl->renderPrimitive(quadPrim, m_batchCount, m_batch, kQuadMask);
        gl->restoreCaps(&changed);
        ++m_batchDraws;
    }
    m_batchCount = 0;
}
