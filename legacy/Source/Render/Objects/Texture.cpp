/*
 * Drives one renderer texture through a table of function pointers, testing each pointer first so
 * that an absent entry turns its step into nothing. Texel data and sampling state go to whatever
 * is bound, with no handle passed along, so binding has to come before uploads and setters. Code
 * that switches the target or the unit reads the old one first and selects it again at the end.
 * Life ends through release, which hands over to the registry or deletes the object, and the
 * destructor tells a single observer.
 */
#include "Source/Render/Objects/Texture.h"

#include "Source/Render/GL/rglTable.h"
#include "Source/Render/Objects/ImageFile.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

void (*sTextureDestroyObserver)(const Texture*) = nullptr;

// Chosen anew on each call, so a table set in Core::m_gl later is used from the next call on.
rndTable& Table() { return Core::m_gl != nullptr ? *Core::m_gl : gl; }

}  // namespace

Texture::Texture(int unit, TextureTarget target) : m_target(target)
{
    rndTable& table = Table();
    if (table.genTextures != nullptr)
        table.genTextures(1, &m_handle);
    // Refreshed first because the range test below reads Core's copy: with 4 units, unit 3 is kept
    // while 4 and -1 become 0.
    if (table.getNumTextureUnits != nullptr)
        Core::m_numTextureUnits = table.getNumTextureUnits();
    bind(unit >= 0 && unsigned(unit) < Core::m_numTextureUnits ? unit : 0);
    // Without a getter the texture's own target stands in, so the closing step just selects
    // m_target again.
    const TextureTarget previous = table.getTextureTarget != nullptr ? table.getTextureTarget() : m_target;
    if (table.setTextureTarget != nullptr)
        table.setTextureTarget(m_target);
    setFilter(Core::getMinFilter(), Core::getMagFilter());
    setWrap(repeatWrap, repeatWrap, repeatWrap);
    setAnisotropy(Core::getAnisotropy());
    if (table.setTextureTarget != nullptr)
        table.setTextureTarget(previous);
}

Texture::~Texture()
{
    // Comes first, while the object still has its handle and sizes for the observer to read.
    if (sTextureDestroyObserver != nullptr)
        sTextureDestroyObserver(this);
    rndTable& table = Table();
    // Handle 0 is what an absent genTextures leaves, so there is no name to delete.
    if (table.delTextures != nullptr && m_handle != 0)
        table.delTextures(1, &m_handle);
}

// There is one slot: a second observer replaces the first, and null turns the notice off.
void Texture::setDestroyObserver(void (*observer)(const Texture*)) { sTextureDestroyObserver = observer; }

bool Texture::release()
{
    // The registry destroys the texture with its last reference, so no member may be touched after
    // this call.
    if (m_registry != nullptr)
        return m_registry->releaseTexture(this);
    // Needs an object made with plain `new`; the pointer is dead once this returns.
    delete this;
    return true;
}

// A texture without a registry has no count, so nothing is taken and the answer is false.
bool Texture::reference() { return m_registry != nullptr && m_registry->referenceTexture(this); }

bool Texture::bind() const
{
    rndTable& table = Table();
    if (table.bindTexture == nullptr)
        return true;
    // With no way to read and put back the target, the texture is bound on the target selected
    // now.
    if (table.getTextureTarget == nullptr || table.setTextureTarget == nullptr) {
        table.bindTexture(m_handle);
        return true;
    }
    const TextureTarget previous = table.getTextureTarget();
    table.setTextureTarget(m_target);
    table.bindTexture(m_handle);
    table.setTextureTarget(previous);
    return true;
}

