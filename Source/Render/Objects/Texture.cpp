/*
 * Keeps one texture of the graphics layer together with its size, level count and share of a
 * common byte total. The data setters upload levels and record what was stored; refreshConfig
 * later drops the largest levels when the settings ask for less detail. A texture built around a
 * named handle does not own it, and uploads and sampling settings then leave that handle alone.
 * Lifetime goes through the registry when the texture has one.
 */
#include "Source/Render/Objects/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Source/Render/GL/gfxContext.h"
#include "Source/Render/GL/gfxEnv.h"
#include "Source/Render/GL/gfxIdent.h"
#include "Source/Render/Objects/Image.h"
#include "Source/Render/Objects/TextureRegistry.h"

namespace {

// Changed only by setByteSize and the destructor, which keep it equal to the sum of the textures'
// m_byteSize.
uint64_t gTotalBytes = 0;

}  // namespace

Texture::Texture(texTarget target) : m_handle(GFX_texHandleCreate(target)), m_target(target) {}

Texture::Texture(texTarget target, dynHandle named)
    : m_width(8), m_height(8), m_ownsHandle(false), m_handle(named), m_target(target)
{
}

Texture::~Texture()
{
    gTotalBytes -= m_byteSize;
    if (m_ownsHandle)
        GFX_texHandleDestroy(&m_handle);
}

// Without a registry the object is deleted at once, so the pointer must not be used after the
// call.
bool Texture::release()
{
    if (m_registry != nullptr)
        return m_registry->releaseTexture(this);
    delete this;
    return true;
}

bool Texture::reference() { return m_registry != nullptr && m_registry->referenceTexture(this); }

uint64_t Texture::statTotalBytes() { return gTotalBytes; }

bool Texture::setByteSize(uint32_t bytes)
{
    // The old size is taken out before the new one goes in: a change from 100 to 300 raises the
    // total by 200.
    gTotalBytes -= m_byteSize;
    m_byteSize = bytes;
    gTotalBytes += m_byteSize;
    return gTotalBytes < kByteLimit;
}

// Records what refreshConfig computes from: the full size before any level was left out, and how
// many levels are already missing.
void Texture::setOriginCFG(int width, int height, int classSteps, int dropped, int detailScale)
{
    m_originWidth = width;
    m_originHeight = height;
    m_classSteps = classSteps;
    m_dropped = dropped;
    m_detailScale = detailScale;
}

bool Texture::setSingleData(texFormat format, int w, int h, bool mipmaps, const void* pixels)
{
    if (!m_ownsHandle)
        return true;
    m_format = format;
    GFX_errClear();
    // The level's bytes, and a third more for the chain the graphics layer makes.
    const uint64_t bytes = uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0)) *
                           uint64_t(doubleBytesPerPixel(format)) * (mipmaps ? 4u : 3u) / 6u;
    // As the bytes per pixel are doubled, 3/6 gives the level itself and 4/6 a third more: 256 x
    // 256 at 8 doubled bytes is 262144, or 349525 with mipmaps. The cap stops a huge product from
    // wrapping to a small count.
    if (!setByteSize(static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFFFu))))
        return false;
    GFX_texHandleSetData(m_handle, format, 0, w, h, 0, pixels, m_bitsPerPixel);
    // One level is counted even with mipmaps, so refreshConfig, which drops at most m_mipCount - 1
    // levels, leaves such a texture as it is.
    m_mipCount = 1;
    m_width = w;
    m_height = h;
    GFX_texHandleSetMaxLevel(m_handle, mipmaps ? -1 : 0);
    return true;
}

