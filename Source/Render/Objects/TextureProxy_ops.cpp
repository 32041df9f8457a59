// The proxy's operations that take a texture or an animation and that load one by name: kept
// apart from the rest of the proxy so that an edition with textures of its own can give its own
// forms of exactly these.
#include <string>

#include "Source/Render/Objects/Texture.h"
#include "Source/Render/Objects/TextureProxy.h"
#include "Source/Render/Objects/TextureRegistry.h"

void TextureProxy::SetTexture(Texture* texture)
{
    if (texture == m_texture)
        return;
    if (texture != nullptr)
        texture->reference();
    clear();
    m_texture = texture;
    if (texture != nullptr)
        texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
}

void TextureProxy::SetTextureAnim(TextureAnim* anim)
{
    if (anim == m_anim.get())
        return;
    clear();
    m_anim.reset(anim);
    if (anim != nullptr)
        for (const TextureAnim::Frame& frame : anim->frames)
            if (frame.texture != nullptr)
                frame.texture->setWrap(TWRAP_ClampEdge, TWRAP_ClampEdge, TWRAP_ClampEdge);
}

bool TextureProxy::Load(const char* name, const char* space)
{
    const std::string ext = TextureRegistry::extensionOf(name);
    if (name != nullptr && ext == ".anim") {
        if (TextureAnim* anim = TextureAnim::loadAnimation(name)) {
            SetTextureAnim(anim);
            return true;
        }
    } else if (name != nullptr) {
        Texture* texture = ext == ".mres" ? LoadMultiResTexture(name, m_scale, space)
                                          : TextureRegistry::find(name, false, true, false, space);
        if (texture != nullptr) {
            SetTexture(texture);
            return true;
        }
    }
    // The fallback comes with a reference of its own; the proxy keeps one.
    if (Texture* fail = TextureRegistry::instance()->createDefaultNamed("default_fail", space)) {
        SetTexture(fail);
        fail->release();
    }
    return false;
}
