// Off-screen buffers of the legacy renderer drawn into and read as textures: the colour buffer of
// the hyperspace plane and the depth buffer of ship shadows, projected onto the lit ships with
// eye-linear texture coordinates. Made at the game renderer's start-up where the hardware allows.
#pragma once

#include <cstdint>
#include <vector>

#include "Source/Mathlib/matrix4.h"
#include "Source/Render/GL/rglTypes.h"

struct rndTable;

class RenderTexture {
public:
    // Takes the buffer (destroyed with the render texture).
    RenderTexture(rndTable* table, PBuffer* buffer) : m_gl(table), m_buffer(buffer) {}
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    // Makes the buffer the rendering context; Unapply gives the previous one back.
    bool Apply();
    bool Unapply();
    // The buffer's contents as a texture of that kind (depth compared raw), and released.
    bool Bind(PBufferTexture which);
    bool Unbind(PBufferTexture which);
    // On `unit` (left active): eye-linear coordinates 0 to 3 with the identity planes, the texture
    // matrix multiplied by translate 0.5, scale 0.5, the perspective and the light matrix, and the
    // depth bound for comparison. A second call without EndShadow multiplies again.
    void StartShadow(const matrix4& lightMatrix, float fov, float aspect, float nearPlane, float farPlane, int unit);
    // Generation off, the depth released and the texture matrix the identity on the shadow unit;
    // the unit active before is active again.
    void EndShadow();

    PBuffer* buffer() const { return m_buffer; }
    int shadowUnit() const { return m_unit; }

private:
    rndTable* m_gl;
    PBuffer* m_buffer;
    int m_unit = -1;
};

class RenderTextureManager {
public:
    enum Position : int { HyperspacePosition = 0, ShadowPosition = 1 };

    // False when the instance exists.
    static bool startup();
    // Makes the two render textures the renderer and the graphics options allow; a buffer the
    // renderer could not make switches its capability off there and leaves its position null.
    static bool initialize(rndTable* table);
    // False without an instance.
    static bool shutdown();
    static RenderTextureManager* m_instance;

    RenderTexture* get(Position position) const { return m_textures.size() > size_t(position) ? m_textures[position] : nullptr; }
    uint32_t appliedCount() const { return m_applied; }
    uint32_t unappliedCount() const { return m_unapplied; }
    // The per-frame counters start again (the game frame, each frame).
    void clearCounts() { m_applied = m_unapplied = 0; }

private:
    RenderTextureManager() = default;
    ~RenderTextureManager();
    friend class RenderTexture;

    rndTable* m_gl = nullptr;
    std::vector<RenderTexture*> m_textures;
    uint32_t m_applied = 0;
    uint32_t m_unapplied = 0;
};