// The three arrays run in parallel, largest level first, with count entries each. Every pass
// uploads the whole chain again: if 256, 128 and 64 fail, the next pass stores 128 as level 0 and
// 64 as level 1.
void Texture::setMIPData(texFormat format, const int* widths, const int* heights, void* const* levels, int count)
{
    if (!m_ownsHandle || count <= 0)
        return;
    for (;;) {
        m_format = format;
        // Clears earlier errors, so that the query below reports only this upload.
        GFX_errClear();
        bool failed = false;
        for (int level = 0; level < count && !failed; ++level) {
            GFX_texHandleSetData(m_handle, format, level, widths[level], heights[level], 0, levels[level],
                                 m_bitsPerPixel);
            failed = GFX_errQuery(true) != 0;
        }
        if (!failed) {
            m_mipCount = count;
            m_width = widths[0];
            m_height = heights[0];
            GFX_texHandleSetMaxLevel(m_handle, count - 1);
            return;
        }
        // The device is out of texture memory: every texture gives up detail, this one its
        // largest level, until it fits or only one level is left.
        const uint32_t detailId = GFX_identGenStr("CFG_Texture_Detail", true);
        const int detail = GFX_envGetEntryStatic(detailId);
        if (detail > 0) {
            std::map<uint32_t, envEntry> entries;
            envEntry& entry = entries[detailId];
            entry.name = "CFG_Texture_Detail";
            entry.identifier = detailId;
            entry.toSet = detail - 1;
            GFX_envSetEntries(entries);
        }
        const int scale = m_detailScale;
        // A negative scale makes refreshConfig refuse this texture, whose chain is only partly
        // uploaded, while the registry refreshes; the real scale is put back afterwards.
        m_detailScale = -1;
        if (TextureRegistry* registry = m_registry)
            registry->refreshConfig();
        m_detailScale = scale;
        // Levels that did get uploaded go with the old handle, so the next pass starts from an
        // empty one.
        GFX_texHandleDestroy(&m_handle);
        m_handle = GFX_texHandleCreate(m_target);
        if (count <= 1)
            return;
        // Only the local pointers move; the caller's arrays stay unchanged.
        ++widths;
        ++heights;
        ++levels;
        --count;
    }
}

void Texture::setCubeData(texFormat format, int w, int h, int face, const void* pixels, int levelCode)
{
    if (!m_ownsHandle || levelCode >= 0)
        return;
    // Levels are coded as negative numbers: -1 is level 0 and -2 is level 1.
    const int level = -(levelCode + 1);
    m_format = format;
    GFX_texHandleBind(m_handle, -1);
    GFX_texHandleSetData(m_handle, format, levelCode, w, h, face, pixels, m_bitsPerPixel);
    // Taking the maximum lets faces and levels arrive in any order without lowering the count.
    m_mipCount = std::max(m_mipCount, level + 1);
    if (level == 0) {
        m_width = w;
        m_height = h;
    }
}

void Texture::setSubData(texFormat format, int level, int x, int y, int z, int w, int h, int d, const void* pixels)
{
    if (m_ownsHandle)
        GFX_texHandleSetSubData(m_handle, format, level, x, y, z, w, h, d, pixels);
}

void Texture::setFilter(texFilter minifying, texFilter magnifying)
{
    if (m_ownsHandle)
        GFX_texHandleSetFilters(m_handle, minifying, magnifying);
}

void Texture::setWrap(texWrap s, texWrap t, texWrap r)
{
    if (m_ownsHandle)
        GFX_texHandleSetWrap(m_handle, s, t, r);
}

void Texture::setAnisotropy(unsigned value)
{
    // The cap keeps the cast to int from turning a large value negative.
    if (m_ownsHandle)
        GFX_texHandleSetAnisotropy(m_handle, static_cast<int>(std::min(value, 0x7FFFFFFFu)));
}

void Texture::setMaxLevel(unsigned level)
{
    if (m_ownsHandle)
        GFX_texHandleSetMaxLevel(m_handle, static_cast<int>(std::min(level, 0x7FFFFFFFu)));
}

bool Texture::refreshConfig(int detail, int largestSide)
{
    if (!m_ownsHandle || m_detailScale <= 0 || m_dropped < 0)
        return false;
    // Integer division throughout: detail 3, scale 1 and no class steps give (6 / 1 + 0) / 3 = 2
    // levels to drop.
    const int byDetail = ((9 - detail) / m_detailScale + m_classSteps) / 3;
    // A largest side below 1 would never be met: everything down to 1 x 1 is the most it asks.
    const int largest = std::max(largestSide, 1);
    int bySize = 0;
    // Counts halvings from the original size: 1024 x 512 with a largest side of 256 takes two.
    for (int w = m_originWidth, h = m_originHeight; (w > largest || h > largest) && (w > 1 || h > 1); w /= 2, h /= 2)
        ++bySize;
    const int want = std::max(byDetail, bySize);
    // Only the levels still missing are dropped, and one level must remain. With 2 wanted and 1
    // already gone, one more goes; a setting that asks for fewer gives 0 or less and changes
    // nothing.
    const int drop = std::min(want - m_dropped, m_mipCount - 1);
    if (drop <= 0)
        return false;
    int width = m_width, height = m_height;
    if (!GFX_texHandleSetBaseMIP(m_handle, static_cast<unsigned>(drop), true, &width, &height))
        return false;
    m_width = width;
    m_height = height;
    m_dropped = want;
    m_mipCount -= drop;
    return true;
}

void Texture::genMipmap(texFormat format, int w, int h, const void* src, int dw, int dh, void* dst, bool filter)
{
    // The argument order turns round here: rescale takes the destination before the source.
    rescale(filter, format, dw, dh, dst, w, h, src);
}
