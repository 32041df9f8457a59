/*
 * Holds the state the render objects share (the renderer table, its texture unit count, the
 * default filters and anisotropy) and starts and stops the systems around them. startup sets the
 * defaults before the texture registry, the images and the fonts come up. shutdown drops the draw
 * helper and the modifiers first and the factory last. The table arrives separately, through
 * setTable.
 */
#include "Source/Render/Objects/Mesh.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/Constructor.h"
#include "Source/Render/Objects/Draw.h"
#include "Source/Render/Objects/FontSystem.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/Material.h"
#include "Source/Render/Objects/TextureRegistry.h"
#include "Source/Render/Objects/VertexArray.h"

rndTable* Core::m_gl = nullptr;
uint32_t Core::m_numTextureUnits = 0;
TextureFilter Core::m_minFilter = nearestMipmapNearestFilter;
TextureFilter Core::m_magFilter = nearestFilter;
uint32_t Core::m_anisotropy = 0;

float g_greebleTol = 0.0f;

bool Core::startup()
{
    setDefaultTextureFilter(nearestMipmapNearestFilter, nearestFilter);
    setDefaultAnisotropy(0);
    texregStartup();
    imageStartup();
    FontSystem::Startup();
    return true;
}

bool Core::shutdown()
{
    // The draw helper releases its material as it goes, so it goes while the image and texture
    // systems are still up.
    Draw_releaseInstance();
    Material::clearModifiers();
    Geometry::clearModifiers();
    FontSystem::Shutdown();
    imageShutdown();
    texregShutdown();
    Constructor_releaseInstance();
    return true;
}

void Core::setTable(rndTable* table)
{
    m_gl = table;
    // A null table, or one without the query, gives zero units, so no count is left over from an
    // earlier table.
    m_numTextureUnits = table != nullptr && table->getNumTextureUnits != nullptr ? table->getNumTextureUnits() : 0;
}

void Core::setDefaultTextureFilter(TextureFilter min, TextureFilter mag)
{
    m_minFilter = min;
    m_magFilter = mag;
}

void Core::setDefaultAnisotropy(unsigned int anisotropy) { m_anisotropy = anisotropy; }

bool objectToggleGreebles(bool on)
{
    // The former setting is returned so that a caller can put it back.
    const bool previous = g_renderGreebles != 0;
    g_renderGreebles = on ? 1 : 0;
    return previous;
}

void objectGreebleTol(float tolerance) { g_greebleTol = tolerance; }

Material* Constructor::createMaterial()
{
    getInstance();
    return new Material;
}

VertexArray* Constructor::createVertexArray()
{
    getInstance();
    return new VertexArray;
}