bool Texture::bind(int unit) const
{
    rndTable& table = Table();
    // The sign is tested before the cast, since -1 as unsigned would be a huge unit. A table that
    // cannot tell its unit count refuses every unit.
    if (unit < 0 || table.getNumTextureUnits == nullptr || unsigned(unit) >= table.getNumTextureUnits())
        return false;
    if (table.getTextureUnit == nullptr || table.setTextureUnit == nullptr)
        return false;
    const unsigned int previous = table.getTextureUnit();
    table.setTextureUnit(unsigned(unit));
    bind();
    table.setTextureUnit(previous);
    return true;
}

void Texture::upload(TextureFormat format, int level, int width, int height, int depth, const void* texels)
{
    rndTable& table = Table();
    m_format = static_cast<int32_t>(format);
    if (table.setTextureData != nullptr)
        table.setTextureData(format, level, width, height, depth, texels, m_bitsPerTexel);
    // The format follows every upload but the size only level 0: after 256x128 at level 0 and
    // 128x64 at level 1, the width is still 256.
    if (level == 0) {
        m_width = width;
        m_height = height;
        m_depth = depth;
    }
}

bool Texture::setTexture(TextureFormat format, int level, int width, int height, int depth, const void* texels,
                         TextureFilter filter, unsigned int anisotropy, TextureWrap wrap)
{
    rndTable& table = Table();
    // One target switch covers the upload and the three setters. The texture is not bound here, so
    // the caller must have bound it.
    const TextureTarget previous = table.getTextureTarget != nullptr ? table.getTextureTarget() : m_target;
    if (table.setTextureTarget != nullptr)
        table.setTextureTarget(m_target);
    upload(format, level, width, height, depth, texels);
    setFilter(filter, filter);
    setWrap(wrap, wrap, wrap);
    setAnisotropy(anisotropy);
    if (table.setTextureTarget != nullptr)
        table.setTextureTarget(previous);
    return true;
}

void Texture::setData(TextureFormat format, int level, int width, int height, int depth, const void* texels)
{
    upload(format, level, width, height, depth, texels);
}

// Records nothing: the stored size and format stay those of the earlier uploads.
void Texture::setSubData(TextureFormat format, int level, int x, int y, int z, int width, int height, int depth,
                         const void* texels)
{
    rndTable& table = Table();
    if (table.setSubTextureData != nullptr)
        table.setSubTextureData(format, level, x, y, z, width, height, depth, texels, m_bitsPerTexel);
}

void Texture::setFilter(TextureFilter min, TextureFilter mag)
{
    if (Table().setTextureFilter != nullptr)
        Table().setTextureFilter(min, mag);
}

void Texture::setWrap(TextureWrap s, TextureWrap t, TextureWrap r)
{
    if (Table().setTextureWrap != nullptr)
        Table().setTextureWrap(s, t, r);
}

void Texture::setAnisotropy(unsigned int anisotropy)
{
    if (Table().setTextureAnisotropy != nullptr)
        Table().setTextureAnisotropy(anisotropy);
}

void Texture::setMaxLevel(unsigned int level)
{
    if (Table().setTextureMaxLevel != nullptr)
        Table().setTextureMaxLevel(level);
}

void Texture::setUnitMode(TextureMode mode)
{
    if (Table().setTextureUnitMode != nullptr)
        Table().setTextureUnitMode(mode);
}

void Texture::setUnitMode(int unit, TextureMode mode)
{
    rndTable& table = Table();
    if (table.getTextureUnit == nullptr || table.setTextureUnit == nullptr)
        return;
    const unsigned int previous = table.getTextureUnit();
    // The unit is passed on as given, so the caller must name one the renderer has.
    table.setTextureUnit(unsigned(unit));
    setUnitMode(mode);
    table.setTextureUnit(previous);
}

void Texture::genMipmap(TextureFormat format, int srcWidth, int srcHeight, const void* src, int dstWidth,
                        int dstHeight, void* dst, bool filter)
{
    // rescale takes the destination before the source, the reverse of this method's order. No
    // texture or table is involved, only the two buffers.
    rescale(filter, format, dstWidth, dstHeight, dst, srcWidth, srcHeight, src);
}
