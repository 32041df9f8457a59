// The legacy edition's texture object, as far as state blocks use it: a renderer texture name
// with its target, bound on the current unit or on a given one through the renderer table `gl`.
#pragma once

#include <cstdint>

#include "Source/Render/GL/rglTypes.h"

// stand-in: qv_rendercore_prevel
class Texture {
public:
    Texture(unsigned int name, TextureTarget target) : m_name(name), m_target(target) {}
    // Tells the destroy observer first.
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The one function told of each texture as it is destroyed, before its address can be another
    // texture's: a table keyed by texture (the state blocks' texture references) drops it there.
    static void setDestroyObserver(void (*observer)(const Texture*));

    // Binds to the current texture unit; the unit's texture target is left as it was.
    void bind() const;
    // False for a unit outside the renderer's units; else selects the unit, binds, and selects the
    // previous unit again.
    bool bind(int unit) const;
    void reference() { ++m_references; }

    unsigned int name() const { return m_name; }
    void setName(unsigned int name) { m_name = name; }
    TextureTarget target() const { return m_target; }
    uint32_t references() const { return m_references; }

private:
    unsigned int m_name;
    TextureTarget m_target;
    uint32_t m_references = 1;
};
