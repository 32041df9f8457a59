/*
 * Makes the renderer's pixel buffers and switches between drawing into them and reading them as
 * textures. The manager has to be started up before it is initialized, because initialize fills
 * the existing instance with one wrapper for each buffer it could make. Drawing into a buffer is
 * bracketed by Apply and Unapply, which also raise the manager's counters while it exists.
 * Projecting a shadow is bracketed by StartShadow and EndShadow, tied together by the remembered
 * texture unit.
 */
#include "Source/Render/Objects/RenderTexture.h"

#include "Source/Render/GL/gfxOptionsManager.h"
#include "Source/Render/GL/rglTable.h"

RenderTextureManager* RenderTextureManager::m_instance = nullptr;

namespace {

constexpr BooleanCap kRenderTexturePbufferCap = 60, kRenderTextureShadowCap = 68;
constexpr unsigned int kTexgenCoords = 4;

// The buffer of that size and kind, or null; a size below one pixel is never asked for.
PBuffer* MakeBuffer(rndTable& gl, float width, float height, PBufferTexture kind, unsigned int depth,
                    unsigned int stencil)
{
    // The fraction is dropped before the test, so 0.9 becomes 0 and gives null while 1.7 asks for
    // one pixel. Testing the signed value keeps a negative size from turning into a huge unsigned
    // one.
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w < 1 || h < 1)
        return nullptr;
    return gl.createPbuffer(unsigned(w), unsigned(h), kind, depth, stencil);
}

}  // namespace

RenderTexture::~RenderTexture()
{
    if (m_buffer != nullptr && m_gl != nullptr)
        m_gl->destroyPbuffer(m_buffer);
}

bool RenderTexture::Apply()
{
    // Counted before the switch is tried, so the number includes attempts that return false.
    if (RenderTextureManager::m_instance != nullptr)
        ++RenderTextureManager::m_instance->m_applied;
    return m_gl->applyContext(&m_buffer);
}

bool RenderTexture::Unapply()
{
    if (RenderTextureManager::m_instance != nullptr)
        ++RenderTextureManager::m_instance->m_unapplied;
    return m_gl->unapplyContext(m_buffer);
}

bool RenderTexture::Bind(PBufferTexture which) { return m_buffer != nullptr && m_gl->bindAsTexture(*m_buffer, which, true); }

bool RenderTexture::Unbind(PBufferTexture which) { return m_buffer != nullptr && m_gl->unbindAsTexture(*m_buffer, which); }

void RenderTexture::StartShadow(const matrix4& lightMatrix, float fov, float aspect, float nearPlane, float farPlane,
                                int unit)
{
    // A negative unit is refused because -1 in m_unit means that no shadow is under way.
    if (m_buffer == nullptr || unit < 0)
        return;
    m_unit = unit;
    m_gl->setTextureUnit(unsigned(unit));
    // Coordinate n reads component n alone: coordinate 2 gets the plane (0, 0, 1, 0).
    for (unsigned int coord = 0; coord < kTexgenCoords; ++coord) {
        vector4 plane(0.0f, 0.0f, 0.0f, 0.0f);
        plane[int(coord)] = 1.0f;
        m_gl->setTexgenMode(coord, eyeLinearGen);
        m_gl->setTexgenPlane(coord, true, plane);
    }
    m_gl->setMatrixMode(textureMatrix);
    // Turns the projected range -1 to 1 into the texture range 0 to 1: -1 * 0.5 + 0.5 is 0, and 1
    // * 0.5 + 0.5 is 1. The light matrix, multiplied in last, acts on a coordinate first.
    m_gl->multTranslate(0.5f, 0.5f, 0.5f);
    m_gl->multScale(0.5f, 0.5f, 0.5f);
    m_gl->multPerspective(fov, aspect, nearPlane, farPlane);
    m_gl->multMatrix(lightMatrix);
    m_gl->setMatrixMode(modelviewMatrix);
    m_gl->bindAsTexture(*m_buffer, pbufferDepth, false);
}

void RenderTexture::EndShadow()
{
    if (m_buffer == nullptr || m_unit < 0)
        return;
    // The unit to go back to is the one active at this call, not the one before StartShadow.
    const unsigned int previous = m_gl->getTextureUnit();
    m_gl->setTextureUnit(unsigned(m_unit));
    for (unsigned int coord = 0; coord < kTexgenCoords; ++coord)
        m_gl->setTexgenMode(coord, noneGen);
    m_gl->unbindAsTexture(*m_buffer, pbufferDepth);
    m_gl->setMatrixMode(textureMatrix);
    m_gl->setIdentity();
    m_gl->setMatrixMode(modelviewMatrix);
    // Makes a second EndShadow return at once instead of resetting the unit again.
    m_unit = -1;
    m_gl->setTextureUnit(previous);
}

bool RenderTextureManager::startup()
{
    if (m_instance != nullptr)
        return false;
    m_instance = new RenderTextureManager;
    return true;
}

bool RenderTextureManager::initialize(rndTable* table)
{
    RenderTextureManager* manager = m_instance;
    gfxOptionsManager* options = gfxOptionsManager::instance();
    if (manager == nullptr || table == nullptr)
        return false;
    manager->m_gl = table;
    // A repeated call frees the earlier wrappers first, and both positions stay null until a
    // buffer is made.
    for (RenderTexture* texture : manager->m_textures)
        delete texture;
    manager->m_textures.assign(2, nullptr);
    if (options == nullptr)
        return false;
    rndTable& gl = *table;
    if (gl.canUse(kRenderTexturePbufferCap, false)) {
        PBuffer* buffer = MakeBuffer(gl, options->hyperspaceWidth, options->hyperspaceHeight, pbufferColour, 0, 1);
        if (buffer != nullptr) {
            options->hyperspaceWidth = float(buffer->width);
            options->hyperspaceHeight = float(buffer->height);
            manager->m_textures[HyperspacePosition] = new RenderTexture(table, buffer);
        } else {
            // A size below one pixel in the options ends here too. The shadow buffer is then ruled
            // out as well, since its test below asks for the same capability again.
            gl.setCanUse(kRenderTexturePbufferCap, false);
        }
    }
    if (gl.canUse(kRenderTexturePbufferCap, false) && gl.canUse(kRenderTextureShadowCap, false) && gl.getNumTextureUnits() >= 3) {
        PBuffer* buffer = MakeBuffer(gl, options->shadowWidth, options->shadowHeight, pbufferDepth, 16, 0);
        if (buffer != nullptr) {
            // The size the buffer really got replaces the one asked for, so readers of the options
            // agree with it.
            options->shadowWidth = float(buffer->width);
            options->shadowHeight = float(buffer->height);
            manager->m_textures[ShadowPosition] = new RenderTexture(table, buffer);
        } else {
            gl.setCanUse(kRenderTextureShadowCap, false);
        }
    }
    return true;
}

bool RenderTextureManager::shutdown()
{
    if (m_instance == nullptr)
        return false;
    // The wrappers destroy their buffers through the renderer table, so the table must still exist
    // here.
    delete m_instance;
    m_instance = nullptr;
    return true;
}

RenderTextureManager::~RenderTextureManager()
{
    for (RenderTexture* texture : m_textures)
        delete texture;
}
