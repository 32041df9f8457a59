// The legacy edition's texture: one texture name of the legacy renderer with the size, format and
// bits per texel of its last level-0 upload, the target it was made for and the registry that owns
// it. Every call goes through the render objects' table (Core::m_gl, or the renderer's own table
// `gl` before one is set) and acts on the texture bound on the active unit: the constructor leaves
// the new texture bound, and uploads and setters rely on nothing else being bound in between.
//
// A registered texture goes through its registry (release gives one reference back); one made
// with `new` outside a registry is deleted by release. Game thread only.
#pragma once

#include <cstdint>

#include "Source/Render/GL/rglTypes.h"
#include "Source/Render/Objects/Mesh.h"

class TextureRegistry;

class Texture : public Core {
public:
    // Makes the renderer texture, binds it on `unit` (unit 0 for one the renderer lacks) and gives
    // it the core's default filters and anisotropy with repeat wrapping.
    Texture(int unit, TextureTarget target);
    // Tells the destroy observer, then deletes the renderer texture.
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    bool release() override;
    virtual bool reference();
    void setTextureRegistry(TextureRegistry* registry) { m_registry = registry; }
    TextureRegistry* getTextureRegistry() const { return m_registry; }

    // The one function told of each texture as it is destroyed, before its address can be another
    // texture's: a table keyed by texture (the state blocks' texture references) drops it there.
    static void setDestroyObserver(void (*observer)(const Texture*));

    // Binds on the active unit, with the texture's target selected meanwhile; true.
    bool bind() const;
    // False for a negative unit or one not below the renderer's units; else binds there and
    // selects the previous unit again (the texture stays bound on `unit`).
    bool bind(int unit) const;

    // Uploads a level with the texture's target selected and sets the filter (both ways), the wrap
    // on all three coordinates and the anisotropy; true.
    bool setTexture(TextureFormat format, int level, int width, int height, int depth, const void* texels,
                    TextureFilter filter, unsigned int anisotropy, TextureWrap wrap);
    // Uploads and records as setTexture, on the target selected now, setting nothing else.
    void setData(TextureFormat format, int level, int width, int height, int depth, const void* texels);
    void setSubData(TextureFormat format, int level, int x, int y, int z, int width, int height, int depth,
                    const void* texels);
    void setFilter(TextureFilter min, TextureFilter mag);
    void setWrap(TextureWrap s, TextureWrap t, TextureWrap r);
    void setAnisotropy(unsigned int anisotropy);
    void setMaxLevel(unsigned int level);
    void setUnitMode(TextureMode mode);
    // Selects the unit, sets its mode and selects the previous unit again.
    void setUnitMode(int unit, TextureMode mode);

    // Resamples an rgba32 image into a buffer of another size (the box filter with `filter`);
    // other formats are left alone.
    static void genMipmap(TextureFormat format, int srcWidth, int srcHeight, const void* src, int dstWidth,
                          int dstHeight, void* dst, bool filter);

    int32_t getWidth() const { return m_width; }
    int32_t getHeight() const { return m_height; }
    int32_t getDepth() const { return m_depth; }
    // -1 before the first upload.
    int32_t getFormat() const { return m_format; }
    uint32_t getBitsPerTexel() const { return m_bitsPerTexel; }
    unsigned int name() const { return m_handle; }
    TextureTarget target() const { return m_target; }
    // Cube faces are uploaded with the face as the texture's target for the while.
    void setTarget(TextureTarget target) { m_target = target; }

private:
    void upload(TextureFormat format, int level, int width, int height, int depth, const void* texels);

    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_depth = 0;
    int32_t m_format = -1;
    uint32_t m_bitsPerTexel = 0;
    unsigned int m_handle = 0;
    TextureTarget m_target;
    TextureRegistry* m_registry = nullptr;
};
