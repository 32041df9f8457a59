// A texture the game draws with: one texture handle of the graphics layer, its size, format and
// level count, the uploads (one level, a mip chain, cube faces, sub-rectangles) and the sampling
// parameters. Every texture counts the bytes it uploads against one process-wide limit.
//
// Ownership: a texture made by the registry belongs to it and goes through release(), which gives
// back one reference; one made with `new` outside the registry belongs to its maker, whose
// release() deletes it. A texture that stands for a named texture of the graphics layer does not
// own that handle: it never uploads to it, changes it or destroys it. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/GL/gfxHeap.h"
#include "Source/Render/GL/gfxTexture.h"
#include "Source/Render/Objects/Mesh.h"

class TextureRegistry;

class Texture : public Core {
public:
    // The total may grow while it stays below this.
    static constexpr uint64_t kByteLimit = 0x77770000u;

    explicit Texture(texTarget target = TEX_2D);
    // Stands for the named texture `named` of the graphics layer, 8 x 8, without owning it.
    Texture(texTarget target, dynHandle named);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // With a registry: gives one reference back to it; without: deletes the texture. True.
    bool release() override;
    // With a registry: one more reference; without: false.
    virtual bool reference();
    void setTextureRegistry(TextureRegistry* registry) { m_registry = registry; }
    TextureRegistry* getTextureRegistry() const { return m_registry; }

    // Replaces this texture's count in the total; true when the total stays below the limit. The
    // count stays in the total either way.
    bool setByteSize(uint32_t bytes);
    void setOriginCFG(int width, int height, int classSteps, int dropped, int detailScale);

    // One level; with `mipmaps` the graphics layer makes the chain. False (nothing uploaded) when
    // the memory limit refuses it.
    bool setSingleData(texFormat format, int w, int h, bool mipmaps, const void* pixels);
    // The chain, largest level first. An upload the device refuses lowers the texture detail
    // setting and tries again without the largest level.
    void setMIPData(texFormat format, const int* widths, const int* heights, void* const* levels, int count);
    // Level -(levelCode + 1) of cube face `face` (0 to 5).
    void setCubeData(texFormat format, int w, int h, int face, const void* pixels, int levelCode);
    void setSubData(texFormat format, int level, int x, int y, int z, int w, int h, int d, const void* pixels);
    void setFilter(texFilter minifying, texFilter magnifying);
    void setWrap(texWrap s, texWrap t, texWrap r);
    void setAnisotropy(unsigned value);
    void setMaxLevel(unsigned level);
    // A mesh texture's answer to the detail settings: drops the largest levels that the settings
    // no longer allow (never adds any back). True when levels were dropped.
    bool refreshConfig(int detail, int largestSide);

    // Rescales a format-0 image of w x h into dw x dh (box filter); other formats are left alone.
    static void genMipmap(texFormat format, int w, int h, const void* src, int dw, int dh, void* dst, bool filter);
    // The bytes all textures count now.
    static uint64_t statTotalBytes();

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getMipCount() const { return m_mipCount; }
    texFormat getFormat() const { return m_format; }
    unsigned getBitsPerPixel() const { return m_bitsPerPixel; }
    uint32_t getByteSize() const { return m_byteSize; }
    int getOriginWidth() const { return m_originWidth; }
    int getOriginHeight() const { return m_originHeight; }
    int getClassSteps() const { return m_classSteps; }
    int getDroppedLevels() const { return m_dropped; }
    int getDetailScale() const { return m_detailScale; }
    void setDetailScale(int scale) { m_detailScale = scale; }
    bool ownsHandle() const { return m_ownsHandle; }
    dynHandle getHandle() const { return m_handle; }
    texTarget getTarget() const { return m_target; }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_mipCount = 0;
    texFormat m_format = static_cast<texFormat>(-1);
    unsigned m_bitsPerPixel = 0;
    uint32_t m_byteSize = 0;
    int32_t m_originWidth = 0;
    int32_t m_originHeight = 0;
    int32_t m_classSteps = 0;
    int32_t m_dropped = -1;
    int32_t m_detailScale = -1;
    bool m_ownsHandle = true;
    dynHandle m_handle = kInvalidHandle;
    texTarget m_target = TEX_2D;
    TextureRegistry* m_registry = nullptr;
};
